// The status overlay: the overlay's size per scene, the one palette bar, and
// the status line's credit icons, round and score.

#include "hud/draw_gui.h"
#include "scenes/scene_table.h"
#include "tests/hud/hud_fixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::headless::DrawnItem;

// Returns the x of each credit icon in drawing order, and checks on the way that it is in overlay
// space on the top row. These checks are EXPECT, since ASSERT cannot be used in a function that
// returns a value. An empty result means that no icon was drawn.
std::vector<double> creditIconXs(const platform::headless::RecordingRenderer& renderer) {
    std::vector<double> xs;
    for (const DrawnItem& item : renderer.items())
        if (item.type == DrawnItem::Type::Sprite && item.sprite == platform::SpriteId::deflector_s) {
            EXPECT_EQ(item.space, platform::Space::Overlay);
            EXPECT_EQ(item.position.y, 0);
            xs.push_back(item.position.x);
        }
    return xs;
}

// rfind with position 0 can match only at the start, so this is a prefix test. The first match
// wins. The pointer leads into the recorded items and owns nothing; the tests read it before they
// run another frame.
const DrawnItem* textStartingWith(const platform::headless::RecordingRenderer& renderer, const std::string& prefix) {
    for (const DrawnItem& item : renderer.items())
        if (item.type == DrawnItem::Type::Text && item.text.rfind(prefix, 0) == 0) return &item;
    return nullptr;
}

// Enters the scene that shows the full line: credits, round and score. The globals a test sets
// afterwards show up with its next h.run().
class StatusLine : public test::ArenaHud {
protected:
    void SetUp() override { enter(core::SceneId::Areana02); }
};

struct CreditCase {
    const char* name;
    // One icon stands for five whole credits; a part of five gives none.
    double credits;
    int icons;
    const char* more; // the "+" text, or nullptr for none
    friend void PrintTo(const CreditCase& c, std::ostream* os) { *os << c.name; }
};

class CreditIcons : public StatusLine, public ::testing::WithParamInterface<CreditCase> {};

// The values are set after the arena is entered, then one frame draws them. Cycles and score are
// the same in every case, so the round and score texts must come out alike even with no or
// negative credits.
TEST_P(CreditIcons, OneIconPerBarrierTenAtMost) {
    h.g().max_credits = GetParam().credits;
    h.g().cycles = 3;
    h.g().game_score = 12.375;
    h.run();
    const std::vector<double> xs = creditIconXs(h.renderer);
    ASSERT_EQ(xs.size(), static_cast<std::size_t>(GetParam().icons));
    // Icon k is at 100 + 16 * k, so the tenth is at 244 and its box ends at 260, where the "+"
    // text begins.
    for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(xs[k], 100 + 16.0 * k);
    const DrawnItem* more = textStartingWith(h.renderer, "+");
    if (GetParam().more) {
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->text, GetParam().more);
        // Where the tenth icon's box ends, not over its bar.
        EXPECT_EQ(more->position.x, 260);
        EXPECT_EQ(more->position.y, 0);
    } else {
        EXPECT_EQ(more, nullptr);
    }
    // Round and score are there whatever the credits.
    const DrawnItem* round = textStartingWith(h.renderer, "Round:");
    const DrawnItem* score = textStartingWith(h.renderer, "Score:");
    ASSERT_NE(round, nullptr);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(round->text, "Round:3");
    EXPECT_EQ(round->position.x, 350);
    // 12.375 is shown as 12: the line shows whole points only.
    EXPECT_EQ(score->text, "Score:12");
    EXPECT_EQ(score->position.x, 500);
    EXPECT_EQ(score->colour, platform::kWhite);
}

INSTANTIATE_TEST_SUITE_P(Cases, CreditIcons,
                         ::testing::Values(CreditCase{"AtTheCap", 80, 10, "+6"}, CreditCase{"Fifty", 50, 10, nullptr},
                                           CreditCase{"BelowOneBarrier", 4.9, 0, nullptr},
                                           CreditCase{"Zero", 0, 0, nullptr}, CreditCase{"Negative", -12, 0, nullptr},
                                           CreditCase{"Fractional", 17.5, 3, nullptr}),
                         [](const ::testing::TestParamInfo<CreditCase>& info) { return std::string(info.param.name); });

// The colour is first set to something else, so the overlay must set white itself; leaving the
// colour as it found it would fail here.
TEST_F(StatusLine, LeavesTheDrawingColourWhite) {
    h.game.canvas().setColour(platform::makeColour(10, 20, 30));
    h.run();
    EXPECT_EQ(h.game.canvas().colour(), platform::kWhite);
}

// The fraction is cut off, not rounded: 1234.875 gives 1234. Negative zero must not show a minus
// sign.
TEST(ScoreText, ShowsTheWholePointsEarned) {
    EXPECT_EQ(hud::scoreText(0), "0");
    EXPECT_EQ(hud::scoreText(12), "12");
    EXPECT_EQ(hud::scoreText(12.5), "12");
    EXPECT_EQ(hud::scoreText(1234.875), "1234");
    EXPECT_EQ(hud::scoreText(0.125), "0");
    EXPECT_EQ(hud::scoreText(-0.0), "0");
}

// ---- overlay size ----

struct SizeCase {
    const char* name;
    core::SceneId scene;
    // Flags of the world size; both 0 means the small world.
    double large, massive;
    double width; // with a 1280 x 720 display
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

// Does not call enter(), because the globals must be set before the arena is made. The inherited
// bar therefore stays null here.
class OverlaySize : public test::ArenaHud, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OverlaySize, FollowsTheSceneAndTheWorldSize) {
    h.start();
    h.g().large_world = GetParam().large;
    h.g().massive_world = GetParam().massive;
    h.g().small_world = GetParam().large + GetParam().massive > 0 ? 0 : 1;
    // Keeps the room size in step with the flags, using the same three widths that the menu's size
    // boxes set.
    h.g().usert_room_width = h.g().usert_room_height = GetParam().large > 0 ? 30720 : GetParam().massive > 0 ? 61440 : 7680;
    // The scene is asked for by its number in the scene table, and the frames after that bring it
    // in; the assertion below confirms it before any size is compared.
    h.g().room_select = scenes::sceneInfo(GetParam().scene).number;
    h.run(2);
    ASSERT_EQ(h.game.scene(), GetParam().scene);
    EXPECT_DOUBLE_EQ(h.g().gui_width, GetParam().width);
    // 0.5625 is 720 / 1280, so a width of 640 goes with a height of 360.
    EXPECT_DOUBLE_EQ(h.g().gui_height, GetParam().width * 0.5625);
    EXPECT_DOUBLE_EQ(h.game.overlayWidth(), GetParam().width);
    EXPECT_DOUBLE_EQ(h.game.overlayHeight(), GetParam().width * 0.5625);
}

// The world size does not alter the overlay: the first game is 640 wide in all three. Only the
// deflector arena takes its width from its scene, as an eighth of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlaySize,
    ::testing::Values(SizeCase{"FirstGameNormal", core::SceneId::Areana02, 0, 0, 640},
                      SizeCase{"FirstGameLarge", core::SceneId::Areana02, 1, 0, 640},
                      SizeCase{"FirstGameMassive", core::SceneId::Areana02, 0, 1, 640},
                      SizeCase{"SandboxMassive", core::SceneId::Areana04, 0, 1, 640},
                      // A twenty-fourth of its world would be 320 wide: too
                      // small for the status line and the six buttons.
                      SizeCase{"PlainArena", core::SceneId::Areana01, 0, 0, 640},
                      SizeCase{"DeflectorArena", core::SceneId::Areana03, 0, 0,
                               scenes::sceneInfo(core::SceneId::Areana03).width / 8}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// The height is worked out again each frame from screen_ratio, not fixed on entry: 640 * 0.8 =
// 512, while the width stays.
TEST_F(StatusLine, OverlayFollowsTheScreenRatio) {
    h.g().screen_ratio = 0.8;
    h.run();
    EXPECT_DOUBLE_EQ(h.g().gui_width, 640);
    EXPECT_DOUBLE_EQ(h.g().gui_height, 512);
    EXPECT_DOUBLE_EQ(h.game.overlayHeight(), 512);
}

// On every display shape from 4:3 to 21:9, each arena's overlay has the
// display's shape and holds the whole status line and the palette column.
struct ShapeCase {
    const char* name;
    int wide, high;
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

// Not built on ArenaHud, whose harness is made without a display size and whose window() assumes
// 1280 x 720. Each test here makes its own game with the display size of the case.
class OverlayOnEveryShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(OverlayOnEveryShape, HoldsTheStatusLineAndTheColumn) {
    for (const core::SceneId scene : {core::SceneId::Areana01, core::SceneId::Areana02, core::SceneId::Areana03}) {
        SCOPED_TRACE(static_cast<int>(scene));
        test::HeadlessGame h(1, {GetParam().wide, GetParam().high});
        h.startIn(scene);
        h.run();
        // Height over width, the way round that screen_ratio uses: 1024 x 768 gives 0.75, 2400 x
        // 1080 gives 0.45.
        const double ratio = static_cast<double>(GetParam().high) / GetParam().wide;
        EXPECT_GE(h.g().gui_width, hud::kLeastOverlay.x);
        // The small allowance is for rounding, in case a height calculated from the ratio lands a
        // hair under the minimum.
        EXPECT_GE(h.g().gui_height, hud::kLeastOverlay.y - 1e-9);
        EXPECT_NEAR(h.g().gui_height / h.g().gui_width, ratio, 1e-12);
        EXPECT_DOUBLE_EQ(h.game.overlayWidth(), h.g().gui_width);
        EXPECT_DOUBLE_EQ(h.game.overlayHeight(), h.g().gui_height);
    }
}

// Scene 1's six kind buttons all lie inside the window, and a tap on each,
// in window pixels, chooses its kind.
TEST_P(OverlayOnEveryShape, EveryKindButtonOfTheFirstArenaIsReachable) {
    test::HeadlessGame h(1, {GetParam().wide, GetParam().high});
    h.startIn(core::SceneId::Areana01);
    h.run();
    struct Button {
        double top;
        double code;
    };
    // Top edges of boxes 1 to 6 (32 x 32 from x 3), and their frames 4 more
    // each way; chosen in an order that changes `selected` every time.
    constexpr Button kButtons[] = {{40, 9}, {80, 0}, {120, 1}, {160, 2}, {200, 8}, {240, 3}};
    // Window pixels per overlay unit, taken from the overlay size the game really uses, so the
    // taps stay right if that size differs between displays.
    const double toWindowX = GetParam().wide / h.game.overlayWidth();
    const double toWindowY = GetParam().high / h.game.overlayHeight();
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.code);
        // The lower edge of the button's frame must be on screen. The sixth box is the critical
        // one: 240 + 32 + 4 = 276 overlay units.
        EXPECT_LE((b.top + 32 + 4) * toWindowY, GetParam().high);
        // The centre of the box, 16 in from its left and top edges, which is x 19 in overlay
        // units.
        const double x = (3 + 16) * toWindowX;
        const double y = (b.top + 16) * toWindowY;
        h.input.press(0, x, y);
        h.run();
        h.input.release(0, x, y);
        h.run();
        EXPECT_EQ(h.g().selected, b.code);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, OverlayOnEveryShape,
                         ::testing::Values(ShapeCase{"FourByThree", 1024, 768}, ShapeCase{"SixteenByNine", 1280, 720},
                                           ShapeCase{"TwentyByNine", 2400, 1080},
                                           ShapeCase{"TwentyOneByNine", 2520, 1080}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// With 80 credits the first game would draw ten icons and "+6", so finding none here is due to the
// scene and not to a lack of credits.
TEST(SandboxStatus, DrawsNoStatusLine) {
    test::HeadlessGame h;
    h.startIn(core::SceneId::Areana04);
    h.g().max_credits = 80;
    h.run();
    EXPECT_TRUE(creditIconXs(h.renderer).empty());
    EXPECT_EQ(textStartingWith(h.renderer, "Round:"), nullptr);
    EXPECT_EQ(textStartingWith(h.renderer, "Score:"), nullptr);
    EXPECT_EQ(textStartingWith(h.renderer, "+"), nullptr);
}

// The deflector arena has no rounds and no barriers to pay for: its line is
// the score alone.
TEST(DeflectorStatus, ShowsTheScoreAlone) {
    test::HeadlessGame h;
    h.startIn(core::SceneId::Areana03);
    // Enough for icons and a "+" text elsewhere, so their absence below means something.
    h.g().max_credits = 80;
    h.g().game_score = 42.5;
    h.run();
    EXPECT_TRUE(creditIconXs(h.renderer).empty());
    EXPECT_EQ(textStartingWith(h.renderer, "Round:"), nullptr);
    EXPECT_EQ(textStartingWith(h.renderer, "+"), nullptr);
    const DrawnItem* score = textStartingWith(h.renderer, "Score:");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text, "Score:42");
}

// ---- the palette bar ----

TEST_F(StatusLine, MakesOnePaletteBar) {
    // Exactly one bar exists, and GUI_id names the same one that the fixture found. It sits at the
    // view's left edge, 500 below its top.
    EXPECT_EQ(h.world().count<hud::GUI_Bar_O>(), 1u);
    EXPECT_EQ(h.g().GUI_id, bar->id());
    EXPECT_EQ(bar->x, h.world().view.x);
    EXPECT_EQ(bar->y, h.world().view.y + 500);
    // A second overlay finds the bar alive and makes none.
    h.world().create<hud::DrawGUI_O>(0, 0);
    EXPECT_EQ(h.world().count<hud::GUI_Bar_O>(), 1u);
    EXPECT_EQ(h.g().GUI_id, bar->id());
}

// The restart ends the bar that the fixture's pointer refers to, so that pointer must not be used
// after it. The test goes through GUI_id instead: the old id finds nothing once the arena is gone,
// and entering again makes one new bar and stores its id.
TEST_F(StatusLine, AnArenaEnteredAgainGetsAFreshBar) {
    h.game.restart();
    h.run();
    EXPECT_EQ(h.world().get(h.g().GUI_id), nullptr);
    h.g().room_select = 2;
    h.run(2);
    ASSERT_EQ(h.game.scene(), core::SceneId::Areana02);
    EXPECT_EQ(h.world().count<hud::GUI_Bar_O>(), 1u);
    EXPECT_NE(h.world().find<hud::GUI_Bar_O>(h.g().GUI_id), nullptr);
}

} // namespace
