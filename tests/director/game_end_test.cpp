// Credits and the end of a game: the credits follow the score up to 80, the
// three end tests, the "GAME OVER" flight, and what follows the end in each
// arena: the name keypad and the high-score table in the first game, a plain
// return to the menu in the deflector arena.

#include "director/game_over_text.h"
#include "director/runtime_data_manager.h"
#include "menu/key_pad.h"
#include "platform/storage.h"
#include "sim/bodies.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using director::RuntimeDataManager;
using platform::headless::DrawnItem;

class GameEnd : public ::testing::Test {
protected:
    void enter(core::SceneId scene) {
        h.startIn(scene);
        d = h.world().find<RuntimeDataManager>(h.g().RTDM_id);
        ASSERT_NE(d, nullptr);
    }
    // Nothing is in play in a fresh arena; credits below 5 end it (test a).
    void loseNow() {
        h.g().max_credits = 4;
        h.run();
        ASSERT_EQ(h.g().finished, 1);
    }
    const DrawnItem* gameOverText() {
        for (const DrawnItem& item : h.renderer.items())
            if (item.type == DrawnItem::Type::Text && item.text == "GAME OVER") return &item;
        return nullptr;
    }

    test::HeadlessGame h;
    RuntimeDataManager* d = nullptr;
};

TEST_F(GameEnd, TheFirstSmallPlanetStartsTheGameAndTheCreditsFollowTheScore) {
    enter(core::SceneId::Areana02);
    h.g().credits_used = 10; // barriers before the start cost nothing in the end
    h.world().create<sim::Object01_CO>(7000, 7000);
    h.run();
    EXPECT_EQ(d->game_started, 1);
    EXPECT_EQ(h.g().credits_used, -15);
    EXPECT_EQ(h.g().max_credits, 15); // recomputed from the next late update on
    h.g().game_score = 7;
    h.run();
    EXPECT_NEAR(h.g().max_credits, h.g().game_score + 15, 1e-9);
}

// With a score of 100 and 3 barriers since the start the credits would be
// 100: they stop at 80 and credits_used becomes 20.
TEST_F(GameEnd, CreditsStopAtEightyAndTheSpentCreditsAreRewritten) {
    enter(core::SceneId::Areana02);
    d->game_started = 1;
    h.g().credits_used = -15 + 3 * 5;
    h.world().create<sim::Object03_CO>(7000, 7000); // in play, scores nothing at once
    h.g().game_score = 100;
    h.run(); // the planet's own late update, after the director's, may score a little more
    EXPECT_EQ(h.g().max_credits, 80);
    EXPECT_EQ(h.g().credits_used, 20);
}

struct EndCase {
    const char* name;
    double maxCredits;
    double cycles, cycleLast;
    double creditsUsed, creditsLast;
    bool starsGone;
    bool inPlay; // a large planet far from the star
    bool ends;
};

class EndTests : public GameEnd, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTests, EachTestOnItsOwn) {
    const EndCase c = GetParam();
    enter(core::SceneId::Areana02);
    h.g().max_credits = c.maxCredits;
    h.g().cycles = c.cycles;
    h.g().cycle_last = c.cycleLast;
    h.g().credits_used = c.creditsUsed;
    h.g().credits_last = c.creditsLast;
    if (c.starsGone) h.g().planetList.clear();
    if (c.inPlay) {
        d->game_started = 1; // keep the credits as set: no start from this body
        h.g().credits_used = h.g().game_score - c.maxCredits;
        h.world().create<sim::Object03_CO>(7000, 7000);
    }
    h.run();
    EXPECT_EQ(h.g().finished, c.ends ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndTests,
    ::testing::Values(EndCase{"a_FewCreditsNothingInPlay", 4.9, 0, 0, 0, 0, false, false, true},
                      EndCase{"a_FiveCreditsGoOn", 5, 0, 0, 0, 0, false, false, false},
                      EndCase{"a_FewCreditsButABodyInPlay", 4, 0, 0, 0, 0, false, true, false},
                      EndCase{"b_SixRoundsWithoutABarrier", 15, 6, 0, 0, 0, false, false, true},
                      EndCase{"b_FiveRoundsGoOn", 15, 5, 0, 0, 0, false, false, false},
                      EndCase{"b_CreditsSpentSinceTheBarrier", 15, 6, 0, 5, 0, false, false, false},
                      EndCase{"b_ButABodyInPlay", 15, 6, 0, 0, 0, false, true, false},
                      EndCase{"c_EveryStarGone", 15, 0, 0, 0, 0, true, true, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(GameEnd, TheSandboxGoesOnWithoutStars) {
    enter(core::SceneId::Areana03);
    d->traits = director::kSandboxTraits;
    h.g().planetList.clear();
    h.run();
    EXPECT_EQ(h.g().finished, 0);
}

// The anchor is the world's centre, which the star at the centre keeps. 150
// steps bring the text from it to (100, 200) while it turns from -10 to 735.
TEST_F(GameEnd, TheFlightTakes150StepsFromTheAnchorToTheCorner) {
    enter(core::SceneId::Areana02);
    const core::Vec2 anchor{h.g().gmo_posx, h.g().gmo_posy};
    loseNow();
    const double dir = h.g().gmo_dir * M_PI / 180;
    EXPECT_NEAR(d->gmo_x, anchor.x - std::cos(dir) * h.g().gmo_step, 1e-9);
    EXPECT_NEAR(d->gmo_y, anchor.y + std::sin(dir) * h.g().gmo_step, 1e-9);
    EXPECT_EQ(d->gmo_angle, -10);
    // Drawn already in the frame that finished the game.
    const DrawnItem* text = gameOverText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->position, (core::Vec2{d->gmo_x, d->gmo_y}));
    EXPECT_EQ(text->angleDeg, -10);
    EXPECT_EQ(text->xscale, 5);
    h.run(149);
    EXPECT_NEAR(d->gmo_x, 100, 1e-6);
    EXPECT_NEAR(d->gmo_y, 200, 1e-6);
    EXPECT_EQ(d->gmo_angle, 735);
    EXPECT_EQ(d->alm6_fin, 0);
    const double viewWidth = h.world().view.width;
    h.run(); // alarm 6: the flight is over, the view jumps to the corner
    EXPECT_EQ(d->alm6_fin, 1);
    EXPECT_EQ(d->gmo_angle, 735);
    EXPECT_NE(h.world().view.width, viewWidth);
    EXPECT_EQ(h.world().view.x, 0);
    EXPECT_EQ(h.world().view.y, 0);
    EXPECT_EQ(h.world().view.width, h.game.overlayWidth());
    EXPECT_EQ(h.world().view.height, h.game.overlayHeight());
}

// Once the flight is over, "GAME OVER" stands level beside the keypad (or in
// the middle without one), inside the overlay whatever its shape.
TEST(GameOverText, StandsInsideTheWindowAndClearOfTheKeypad) {
    for (const core::Vec2 overlay : {core::Vec2{640, 360}, core::Vec2{640, 480}, core::Vec2{800, 360},
                                     core::Vec2{960, 540}, core::Vec2{1280, 360}}) {
        for (const double pad : {0.0, 1.0}) {
            const director::GameOverPlacement p = director::gameOverAfterFlight(overlay, pad);
            const double width = p.scale * 14 * 6.1; // "GAME OVER" in DejaVu Sans
            const double height = p.scale * 14 * 1.2;
            SCOPED_TRACE(std::to_string(overlay.x) + "x" + std::to_string(overlay.y) + " pad " + std::to_string(pad));
            EXPECT_GE(p.scale, 2.5); // still large
            EXPECT_GE(p.at.x, 0);
            EXPECT_GE(p.at.y, 0);
            EXPECT_LE(p.at.x + width, overlay.x);
            EXPECT_LE(p.at.y + height, overlay.y);
            if (pad > 0) {
                EXPECT_GE(p.at.x, director::kNamePadAt.x + director::kNamePadSize.x);
            }
        }
    }
}

TEST_F(GameEnd, OnceFinishedNothingIsSpawnedAnyMore) {
    enter(core::SceneId::Areana02);
    loseNow();
    d->client_data = {0, 1000, 1000, 0, 0};
    h.run(5);
    EXPECT_TRUE(h.g().obj1List.empty());
}

// The first game: after the flight and a pause of 60 frames the keypad opens;
// its name goes to the director, and 10 frames after the pad reports it the
// score is stored under it and the program restarts at the menu.
TEST_F(GameEnd, TheFirstGameTakesANameAndStoresTheScoreUnderIt) {
    enter(core::SceneId::Areana02);
    loseNow();
    h.g().game_score = 42.5;
    h.run(150 + 59);
    EXPECT_EQ(h.world().count<menu::KeyPad_O>(), 0u);
    h.run(); // alarm 7
    ASSERT_EQ(h.world().count<menu::KeyPad_O>(), 1u);
    const auto* pad = h.world().find<menu::KeyPad_O>(h.g().numPad);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->x, 50);
    EXPECT_EQ(pad->y, 50);
    EXPECT_EQ(h.g().bkg_disable, 1);
    EXPECT_EQ(d->pad_done, 1);
    EXPECT_EQ(h.game.screenKeyCount(), 12u);
    h.run(30); // the pad waits as long as the player needs
    EXPECT_EQ(h.game.scene(), core::SceneId::Areana02);
    EXPECT_EQ(d->alm_done, 0);

    h.input.key(98); // "2"
    h.run(2);
    h.input.key(13); // "ENT"
    h.run(2);
    EXPECT_EQ(h.world().count<menu::KeyPad_O>(), 0u);
    EXPECT_EQ(h.g().hs_done, 1);
    EXPECT_EQ(h.game.screenKeyCount(), 0u);
    const std::string name = d->user_input;
    EXPECT_EQ(name.substr(0, 11), "2          ");
    h.run(12);
    EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu);
    ASSERT_EQ(h.game.highScores().rows().size(), 1u);
    EXPECT_EQ(h.game.highScores().rows()[0].name, name);
    EXPECT_EQ(h.game.highScores().rows()[0].score, 42.5);
    EXPECT_EQ(h.g().room_select, 0);
    EXPECT_EQ(h.g().selected, 0);
    // Kept on disk.
    platform::HighScoreTable again(h.dataDir / "highscores.json");
    again.load();
    ASSERT_EQ(again.rows().size(), 1u);
    EXPECT_EQ(again.rows()[0].name, name);
}

// Whatever the name holds, it is stored as it is and read back whole, and
// the menu draws it.
TEST_F(GameEnd, TheNameIsStoredAndDrawnWhateverItHolds) {
    enter(core::SceneId::Areana02);
    loseNow();
    h.run(150 + 60);
    const std::string odd = "Q\"uo\\te\" {\"scores\":[]} \\\\ %s $HOME 'x'                R:12345";
    d->user_input = odd;
    h.g().hs_done = 1;
    if (auto* pad = h.world().find<menu::KeyPad_O>(h.g().numPad)) pad->destroy();
    h.g().bkg_disable = 0;
    h.run(20);
    ASSERT_EQ(h.game.scene(), core::SceneId::MainMenu);
    ASSERT_EQ(h.game.highScores().rows().size(), 1u);
    EXPECT_EQ(h.game.highScores().rows()[0].name, odd);
    platform::HighScoreTable again(h.dataDir / "highscores.json");
    again.load();
    ASSERT_EQ(again.rows().size(), 1u);
    EXPECT_EQ(again.rows()[0].name, odd);
    bool drawn = false;
    for (const DrawnItem& item : h.renderer.items())
        if (item.type == DrawnItem::Type::HighScores) drawn = true;
    EXPECT_TRUE(drawn);
}

TEST_F(GameEnd, TheDeflectorArenaLeavesWithoutAKeypadOrAScore) {
    enter(core::SceneId::Areana03);
    h.g().planetList.clear(); // test c
    h.run();
    ASSERT_EQ(h.g().finished, 1);
    h.run(150 + 60);
    EXPECT_EQ(h.world().count<menu::KeyPad_O>(), 0u);
    EXPECT_EQ(d->alm_done, 1);
    EXPECT_EQ(d->alarm(3), 10);
    h.run(10);
    EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu);
    EXPECT_TRUE(h.game.highScores().rows().empty());
}

// The sandbox's director (made by star placement) leaves like the deflector
// arena's: no keypad, no score.
TEST_F(GameEnd, ASandboxDirectorLeavesWithoutAKeypadOrAScore) {
    enter(core::SceneId::Areana03);
    d->traits = director::kSandboxTraits;
    loseNow();
    h.run(150 + 60);
    EXPECT_EQ(h.world().count<menu::KeyPad_O>(), 0u);
    EXPECT_EQ(d->alarm(3), 10);
    h.run(10);
    EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu);
    EXPECT_TRUE(h.game.highScores().rows().empty());
}

TEST_F(GameEnd, TheFirstArenaStaysOnItsWorldAfterTheEnd) {
    enter(core::SceneId::Areana01);
    h.g().planetList.clear();
    h.run();
    ASSERT_EQ(h.g().finished, 1);
    h.run(400);
    EXPECT_EQ(h.game.scene(), core::SceneId::Areana01);
    EXPECT_EQ(d->alm_done, 0);
    EXPECT_EQ(h.world().view.x, 0);
}

} // namespace
