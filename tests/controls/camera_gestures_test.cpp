// Camera gestures: pinch limits, the double-tap cycle and vertical scrolling.

#include "controls/camera_gestures.h"
#include "core/game.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

namespace {

using core::Kind;

// Calls a gesture function in its early update, like the kinds that use them.
struct Gesturer : public core::KindOf<Gesturer, core::Instance, "Gesturer"> {
    // Selects what the next frame runs. Tests change it on the live instance before they send
    // input, and Zoom applies when they don't.
    enum class Mode { Zoom, DoubleTap, Scroll } mode = Mode::Zoom;
    void onEarlyUpdate() override {
        switch (mode) {
        // This takes the instance rather than the game because the gesture sets alarm 1 on its
        // caller, which the release test reads back.
        case Mode::Zoom: controls::ZoomNscroll(*this); break;
        case Mode::DoubleTap:
            controls::ZoomNscroll(*this);
            controls::CheckDoubleTap(game());
            // The zoom level may only advance on a frame where the check has left d_tap set, so
            // the check has to run first.
            if (core::isSet(g().d_tap)) controls::doubleTapZoom(game());
            break;
        case Mode::Scroll: controls::ScrollVert(game()); break;
        }
    }
};

class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        h.startInBareScene();
        h.g().view_wmax = 7680;
        h.g().view_hmax = 7680 * 0.5625;
        // The view shows 3840 world pixels across a 1280 pixel window, three per window pixel. It
        // starts well inside the limits, so a pinch can go either way.
        h.world().view = {0, 0, 3840, 2160, 960, 540};
        // The scroll test's lower limit follows from this: 2000 - 200 = 1800.
        h.world().height = 2000;
        gesturer = &h.world().create<Gesturer>(0, 0);
    }
    platform::View& view() { return h.world().view; }

    test::HeadlessGame h;
    Gesturer* gesturer = nullptr;
};

TEST_F(Camera, PinchStaysWithinTheZoomLimits) {
    // The fixed seed repeats the same forty gestures on every run, so a failure can be reproduced.
    core::Random r(3);
    for (int gesture = 0; gesture < 40; ++gesture) {
        const double x0 = r.randomRange(0, 1280), y0 = r.randomRange(0, 720);
        double x1 = r.randomRange(0, 1280), y1 = r.randomRange(0, 720);
        h.input.press(0, x0, y0);
        h.input.press(1, x1, y1);
        h.run();
        for (int f = 0; f < 10; ++f) {
            // Only the second finger moves, by up to 300 window pixels per axis each frame. It may
            // cross the first finger or leave the window, and the limits must hold even then.
            x1 += r.randomRange(-300, 300);
            y1 += r.randomRange(-300, 300);
            h.input.move(1, x1, y1);
            h.run();
            // The widest view is twice view_wmax, here 15360. The upper bounds allow for rounding,
            // while the lower ones are exact.
            EXPECT_LE(view().width, 2 * h.g().view_wmax + 0.01);
            EXPECT_GE(view().width, h.g().view_wmin);
            EXPECT_LE(view().height, 2 * h.g().view_hmax + 0.01);
            EXPECT_GE(view().height, h.g().view_hmin);
            EXPECT_EQ(h.g().ticker2, 1);
        }
        h.input.release(1, x1, y1);
        h.input.release(0, x0, y0);
        h.run();
    }
}

TEST_F(Camera, SpreadingZoomsInAndKeepsTheAnchorUnderTheFinger) {
    h.input.press(0, 600, 360);
    h.input.press(1, 700, 360);
    h.run();
    // The first frame with both fingers down stores the anchor in gmx3 and gmy3, so it has to be
    // read before the second finger moves.
    const core::Vec2 anchor{h.g().gmx3, h.g().gmy3};
    h.input.move(1, 800, 360);
    h.run();
    EXPECT_LT(view().width, 3840);
    // The finger distance grew from 100 to 200 window pixels. The world point now under pointer 1
    // at its new place must still be the stored anchor, so the view has to shift as well as
    // shrink.
    const core::Vec2 under = h.game.pointerWorld(1);
    EXPECT_NEAR(under.x, anchor.x, 1e-6);
    EXPECT_NEAR(under.y, anchor.y, 1e-6);
}

TEST_F(Camera, AWidthBelowTheLeastIsSetToIt) {
    view().width = 300;
    view().height = 100;
    h.input.press(0, 600, 360);
    h.input.press(1, 700, 360);
    // The fingers never move here: the first two-finger frame alone must bring the undersized view
    // up to the least size.
    h.run();
    EXPECT_EQ(view().width, 512);
    EXPECT_EQ(view().height, h.g().view_hmin);
}

TEST_F(Camera, ReleasingRestartsTheCallersLatchAlarm) {
    h.input.press(0, 10, 10);
    h.run();
    h.input.release(0, 10, 10);
    h.run();
    // Ten frames is the delay after which the latch is cleared. A single finger's release is
    // enough to start it.
    EXPECT_EQ(gesturer->alarm(1), 10);
    EXPECT_EQ(h.g().init_dist_m1m2, 0);
}

TEST_F(Camera, DoubleTapsCycleOneTwoZeroAndASecondPointerResets) {
    gesturer->mode = Gesturer::Mode::DoubleTap;
    const double w = h.g().view_wmax, hh = h.g().view_hmax;
    // Returns the view as it was before the zoom, because the tap's world position can only be
    // worked out from the old view.
    auto doubleTap = [&](double x, double y) {
        h.input.doubleTap(x, y);
        const platform::View before = view();
        h.run();
        h.run(); // the tap's release
        return before;
    };
    // Level 1: full width, centred on the tap.
    platform::View before = doubleTap(640, 360);
    // With the starting view the tap is at its middle, world (1920, 1080). Centring 7680 x 4320
    // there puts the corner at (-1920, -1080).
    const double tapX = before.x + 640.0 / 1280 * before.width, tapY = before.y + 360.0 / 720 * before.height;
    EXPECT_DOUBLE_EQ(view().width, w);
    EXPECT_DOUBLE_EQ(view().x, tapX - w / 2);
    EXPECT_DOUBLE_EQ(view().y, tapY - hh / 2);
    // Level 2: half width.
    doubleTap(640, 360);
    EXPECT_DOUBLE_EQ(view().width, w / 2);
    EXPECT_DOUBLE_EQ(view().height, hh / 2);
    // Level 0: the whole world with a margin.
    doubleTap(100, 100);
    // Level 0 ignores where the tap was. The view is 15360 wide from x = -3840, which leaves 3840
    // on either side of a 7680 span, and its top is at -4320 / 16 = -270.
    EXPECT_DOUBLE_EQ(view().width, 2 * w);
    EXPECT_DOUBLE_EQ(view().x, -w / 2);
    EXPECT_DOUBLE_EQ(view().y, -hh / 16);
    // A second pointer going down resets the cycle to level 0.
    doubleTap(640, 360); // level 1 again
    h.g().vibrate = 1;
    h.input.press(0, 600, 300);
    h.input.press(1, 700, 300);
    h.run();
    EXPECT_EQ(h.g().dtap_num, 0);
    EXPECT_EQ(h.haptics.stops(), 1);
    h.input.release(1, 700, 300);
    h.input.release(0, 600, 300);
    h.run();
    // Without the reset this tap would follow level 1 with level 2, 3840 wide. It gives level 0
    // instead, 15360 wide.
    doubleTap(640, 360);
    EXPECT_DOUBLE_EQ(view().width, 2 * w);
}

TEST_F(Camera, ScrollGlidesAndStopsAtTheLimits) {
    gesturer->mode = Gesturer::Mode::Scroll;
    // One world pixel per window pixel, so finger travel and view travel are the same number.
    view() = {0, 500, 1280, 720, 1280, 720};
    h.input.press(0, 100, 400);
    h.run();
    h.input.move(0, 100, 350); // the finger moves up 50: the view follows
    h.run();
    EXPECT_DOUBLE_EQ(h.g().deltay, 50);
    EXPECT_DOUBLE_EQ(view().y, 550);
    // After the release the view glides on by the last step less the rate.
    h.input.release(0, 100, 350);
    std::vector<double> glide;
    double last = view().y;
    for (int f = 0; f < 5; ++f) {
        h.run();
        glide.push_back(view().y - last);
        last = view().y;
    }
    // The release frame is already the first glide step. Against the last drag step of 50 the
    // differences are 5, 3 and 1, so the steps grow slightly before the glide ends.
    EXPECT_EQ(glide, (std::vector<double>{45, 47, 49, 0, 0}));
    // Limits: never above height - 200 or below -150; reaching one ends the glide.
    view().y = 1790;
    // Setting the step and the rate by hand starts a glide without a finger. 1790 + 45 would be
    // 1835, past the limit of 1800.
    h.g().deltay = 50;
    h.g().rate = 5;
    h.run();
    EXPECT_DOUBLE_EQ(view().y, 1800);
    EXPECT_EQ(h.g().rate, 0);
    view().y = -100;
    // A negative step glides towards the top. From -100, a step of about 80 would pass -150.
    h.g().deltay = -80;
    h.g().rate = 8;
    h.run();
    EXPECT_DOUBLE_EQ(view().y, -150);
    EXPECT_EQ(h.g().rate, 0);
}

// The desktop's wheel zooms an arena's camera about the cursor.
TEST(WheelZoom, KeepsTheWorldPointUnderTheCursorWithinTheLimits) {
    test::HeadlessGame h;
    h.startIn(core::SceneId::Areana01);
    platform::View& view = h.world().view;
    const double ratio = h.g().screen_ratio;
    // A quarter of the way across and down: a zoom about the window's centre would move the point
    // under this cursor and fail the test.
    const core::Vec2 cursor{320, 180};
    auto under = [&] {
        return core::Vec2{view.x + cursor.x / 1280 * view.width, view.y + cursor.y / 720 * view.height};
    };
    const core::Vec2 before = under();
    const double width = view.width;
    h.input.wheel(cursor.x, cursor.y, 1);
    h.run();
    EXPECT_LT(view.width, width);
    EXPECT_NEAR(view.height, view.width * ratio, 1e-9);
    EXPECT_NEAR(under().x, before.x, 1e-6);
    EXPECT_NEAR(under().y, before.y, 1e-6);
    // Far more wheel travel than the range needs, so the width must stop exactly on the limit. The
    // turn back then has to cross the whole range.
    h.input.wheel(cursor.x, cursor.y, 40);
    h.run();
    EXPECT_DOUBLE_EQ(view.width, h.g().view_wmin);
    h.input.wheel(cursor.x, cursor.y, -80);
    h.run();
    EXPECT_DOUBLE_EQ(view.width, 2 * h.g().view_wmax);
    EXPECT_NEAR(view.height, 2 * h.g().view_wmax * ratio, 1e-9);
}

TEST(WheelZoom, LeavesScenesWithoutAPhysicsWorldAlone) {
    test::HeadlessGame h;
    h.start();
    h.run();
    const platform::View before = h.world().view;
    h.input.wheel(640, 360, 3);
    h.run();
    EXPECT_EQ(h.world().view.width, before.width);
    EXPECT_EQ(h.world().view.x, before.x);
}

} // namespace
