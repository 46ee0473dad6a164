// A display that changes size while a scene is shown: the scene is laid out
// again at once, as entering it at the new size would lay it out; and on
// displays wider than 16:9 the arenas' opening view and zoom-out limit hold
// the whole world, while 16:9 and narrower keep the rules' view.

#include "controls/camera_gestures.h"
#include "deflector/deflector_bars.h"
#include "menu/check_box.h"
#include "menu/menu_button.h"
#include "menu/menu_view.h"
#include "menu/toggle_boxes.h"
#include "scenes/scene_table.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

namespace {

using core::SceneId;
using platform::DisplaySize;
using platform::View;

double shape(const View& v) { return v.height / v.width; }
double shape(DisplaySize d) { return static_cast<double>(d.height) / d.width; }
platform::Vec2 centre(const View& v) { return {v.x + v.width / 2, v.y + v.height / 2}; }

bool holdsTheWorld(const View& v, const core::World& world) {
    return v.x <= 0 && v.y <= 0 && v.x + v.width >= world.width && v.y + v.height >= world.height;
}

// Every limit that a zoom out can reach: pinch and wheel stop at twice the
// limits, the double tap's level 0 shows that view centred on the world.
void expectZoomOutHoldsTheWorld(test::HeadlessGame& h) {
    controls::wheelZoom(h.game, -1000, {0, 0});
    EXPECT_TRUE(holdsTheWorld(h.world().view, h.world())) << "the wheel's widest view";
    h.g().dtap_num = 0;
    controls::doubleTapZoom(h.game);
    EXPECT_TRUE(holdsTheWorld(h.world().view, h.world())) << "the double tap's whole world";
    EXPECT_NEAR(centre(h.world().view).x, h.world().width / 2, 1e-6);
}

struct WideCase {
    SceneId scene;
    DisplaySize display;
};

class WideDisplay : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideDisplay, OpensOnTheWholeWorldAndZoomsOutNoFurther) {
    const WideCase c = GetParam();
    test::HeadlessGame h(1, c.display);
    h.startIn(c.scene);
    const View& view = h.world().view;
    const double w = h.world().width;
    EXPECT_TRUE(holdsTheWorld(view, h.world()));
    EXPECT_DOUBLE_EQ(shape(view), shape(c.display));
    // As high as at 16:9, about the 16:9 view's centre.
    EXPECT_DOUBLE_EQ(h.g().view_hmax, 0.5625 * w);
    EXPECT_DOUBLE_EQ(view.height, 2 * 0.5625 * w);
    EXPECT_DOUBLE_EQ(view.y, -w / 16);
    const double middle = c.scene == SceneId::Areana04 ? 3 * w / 8 : w / 2;
    EXPECT_NEAR(centre(view).x, middle, 1e-6);
    EXPECT_DOUBLE_EQ(h.game.overlayHeight() / h.game.overlayWidth(), shape(c.display));
    expectZoomOutHoldsTheWorld(h);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WideDisplay,
                         ::testing::Values(WideCase{SceneId::Areana02, {1600, 720}},
                                           WideCase{SceneId::Areana02, {2400, 1080}},
                                           WideCase{SceneId::Areana04, {2560, 1080}},
                                           WideCase{SceneId::Areana04, {2560, 720}}));

// 16:9 and narrower: the rules' view to the last bit.
TEST(NarrowDisplay, KeepsTheRulesView) {
    for (const DisplaySize d : {DisplaySize{1280, 720}, DisplaySize{1024, 768}, DisplaySize{800, 450}}) {
        test::HeadlessGame h(1, d);
        h.startIn(SceneId::Areana02);
        const double r = shape(d);
        const View& v = h.world().view;
        EXPECT_EQ(v.x, -3840);
        EXPECT_EQ(v.y, -480);
        EXPECT_EQ(v.width, 15360);
        EXPECT_EQ(v.height, 2 * r * 7680);
        EXPECT_EQ(h.g().view_wmax, 7680);
        EXPECT_EQ(h.g().view_hmax, r * 7680);
        expectZoomOutHoldsTheWorld(h);
    }
}

// A resize right after entering gives the view, limits and overlay that
// entering at the new size gives, about the view's old centre: on 16:9 and
// wider displays that is the very view of entering (the opening views are
// centred there); on a squarer one the rules' view would reach further down
// than up, and the resized view stays where the player was looking.
TEST(Resize, IsLikeEnteringAtTheNewSize) {
    for (const SceneId scene : {SceneId::Areana01, SceneId::Areana02, SceneId::Areana03, SceneId::Areana04}) {
        for (const DisplaySize d : {DisplaySize{1024, 768}, DisplaySize{1600, 720}, DisplaySize{2560, 1080}}) {
            test::HeadlessGame resized(1, {1280, 720});
            resized.startIn(scene);
            resized.input.resize(d.width, d.height);
            resized.run(1);
            test::HeadlessGame entered(1, d);
            entered.startIn(scene);
            const View& a = resized.world().view;
            const View& b = entered.world().view;
            const std::string what = std::string(scenes::sceneInfo(scene).name) + " " + std::to_string(d.width);
            EXPECT_NEAR(a.x, b.x, 1e-6) << what;
            if (d.width == 1024)
                EXPECT_NEAR(a.y + a.height / 2, b.y + 0.5625 * b.width / 2, 1e-6) << what; // the 16:9 centre
            else
                EXPECT_NEAR(a.y, b.y, 1e-6) << what;
            EXPECT_NEAR(a.width, b.width, 1e-6) << what;
            EXPECT_NEAR(a.height, b.height, 1e-6) << what;
            EXPECT_DOUBLE_EQ(resized.g().view_wmax, entered.g().view_wmax) << what;
            EXPECT_DOUBLE_EQ(resized.g().view_hmax, entered.g().view_hmax) << what;
            EXPECT_DOUBLE_EQ(resized.g().screen_ratio, entered.g().screen_ratio) << what;
            EXPECT_DOUBLE_EQ(resized.game.overlayWidth(), entered.game.overlayWidth()) << what;
            EXPECT_DOUBLE_EQ(resized.game.overlayHeight(), entered.game.overlayHeight()) << what;
        }
    }
}

// Zoomed in and panned, the view keeps its centre and its zoom through any
// resizes, and comes back to itself with the first size.
TEST(Resize, KeepsTheCentreAndTheZoom) {
    test::HeadlessGame h(1, {1280, 720});
    h.startIn(SceneId::Areana02);
    h.input.wheel(300, 200, 6);
    h.run(1);
    const View before = h.world().view;
    const double zoom = before.width / h.g().view_wmax;
    for (const DisplaySize d : {DisplaySize{1024, 768}, DisplaySize{1600, 720}, DisplaySize{2560, 720}, DisplaySize{1280, 720}}) {
        h.input.resize(d.width, d.height);
        h.run(1);
        const View& v = h.world().view;
        EXPECT_NEAR(centre(v).x, centre(before).x, 1e-6) << d.width;
        EXPECT_NEAR(centre(v).y, centre(before).y, 1e-6) << d.width;
        EXPECT_NEAR(v.width / h.g().view_wmax, zoom, 1e-12) << d.width;
        EXPECT_NEAR(shape(v), shape(d), 1e-12) << d.width;
        EXPECT_NEAR(h.game.overlayHeight() / h.game.overlayWidth(), shape(d), 1e-12) << d.width;
    }
    EXPECT_NEAR(h.world().view.width, before.width, 1e-6);
    EXPECT_NEAR(h.world().view.height, before.height, 1e-6);
    // A pointer reads the world through the new view: the window's middle
    // is the view's centre.
    h.input.move(0, 640, 360);
    h.run(1);
    EXPECT_NEAR(h.game.pointerWorld(0).x, centre(before).x, 1e-6);
    EXPECT_NEAR(h.game.pointerWorld(0).y, centre(before).y, 1e-6);
}

// After a game's end the view is the overlay's rectangle, so that the
// keypad drawn in the world lies on its on-screen keys; it stays so.
TEST(Resize, KeepsTheKeypadOnItsKeys) {
    test::HeadlessGame h(1, {1280, 720});
    h.startIn(SceneId::Areana02);
    h.world().view = {0, 0, h.game.overlayWidth(), h.game.overlayHeight(), 960, 540};
    h.input.resize(1024, 768);
    h.run(1);
    const View& v = h.world().view;
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_DOUBLE_EQ(v.width, h.game.overlayWidth());
    EXPECT_DOUBLE_EQ(v.height, h.game.overlayHeight());
    EXPECT_DOUBLE_EQ(v.height / v.width, 0.75);
}

// The menu takes its whole view for the new shape, the vibration box its
// corner, and a tap where the SOUND box is now drawn ticks it.
TEST(Resize, LaysTheMenuOutForTheNewShape) {
    test::HeadlessGame h(1, {1280, 720});
    h.start();
    h.run(1);
    h.input.resize(2560, 1080);
    h.run(1);
    const View whole = menu::wholeMenuView(1280, 720, 1080.0 / 2560);
    EXPECT_DOUBLE_EQ(h.world().view.width, whole.width);
    EXPECT_DOUBLE_EQ(h.world().view.height, whole.height);
    EXPECT_DOUBLE_EQ(h.g().view_wmax, whole.width);
    const core::Vec2 corner = menu::vibrateBoxAt(h.g());
    int boxes = 0;
    h.world().forEach<menu::Vibrate>([&](menu::Vibrate& box) {
        EXPECT_DOUBLE_EQ(box.x, corner.x);
        EXPECT_DOUBLE_EQ(box.y, corner.y);
        ++boxes;
    });
    EXPECT_EQ(boxes, 1);
    EXPECT_LT(corner.x + 128, whole.width + 1e-9);
    // SOUND's box is at world (225, 260) to (250, 285); the view is 720 high
    // over 1080 pixels.
    const double k = 1080.0 / 720;
    h.input.press(0, 237 * k, 272 * k);
    h.run(1);
    h.input.release(0, 237 * k, 272 * k);
    h.run(2);
    EXPECT_EQ(h.g().sound, 1);
}

// The deflector arena's slider bars stay along the overlay's bottom, the
// right one at its right edge, each knob where it was along its bar.
TEST(Resize, KeepsTheSlidersOnTheOverlay) {
    test::HeadlessGame h(1, {1280, 720});
    h.startIn(SceneId::Areana03);
    auto* right = [&]() -> deflector::DeflectorBarR_sO* {
        deflector::DeflectorBarR_sO* found = nullptr;
        h.world().forEach<deflector::DeflectorBarR_sO>([&](deflector::DeflectorBarR_sO& bar) { found = &bar; });
        return found;
    }();
    ASSERT_NE(right, nullptr);
    right->padXpos = right->barXpos + 100;
    h.input.resize(1024, 768);
    h.run(1);
    EXPECT_DOUBLE_EQ(right->barXpos, h.g().gui_width - right->barLength - right->sprx_offset);
    EXPECT_DOUBLE_EQ(right->barYpos, h.g().gui_height - right->barHeight + right->spry_offset);
    EXPECT_DOUBLE_EQ(right->padXpos, right->barXpos + 100);
    EXPECT_DOUBLE_EQ(h.g().gui_height / h.g().gui_width, 0.75);
}

} // namespace
