// The director: its start values, carrying out spawn requests, the first
// game's automatic rules, its alarms and its back draw.

#include "director/runtime_data_manager.h"
#include "sim/bodies.h"
#include "sim/commet.h"
#include "sim/stars.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

using core::SceneId;
using director::RuntimeDataManager;

// Checks the director inside a whole headless game: a test enters an arena, writes the director's
// fields or the game globals by hand, runs frames and reads back what changed. Spawn requests, the
// automatic rules and double taps all meet in client_data, which holds one request at a time, so
// several tests turn on who wrote it last before it was carried out. Results are read from the
// globals' id lists and from the audio, haptics and renderer recorders. Each test calls enter()
// first, since d is null until then.
class Director : public ::testing::Test {
protected:
    // The recorders are cleared last, so that the sounds and effects counted later come from the
    // test's own frames and not from the start of the scene. The director is handed over through d
    // because ASSERT_NE needs a function returning void.
    void enter(SceneId scene) {
        h.startIn(scene);
        d = h.world().find<RuntimeDataManager>(h.g().RTDM_id);
        ASSERT_NE(d, nullptr);
        h.g().sound = 1;
        h.g().vibrate = 1;
        h.audio.clear();
        h.haptics.clear();
    }
    test::HeadlessGame h;
    RuntimeDataManager* d = nullptr;
};

TEST_F(Director, StartsWithEveryFieldAtItsStartValue) {
    enter(SceneId::Areana01);
    EXPECT_EQ(d->client_data, (std::array<double, 5>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(d->comet_drop, 0);
    EXPECT_EQ(d->lgplanet_drop, 0);
    EXPECT_GE(d->exlgplanet_score, 100);
    EXPECT_LE(d->exlgplanet_score, 300);
    // Equal to its own floor: the draw is a whole number, which the quarter-point step in the
    // score test relies on.
    EXPECT_EQ(d->exlgplanet_score, std::floor(d->exlgplanet_score));
    EXPECT_EQ(d->blkhole_score, 1000);
    EXPECT_EQ(d->hold, 0);
    EXPECT_EQ(d->map_id, -1);
    EXPECT_EQ(d->wormhole_x, -1);
    EXPECT_EQ(d->gmo_angle, -15);
    EXPECT_EQ(d->gmo_hold, 1);
    EXPECT_EQ(d->wait, 1);
    EXPECT_TRUE(d->user_input.empty());
    EXPECT_EQ(h.g().endgame, 0);
    // Scene 1: the star comes before the director.
    ASSERT_EQ(h.g().planetList.size(), 1u);
    EXPECT_LT(h.world().get(h.g().planetList[0])->creationOrder(), d->creationOrder());
}

// One row per kind code. The registry is a pointer to member, so a row can name a list of the
// globals before any game exists; the code doubles as the obj_num expected of the new body.
struct SpawnCase {
    double code;
    core::Kind kind;
    core::IdList core::GameGlobals::*registry;
    double health;
    double orbitors; // added to num_orbitors
    // GoogleTest finds this friend by argument-dependent lookup and prints the kind's name for a
    // failing row instead of its raw bytes.
    friend void PrintTo(const SpawnCase& c, std::ostream* os) { *os << core::kindName(c.kind); }
};

class Spawn : public Director, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(Spawn, CreatesRegistersAndPushesTheBodyOnce) {
    const SpawnCase c = GetParam();
    enter(SceneId::Areana03); // no launch here: a written request stays
    // Taken before the frame, so that the check is on the change and not on the arena's starting
    // number.
    const double orbitors = h.g().num_orbitors;
    const std::size_t before = h.world().count<sim::HasGravity_PO>();
    d->client_data = {c.code, 2000, 2500, 0, 0};
    h.run();
    EXPECT_EQ(d->client_data, (std::array<double, 5>{-1, -1, -1, -1, -1}));
    // The brackets are needed: .* binds more loosely than the call to size().
    ASSERT_EQ((h.g().*c.registry).size(), 1u);
    auto* body = h.world().find<sim::HasGravity_PO>((h.g().*c.registry)[0]);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->kind(), c.kind);
    EXPECT_EQ(body->obj_health, c.health);
    EXPECT_EQ(body->obj_num, c.code);
    EXPECT_EQ(body->has_score, 1);
    EXPECT_NEAR(body->x, 2000, 1);
    EXPECT_NEAR(body->y, 2500, 1);
    EXPECT_EQ(h.g().num_orbitors, orbitors + c.orbitors);
    // Together with the single registry entry this rules out a second body that was created but
    // never registered.
    EXPECT_EQ(h.world().count<sim::HasGravity_PO>(), before + 1);
    ASSERT_EQ(h.audio.played().size(), 1u);
    EXPECT_EQ(h.audio.played()[0].sound, platform::Sound::Pop_snd);
    EXPECT_EQ(h.haptics.effects(), std::vector<int>{47});
}

// The last argument names each test after its kind, so two rows of the same kind would clash:
// GoogleTest wants unique names.
INSTANTIATE_TEST_SUITE_P(
    Table, Spawn,
    ::testing::Values(SpawnCase{0, sim::Object01_CO::kKind, &core::GameGlobals::obj1List, 1, 0},
                      SpawnCase{1, sim::Object02_CO::kKind, &core::GameGlobals::obj2List, 3, 0},
                      SpawnCase{2, sim::Object03_CO::kKind, &core::GameGlobals::obj3List, 25, 1},
                      SpawnCase{3, sim::Object04_CO::kKind, &core::GameGlobals::obj4List, 9, 1},
                      SpawnCase{8, sim::Satelite_CO::kKind, &core::GameGlobals::obj5List, 12, 0},
                      SpawnCase{9, sim::Commet_CO::kKind, &core::GameGlobals::commetList, 2, 0}),
    [](const ::testing::TestParamInfo<SpawnCase>& info) { return std::string(core::kindName(info.param.kind)); });

TEST_F(Director, PushesTheNewBodyWithTheRequestedForce) {
    enter(SceneId::Areana03);
    d->client_data = {1, 1000, 1000, 20700, -41400};
    h.run();
    const auto* body = h.world().find<sim::Object02_CO>(h.g().obj2List.at(0));
    ASSERT_NE(body, nullptr);
    // 2070 kg pushed through one frame: 10 m/s^2 for 1/30 s is 1/3 m/s, or
    // 10.67 px/s; and twice that upward.
    EXPECT_NEAR(body->velocity().x, 32.0 / 3, 0.01);
    // -41400 / 2070 is -20 m/s^2, over 1/30 s -2/3 m/s, and at 32 px per metre -21.33 px/s; y
    // grows downward, so minus is up.
    EXPECT_NEAR(body->velocity().y, -64.0 / 3, 0.01);
}

TEST_F(Director, AnUnknownKindCodeOnlyPopsAndIsCleared) {
    enter(SceneId::Areana03);
    const std::size_t before = h.world().liveCount();
    // No body belongs to code 5, yet the request must not stay pending, or it would pop again in
    // every frame.
    d->client_data = {5, 2000, 2500, 3, 3};
    h.run();
    EXPECT_EQ(d->client_data[0], -1);
    EXPECT_EQ(h.world().liveCount(), before);
    ASSERT_EQ(h.audio.played().size(), 1u);
    EXPECT_EQ(h.audio.played()[0].sound, platform::Sound::Pop_snd);
    EXPECT_EQ(h.haptics.effects(), std::vector<int>{47});
}

TEST_F(Director, DoesNothingOnceTheGameIsFinished) {
    enter(SceneId::Areana03);
    h.g().finished = 1;
    d->client_data = {0, 2000, 2500, 0, 0};
    h.run(3);
    // Still 0 and not -1: the request is left untouched after the end, neither carried out nor
    // cleared.
    EXPECT_EQ(d->client_data[0], 0);
    EXPECT_TRUE(h.g().obj1List.empty());
}

TEST_F(Director, InTheLaunchArenasTheLaunchReplacesTheRequestButNotOnADoubleTap) {
    enter(SceneId::Areana01);
    d->client_data = {0, 2000, 2500, 0, 0};
    h.run();
    EXPECT_TRUE(h.g().obj1List.empty()); // replaced by "no launch" first
    // Written afresh, because the frame before wiped the first request.
    d->client_data = {0, 2000, 2500, 0, 0};
    // Read before the tap, as the zoom changes it within the same frame.
    const double width = h.world().view.width;
    h.input.doubleTap(640, 360);
    h.run();
    EXPECT_EQ(h.g().d_tap, 1);
    EXPECT_NE(h.world().view.width, width); // the three-step zoom ran instead
    EXPECT_EQ(h.g().obj1List.size(), 1u);
}

// ---- the first game's automatic rules ----

TEST_F(Director, AScorePastBothThresholdsBringsOnlyTheHeavyBody) {
    enter(SceneId::Areana02);
    // Above both start thresholds: the draw is at most 300 and blkhole_score is 1000. Both rules
    // fire, but only one request can survive the frame.
    h.g().game_score = 1500;
    h.run();
    EXPECT_EQ(h.g().obj4List.size(), 1u);
    EXPECT_TRUE(h.g().obj5List.empty());
    EXPECT_EQ(d->blkhole_score, 2500);
    // 50 to 300 above the score of 1500: the planet's threshold moves on although its planet never
    // came.
    EXPECT_GE(d->exlgplanet_score, 1550);
    EXPECT_LE(d->exlgplanet_score, 1800);
    // On a circle of radius 2000 to W/2 - 5 around the world's centre.
    const auto* heavy = h.world().get(h.g().obj4List[0]);
    const double r = std::hypot(heavy->x - h.world().width / 2, heavy->y - h.world().height / 2);
    EXPECT_GE(r, 2000 - 1);
    EXPECT_LE(r, h.world().width / 2 - 5 + 1);
    h.run();
    EXPECT_EQ(h.g().obj4List.size(), 1u); // both moved on
}

TEST_F(Director, TheScorePassingItsDrawBringsAnExtraLargePlanet) {
    enter(SceneId::Areana02);
    h.g().game_score = d->exlgplanet_score; // not yet: "passes" is strictly above
    h.run();
    EXPECT_TRUE(h.g().obj5List.empty());
    // The draw is whole, so a quarter more is just past it: 200 becomes 200.25. At 300.25 at most,
    // the score stays well below the heavy body's 1000.
    h.g().game_score += 0.25;
    h.run();
    ASSERT_EQ(h.g().obj5List.size(), 1u);
    const auto* planet = h.world().find<sim::Satelite_CO>(h.g().obj5List[0]);
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->obj_health, 12);
}

TEST_F(Director, ManySmallPlanetsBringALargePlanetAndArmTheCometRule) {
    enter(SceneId::Areana02);
    for (int k = 0; k < 8; ++k) h.world().create<sim::Object01_CO>(1000 + 100 * k, 1000);
    h.run();
    // Both rules fired; the large planet's request came last and survived.
    EXPECT_EQ(h.g().obj3List.size(), 1u);
    EXPECT_TRUE(h.g().commetList.empty());
    // The latch is set and its alarm runs although the comet's request was overwritten, so the
    // lost comet is not retried in the next frame.
    EXPECT_EQ(d->comet_drop, 1);
    EXPECT_EQ(d->alarm(9), 300);
    EXPECT_EQ(d->lgplanet_drop, 1);
    EXPECT_EQ(d->alarm(0), 900);
    h.run();
    EXPECT_EQ(h.g().obj3List.size(), 1u); // both wait for their alarms
}

// The alarms are set one frame apart, at 2, 3 and 4, so that each check can tell which alarm
// cleared which flag. No small planets are in play that could set the two drop flags again.
TEST_F(Director, AlarmsReArmTheRulesAndClearTheLatch) {
    enter(SceneId::Areana02);
    d->comet_drop = 1;
    d->lgplanet_drop = 1;
    h.g().ticker2 = 1;
    d->setAlarm(9, 2);
    d->setAlarm(0, 3);
    d->setAlarm(1, 4);
    h.run(2);
    EXPECT_EQ(d->comet_drop, 0);
    EXPECT_EQ(d->lgplanet_drop, 1);
    h.run();
    EXPECT_EQ(d->lgplanet_drop, 0);
    EXPECT_EQ(h.g().ticker2, 1);
    h.run();
    EXPECT_EQ(h.g().ticker2, 0);
}

// ---- drawing ----

TEST_F(Director, DrawsTheWorldOutlineAndOnceFinishedTheGameOverText) {
    enter(SceneId::Areana03);
    h.run();
    // Takes the first unfilled rectangle in world space; without one it returns a default item, so
    // the comparisons below need no null check.
    const auto outline = [&] {
        for (const auto& item : h.renderer.items())
            if (item.type == platform::headless::DrawnItem::Type::Rectangle && item.outline &&
                item.space == platform::Space::World)
                return item;
        return platform::headless::DrawnItem{};
    };
    const auto box = outline();
    EXPECT_EQ(box.colour, platform::makeColour(0, 0, 160));
    EXPECT_EQ(box.position, (core::Vec2{0, 0}));
    EXPECT_EQ(box.end, (core::Vec2{h.world().width, h.world().height}));
    const auto texts = h.renderer.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "GAME OVER"), 0);

    // Set by hand, which skips the end tests; the position and angle below are likewise chosen
    // freely, to be recognised in the drawn item.
    h.g().finished = 1;
    d->gmo_x = 900;
    d->gmo_y = 800;
    d->gmo_angle = 30;
    d->gmo_hold = 0; // between two steps of the flight: the text stays put
    h.run();
    bool found = false;
    for (const auto& item : h.renderer.items()) {
        if (item.type != platform::headless::DrawnItem::Type::Text || item.text != "GAME OVER") continue;
        found = true;
        EXPECT_EQ(item.space, platform::Space::World);
        EXPECT_EQ(item.position, (core::Vec2{900, 800}));
        EXPECT_EQ(item.xscale, 5);
        EXPECT_EQ(item.yscale, 5);
        EXPECT_EQ(item.angleDeg, 30);
        EXPECT_EQ(item.colour, platform::kWhite);
    }
    // Without this the loop would pass even if no text had been drawn.
    EXPECT_TRUE(found);
}

} // namespace
