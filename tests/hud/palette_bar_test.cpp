// The palette bar: the home button, choosing a kind or a star kind, the input
// latch of a press on the column, the round dial and the drop queue's icons.

#include "controls/swipe_controller.h"
#include "hud/gui_bar.h"
#include "hud/palette_table.h"
#include "sim/bodies.h"
#include "tests/hud/hud_fixture.h"

#include <ostream>
#include <string>

namespace {

using platform::headless::DrawnItem;
using platform::SpriteId;

// Enters the plain arena, whose overlay is 640 x 360, so the fixture's window() doubles every
// coordinate: {16, 16} in the overlay becomes window pixel (32, 32). Each press() and release()
// runs a frame of its own, so the bar sees the two on different frames.
class PlainArenaBar : public test::ArenaHud {
protected:
    void SetUp() override { enter(core::SceneId::Areana01); }
};

// ---- leaving by the home button ----

TEST_F(PlainArenaBar, HomeLeavesByARestartAndKeepsNoScore) {
    // Every value starts away from what is checked later: a selection that must return to 0, a
    // score that must still leave the table empty, and vibration on so that an effect is recorded
    // at all.
    h.g().selected = 2;
    h.g().game_score = 7;
    h.g().vibrate = 1;
    tap({16, 16});
    EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu);
    EXPECT_EQ(h.g().room_select, 0);
    EXPECT_EQ(h.g().selected, 0);
    EXPECT_TRUE(h.game.highScores().rows().empty());
    ASSERT_FALSE(h.haptics.effects().empty());
    EXPECT_EQ(h.haptics.effects().back(), 4);
    h.run(3); // the menu does not send us back
    EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu);
}

// A score of 0 is stored too, not skipped. 42.625 is exact in binary, so the stored score can be
// compared with ==. Each score gets its own game, which is why one row is expected each time.
TEST(FirstGameBar, HomeKeepsTheScoreAsHighScore) {
    for (const double score : {0.0, 42.625}) {
        test::HeadlessGame h;
        h.startIn(core::SceneId::Areana02);
        h.g().game_score = score;
        h.input.press(0, 16 * 2, 16 * 2); // overlay 640 wide on a 1280 window
        h.run();
        h.input.release(0, 16 * 2, 16 * 2);
        h.run();
        EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu);
        ASSERT_EQ(h.game.highScores().rows().size(), 1u);
        EXPECT_EQ(h.game.highScores().rows()[0].name, "HIGH SCORE");
        EXPECT_EQ(h.game.highScores().rows()[0].score, score);
    }
}

// The device's back key (the browser's back, Escape) leaves every arena as
// the home button does, but not while the name keypad is open.
TEST(ArenaBackKey, LeavesTheArenaAsHomeDoes) {
    // Each arena starts in a fresh game, since the key press ends in the menu.
    for (const core::SceneId scene : {core::SceneId::Areana01, core::SceneId::Areana02, core::SceneId::Areana04}) {
        test::HeadlessGame h;
        h.startIn(scene);
        h.run(2);
        h.input.key(platform::kBackKey);
        h.run(1);
        EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu) << static_cast<int>(scene);
    }
    // The same key in the same scene as above, with only bkg_disable changed, so the flag alone
    // accounts for staying in the arena.
    test::HeadlessGame h;
    h.startIn(core::SceneId::Areana02);
    h.run(2);
    h.g().bkg_disable = 1; // as the keypad holds it
    h.input.key(platform::kBackKey);
    h.run(2);
    EXPECT_EQ(h.game.scene(), core::SceneId::Areana02);
}

// The strip under the home button takes the press and gives effect 4 like the button itself, but a
// release there must not leave the arena.
TEST_F(PlainArenaBar, TheHomeStripBelowTheButtonOnlyVibrates) {
    h.g().vibrate = 1;
    tap({16, 300});
    EXPECT_EQ(h.game.scene(), core::SceneId::Areana01);
    ASSERT_FALSE(h.haptics.effects().empty());
    EXPECT_EQ(h.haptics.effects().back(), 4);
}

// Only a press is sent, so this also holds the rule that leaving waits for the release: after the
// press the look has changed and the scene has not.
TEST_F(PlainArenaBar, HomeLooksPressedWhileHeld) {
    // Gives the first of the two home sprites in the frame's drawings, or None when neither was
    // drawn, so a missing button fails both comparisons.
    const auto homeLook = [&] {
        for (const DrawnItem& item : h.renderer.items())
            if (item.sprite == SpriteId::Home_S || item.sprite == SpriteId::Home2_S) return item.sprite;
        return SpriteId::None;
    };
    h.run();
    EXPECT_EQ(homeLook(), SpriteId::Home_S);
    press({16, 16});
    EXPECT_EQ(homeLook(), SpriteId::Home2_S);
    EXPECT_EQ(h.game.scene(), core::SceneId::Areana01);
}

// ---- choosing ----

struct SelectCase {
    const char* name;
    core::Vec2 at;
    // 0 offers the ordinary kinds, 1 the star kinds. Only the first five boxes change their
    // meaning with it.
    double placing;  // world_config
    double expected; // selected after the release (it starts at 5)
    // Makes a failing case print its name instead of the struct's raw bytes.
    friend void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }
};

// PlainArenaBar already brings in ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class Choosing : public PlainArenaBar, public ::testing::WithParamInterface<SelectCase> {};

// No box gives 5, so a 5 after the tap means that nothing was chosen.
TEST_P(Choosing, ReleaseSetsSelected) {
    h.g().world_config = GetParam().placing;
    h.g().selected = 5;
    tap(GetParam().at);
    EXPECT_EQ(h.g().selected, GetParam().expected);
    EXPECT_EQ(h.game.scene(), core::SceneId::Areana01);
}

// Boxes are 32 x 32 from x 3, the first at y 40 and each next one 40 lower, so their centres are x
// 19 and y 56, 96, 136 and so on. Points exactly on an edge (x 3 or 35, y 40 or 72) are outside. y
// 76 is in the gap between 72 and 80, and y 280 is past the sixth box, which ends at 272.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choosing,
    ::testing::Values(SelectCase{"Comet", {19, 56}, 0, 9}, SelectCase{"SmallPlanet", {19, 96}, 0, 0},
                      SelectCase{"SecondSmallPlanet", {19, 136}, 0, 1}, SelectCase{"LargePlanet", {19, 176}, 0, 2},
                      SelectCase{"ExtraLargePlanet", {19, 216}, 0, 8}, SelectCase{"HeavyBody", {19, 256}, 0, 3},
                      SelectCase{"Star", {19, 56}, 1, 10}, SelectCase{"RedGiant", {19, 96}, 1, 11},
                      SelectCase{"RedDwarf", {19, 136}, 1, 12}, SelectCase{"WhiteDwarf", {19, 176}, 1, 13},
                      SelectCase{"BlackHole", {19, 216}, 1, 14}, SelectCase{"BoxSixWhilePlacing", {19, 256}, 1, 3},
                      SelectCase{"LeftEdge", {3, 56}, 0, 5}, SelectCase{"RightEdge", {35, 56}, 0, 5},
                      SelectCase{"TopEdge", {19, 40}, 0, 5}, SelectCase{"BottomEdge", {19, 72}, 0, 5},
                      SelectCase{"BetweenBoxes", {19, 76}, 0, 5}, SelectCase{"BelowTheColumn", {19, 280}, 0, 5}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// Choosing does not depend on the scene: y 176 is the centre of the fourth box (160 to 192) and
// gives 2, as in the plain arena.
TEST(FirstGameBar, UndrawnBoxesStillChoose) {
    test::HeadlessGame h;
    h.startIn(core::SceneId::Areana02);
    h.input.press(0, 19 * 2, 176 * 2);
    h.run();
    h.input.release(0, 19 * 2, 176 * 2);
    h.run();
    EXPECT_EQ(h.g().selected, 2);
}

TEST_F(PlainArenaBar, ThePickedButtonShowsItsSelectedLook) {
    h.g().selected = 9;
    h.run();
    bool greenBacking = false, cometSelected = false, smallPlain = false;
    int frames = 0;
    for (const DrawnItem& item : h.renderer.items()) {
        // Plain assignment, so the last rectangle listed at the comet box's corner decides; the
        // looks below only need to appear once.
        if (item.type == DrawnItem::Type::Rectangle && item.position == core::Vec2{3, 40}) greenBacking = item.colour == 32768;
        cometSelected |= item.sprite == SpriteId::Button_Commet_Sel_S;
        smallPlain |= item.sprite == SpriteId::Button_Object01_S;
        // The comparison adds 1 for each frame sprite, and six boxes make six frames.
        frames += item.sprite == SpriteId::BarFrame_S;
    }
    EXPECT_TRUE(greenBacking);
    EXPECT_TRUE(cometSelected);
    EXPECT_TRUE(smallPlain);
    EXPECT_EQ(frames, 6);
}

// ---- the input latch ----

TEST_F(PlainArenaBar, APressOnTheColumnLaunchesNothing) {
    // The latch is cleared first, so the 1 after the press comes from this press.
    h.g().ticker2 = 0;
    h.g().selected = 0;
    const std::size_t before = h.g().obj1List.size();
    press({19, 96});
    EXPECT_EQ(h.g().ticker2, 1);
    const core::Vec2 w = window({19, 96});
    // 40 window pixels are 20 overlay units, which takes the pointer from x 19 to 39, past the
    // box's right edge at 35. The drag started on the column, so even its release outside must add
    // no object.
    h.input.move(0, w.x + 40, w.y);
    h.run(3);
    h.input.release(0, w.x + 40, w.y);
    h.run(2);
    EXPECT_EQ(h.g().obj1List.size(), before);
}

// The latch covers the whole column, not just the boxes: y 280 is below the last one, so the press
// is held back from the arena while the selection stays as it was.
TEST_F(PlainArenaBar, APressBelowTheLastBoxStillSetsTheLatch) {
    h.g().ticker2 = 0;
    h.g().selected = 1;
    press({19, 280});
    EXPECT_EQ(h.g().ticker2, 1);
    release({19, 280});
    EXPECT_EQ(h.g().selected, 1);
}

// ---- the round dial ----

TEST(Dial, HandTurnsClockwiseFromStraightUp) {
    // A full turn is 30 steps of 12 degrees, starting at -90: step 1 gives -78, step 15 gives 90.
    // Step 30 gives 270, the same direction as step 0, without being wrapped.
    EXPECT_DOUBLE_EQ(hud::dialHandDegrees(0), -90);  // up (y grows downward)
    EXPECT_DOUBLE_EQ(hud::dialHandDegrees(1), -78);
    EXPECT_DOUBLE_EQ(hud::dialHandDegrees(15), 90);  // down
    EXPECT_DOUBLE_EQ(hud::dialHandDegrees(30), 270); // up again
}

TEST(Dial, CountsOneToThirtyEveryThirtyFrames) {
    test::HeadlessGame h;
    h.startIn(core::SceneId::Areana02);
    auto* bar = h.world().find<hud::GUI_Bar_O>(h.g().GUI_id);
    ASSERT_NE(bar, nullptr);
    // One frame short of the first step, to pin the change to frame 30 exactly. After that, 29 *
    // 30 frames bring the count to 30, and the next 30 frames wrap it to 1, not to 0 or 31.
    h.run(29);
    EXPECT_EQ(bar->sec_count, 0);
    h.run(1);
    EXPECT_EQ(bar->sec_count, 1);
    h.run(29 * 30);
    EXPECT_EQ(bar->sec_count, 30);
    h.run(30);
    EXPECT_EQ(bar->sec_count, 1);
    // The hand is drawn about (58, 16), pointing 12 degrees past up.
    bool drawn = false;
    for (const DrawnItem& item : h.renderer.items())
        if (item.type == DrawnItem::Type::Arrow) {
            drawn = true;
            EXPECT_EQ(item.position, (core::Vec2{58, 16}));
            EXPECT_GT(item.end.x, 58);
            // At -78 degrees the hand rises by about 0.978 of its length, so ending above y 1
            // needs a length of more than about 15.3.
            EXPECT_LT(item.end.y, 16 - 15);
            EXPECT_EQ(item.colour, platform::kWhite);
        }
    EXPECT_TRUE(drawn);
}

TEST(Dial, WormholeFlagWaitsForAnEntry) {
    test::HeadlessGame h;
    h.startIn(core::SceneId::Areana02);
    auto* bar = h.world().find<hud::GUI_Bar_O>(h.g().GUI_id);
    ASSERT_NE(bar, nullptr);
    h.g().max_credits = 0; // the first round then queues nothing
    // Due after 45 frames, so the run below ends on the frame in which it fires and raises
    // alm3_fin.
    bar->setAlarm(hud::GUI_Bar_O::kWormholeAlarm, 45);
    h.run(45);
    EXPECT_EQ(bar->alm3_fin, 1);
    h.run(100); // an empty queue starts no showing time
    // The flag stays raised while the queue is empty: neither alm2_set nor the alarm that would
    // end the showing has been started.
    EXPECT_EQ(bar->alm3_fin, 1);
    EXPECT_EQ(bar->alm2_set, 0);
    EXPECT_EQ(bar->alarm(hud::GUI_Bar_O::kWormholeOffAlarm), 0);
}

// However long the queue, its icons stay on their panel; what does not fit
// is counted in the topmost slot.
TEST(Queue, ALongQueueStaysOnItsPanelAndCountsTheRest) {
    // The panel has eight slots. Up to eight entries each get an icon; beyond that the top slot
    // holds the text and seven icons remain, so 9 queued gives 9 - 7 = "+2" and 40 gives "+33".
    struct Case {
        std::size_t queued, icons;
        const char* more;
    };
    for (const Case c : {Case{3, 3, nullptr}, Case{8, 8, nullptr}, Case{9, 7, "+2"}, Case{40, 7, "+33"}}) {
        SCOPED_TRACE(c.queued);
        test::HeadlessGame h;
        h.startIn(core::SceneId::Areana02);
        h.g().max_credits = 0;
        h.world().forEach<controls::swipeController_O>([&](controls::swipeController_O& s) {
            // Type 0 is drawn as P_type_1, the one sprite counted below.
            for (std::size_t i = 0; i < c.queued; ++i) s.dropList.push_back({.o_type = 0});
        });
        h.run();
        std::size_t icons = 0;
        const platform::headless::DrawnItem* more = nullptr;
        for (const auto& item : h.renderer.items()) {
            if (item.space != platform::Space::Overlay) continue;
            if (item.type == platform::headless::DrawnItem::Type::Sprite && item.sprite == SpriteId::P_type_1) {
                ++icons;
                EXPECT_GE(item.position.y, hud::kQueueBackAt.y) << "an icon above the panel";
            }
            // The status line writes a "+" text as well, at x 260; x below 32 keeps to the queue's
            // own.
            if (item.type == platform::headless::DrawnItem::Type::Text && item.text.starts_with("+") &&
                item.position.x < 32)
                more = &item;
        }
        EXPECT_EQ(icons, c.icons);
        if (c.more == nullptr) {
            EXPECT_EQ(more, nullptr);
        } else {
            ASSERT_NE(more, nullptr);
            EXPECT_EQ(more->text, c.more);
            EXPECT_GE(more->position.y, hud::kQueueBackAt.y);
        }
    }
}

// Slot i is at y 300 - 26 * i, so the head of the queue is lowest and slot 3 is at 222.
TEST(Queue, IconsGrowUpwardFromTheHead) {
    constexpr double types[] = {0, 1, 0, 1};
    constexpr SpriteId expected[] = {SpriteId::P_type_1, SpriteId::P_type_2, SpriteId::P_type_1, SpriteId::P_type_2};
    constexpr double ys[] = {300, 274, 248, 222};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hud::queueIcon(types[i]), expected[i]);
        EXPECT_EQ(hud::queueSlot(i), (core::Vec2{8, ys[i]}));
    }
    // Icons do not simply follow the type number: 2 and 3 are crossed over. A type without an icon
    // gives nullopt, which callers must allow for.
    EXPECT_EQ(hud::queueIcon(2), SpriteId::P_type_4);
    EXPECT_EQ(hud::queueIcon(3), SpriteId::P_type_3);
    EXPECT_EQ(hud::queueIcon(8), std::nullopt);
}

} // namespace
