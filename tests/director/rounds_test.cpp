// The first game's rounds: the round timer queues batches of drop entries,
// the director releases them one wormhole at a time, and the palette bar
// shows the queue.

#include "controls/swipe_controller.h"
#include "director/runtime_data_manager.h"
#include "director/wormhole.h"
#include "hud/gui_bar.h"
#include "sim/bodies.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using controls::DropEntry;
using controls::swipeController_O;
using director::RuntimeDataManager;
using director::WormHole_O;
using platform::headless::DrawnItem;

class Rounds : public ::testing::Test {
protected:
    void SetUp() override {
        h.startIn(core::SceneId::Areana02); // the scene's first frame comes next
        d = h.world().find<RuntimeDataManager>(h.g().RTDM_id);
        ASSERT_NE(d, nullptr);
        h.world().forEach<swipeController_O>([this](swipeController_O& c) { controller = &c; });
        ASSERT_NE(controller, nullptr);
    }
    std::size_t smallPlanets() { return h.g().obj1List.size() + h.g().obj2List.size(); }

    test::HeadlessGame h;
    RuntimeDataManager* d = nullptr;
    swipeController_O* controller = nullptr;
};

TEST_F(Rounds, TheFirstBatchComesAtFrameThirtyAndTheBatchesGrowEverySecondRound) {
    d->hold = 1; // nothing is released: the queue only grows
    h.run(29);
    EXPECT_EQ(controller->waiting, 0);
    h.run();
    EXPECT_EQ(controller->waiting, 2);
    EXPECT_EQ(h.g().cycles, 1);
    const double batches[] = {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8};
    double total = 0;
    for (std::size_t round = 0; round < std::size(batches); ++round) {
        total += batches[round];
        h.g().cycle_last = h.g().cycles; // as if a barrier came every round: the game goes on
        if (round > 0) h.run(900);
        EXPECT_EQ(controller->waiting, total) << "round " << round + 1;
        EXPECT_EQ(controller->dropList.size(), total);
        EXPECT_EQ(controller->cycle_ct, static_cast<double>(round + 1));
    }
    for (const DropEntry& e : controller->dropList) {
        EXPECT_TRUE(e.o_type == 0 || e.o_type == 1);
        EXPECT_GE(e.o_xpos, 5);
        EXPECT_LE(e.o_xpos, h.world().width - 5);
        EXPECT_GE(e.o_ypos, 5);
        EXPECT_LE(e.o_ypos, h.world().height - 5);
        EXPECT_LE(std::abs(e.o_Fxdir), 15);
        EXPECT_LE(std::abs(e.o_Fydir), 15);
        EXPECT_EQ(e.o_xpos, std::floor(e.o_xpos));
    }
}

TEST_F(Rounds, WithoutCreditsARoundQueuesNothingButIsCounted) {
    // Started, every credit spent, and a large planet in play so that the
    // game goes on.
    d->game_started = 1;
    h.g().credits_used = 1000;
    h.world().create<sim::Object03_CO>(7000, 7000);
    h.run(30);
    EXPECT_LT(h.g().max_credits, 0);
    EXPECT_EQ(h.g().finished, 0);
    EXPECT_EQ(controller->waiting, 0);
    EXPECT_EQ(h.g().cycles, 1);
}

TEST_F(Rounds, AfterTheEndRoundsAreNoLongerCountedButStillQueued) {
    d->hold = 1;
    h.run(30);
    h.g().finished = 1;
    h.run(900);
    EXPECT_EQ(controller->cycle_ct, 1);
    EXPECT_EQ(controller->waiting, 4);
}

// The whole road of the first batch: each wormhole opens 60 frames after it
// is scheduled and lives usert_spawn_delay (45) frames, its entry is handed
// over as it closes, the body comes in the next early update exactly there,
// and that early update schedules the next wormhole.
TEST_F(Rounds, EntriesArriveOneWormholeAtATimeInQueueOrderExactlyAtTheirWormholes) {
    h.run(30);
    ASSERT_EQ(controller->waiting, 2);
    const std::vector<DropEntry> queued(controller->dropList.begin(), controller->dropList.end());
    h.run(); // scheduled in this early update
    EXPECT_EQ(d->hold, 1);
    EXPECT_EQ(d->alarm(2), 60);
    EXPECT_EQ(h.world().find<hud::GUI_Bar_O>(h.g().GUI_id)->alarm(hud::GUI_Bar_O::kWormholeAlarm), 45);

    for (std::size_t k = 0; k < queued.size(); ++k) {
        const DropEntry& entry = queued[k];
        h.run(59);
        EXPECT_EQ(h.world().count<WormHole_O>(), 0u);
        h.run(); // alarm 2
        ASSERT_EQ(h.world().count<WormHole_O>(), 1u);
        h.world().forEach<WormHole_O>([&](WormHole_O& w) {
            EXPECT_EQ(w.x, entry.o_xpos);
            EXPECT_EQ(w.y, entry.o_ypos);
        });
        EXPECT_EQ(d->map_id, entry.serial);
        h.run(44);
        EXPECT_EQ(h.world().count<WormHole_O>(), 1u);
        EXPECT_EQ(controller->dropList.front().serial, entry.serial);
        h.effects.forget();
        h.run(); // alarm 4: the hand-over, as the wormhole closes
        EXPECT_EQ(h.world().count<WormHole_O>(), 0u);
        EXPECT_EQ(d->client_data, (std::array<double, 5>{entry.o_type, entry.o_xpos, entry.o_ypos, entry.o_Fxdir,
                                                         entry.o_Fydir}));
        EXPECT_EQ(d->hold, 0);
        EXPECT_EQ(controller->waiting, static_cast<double>(queued.size() - k - 1));
        ASSERT_EQ(h.effects.created().size(), 2u);
        EXPECT_EQ(h.effects.created()[0].kind, platform::EffectKind::Firework);
        EXPECT_EQ(h.effects.created()[0].size, platform::EffectSize::Large);
        EXPECT_EQ(h.effects.created()[0].colour, 65535);
        EXPECT_EQ(h.effects.created()[1].colour, 255);
        EXPECT_EQ(h.effects.created()[1].position, (core::Vec2{entry.o_xpos, entry.o_ypos}));
        EXPECT_FALSE(h.effects.created()[0].below);

        const std::size_t before = smallPlanets();
        h.run(); // the body, and the next wormhole scheduled
        ASSERT_EQ(smallPlanets(), before + 1);
        const core::IdList& list = entry.o_type == 0 ? h.g().obj1List : h.g().obj2List;
        const auto* body = h.world().find<sim::HasGravity_PO>(list.back());
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->x, entry.o_xpos, 0.5);
        EXPECT_NEAR(body->y, entry.o_ypos, 0.5);
        EXPECT_EQ(d->client_data[0], -1);
        const bool more = k + 1 < queued.size();
        EXPECT_EQ(d->hold, more ? 1 : 0);
        EXPECT_EQ(d->alarm(2), more ? 60 : 0);
    }
}

// A rule that fires in the frame after the hand-over replaces the request:
// the drop is lost, its entry already gone.
TEST_F(Rounds, AnAutomaticRuleInTheNextFrameLosesTheDrop) {
    h.run(30 + 1 + 60 + 45);
    ASSERT_GE(d->client_data[0], 0); // handed over
    ASSERT_EQ(controller->waiting, 1);
    h.g().game_score = d->exlgplanet_score + 1;
    h.run();
    EXPECT_EQ(smallPlanets(), 0u);
    EXPECT_EQ(h.g().obj5List.size(), 1u);
    EXPECT_EQ(controller->waiting, 1);
}

TEST_F(Rounds, ThePaletteBarShowsTheQueueAndTheWormholeIconOverItsHead) {
    const auto drawn = [&](platform::SpriteId sprite) {
        std::vector<core::Vec2> at;
        for (const DrawnItem& item : h.renderer.items())
            if (item.type == DrawnItem::Type::Sprite && item.space == platform::Space::Overlay && item.sprite == sprite)
                at.push_back(item.position);
        return at;
    };
    const auto icons = [&] {
        std::vector<core::Vec2> at;
        for (const auto sprite : {platform::SpriteId::P_type_1, platform::SpriteId::P_type_2})
            for (const core::Vec2 p : drawn(sprite)) at.push_back(p);
        return at;
    };
    h.run(30);
    EXPECT_EQ(icons().size(), 2u);
    const auto head = drawn(controller->dropList.front().o_type == 0 ? platform::SpriteId::P_type_1
                                                                      : platform::SpriteId::P_type_2);
    EXPECT_NE(std::find(head.begin(), head.end(), core::Vec2{8, 300}), head.end());
    h.run(1 + 44);
    EXPECT_TRUE(drawn(platform::SpriteId::WormHole2).empty());
    h.run(); // 45 frames after scheduling
    EXPECT_EQ(drawn(platform::SpriteId::WormHole2), (std::vector<core::Vec2>{{8, 300}}));
    h.run(59);
    EXPECT_EQ(drawn(platform::SpriteId::WormHole2).size(), 1u);
    h.run(); // the entry is handed over and the icon goes
    EXPECT_TRUE(drawn(platform::SpriteId::WormHole2).empty());
    EXPECT_EQ(icons().size(), 1u);
}

} // namespace
