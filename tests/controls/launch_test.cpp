// The launch gesture: the drag measured into a spawn request, and the input
// latch around a launch.

#include "controls/launch.h"
#include "core/game.h"
#include "director/runtime_data_manager.h"
#include "sim/bodies.h"
#include "tests/sim/pointer_drag.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using core::Kind;

// Calls the launch once a frame, as the director does, and keeps the result.
struct Launcher : public core::KindOf<Launcher, core::Instance, "Launcher"> {
    // Overwritten every frame, so a request can only be read straight after the release frame. One
    // frame later it is kNoRequest again.
    void onEarlyUpdate() override { last = controls::touchDirection_x_y_(*this); }
    controls::SpawnRequest last = controls::kNoRequest;
};

// World = 2 x window pixels, so window (500, 500) is world (1000, 1000).
class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        h.startInBareScene();
        h.world().view = {0, 0, 2560, 1440, 320, 180};
        launcher = &h.world().create<Launcher>(0, 0);
    }
    // Points are in window pixels, while the requests and the x_ globals are in world pixels,
    // twice as large in this view.
    void drag(core::Vec2 from, core::Vec2 last, int heldFrames, core::Vec2 release) {
        test::drag(h, from, last, heldFrames, release);
    }

    test::HeadlessGame h;
    Launcher* launcher = nullptr;
};

TEST_F(Launch, AFifteenFrameDragOf300Pixels) {
    h.g().selected = 0;
    // The force expected below holds for this mass only, so a changed default stops the test here
    // rather than at the force.
    ASSERT_EQ(h.g().p01_mass, 306);
    drag({500, 500}, {650, 500}, 15, {652.5, 500});
    const auto r = launcher->last;
    // A request holds the kind's code, the release point x and y in world pixels, then the force x
    // and y.
    EXPECT_EQ(r[0], 0);
    EXPECT_DOUBLE_EQ(r[1], 1305);
    EXPECT_DOUBLE_EQ(r[2], 1000);
    EXPECT_NEAR(r[3], 192441.6, 0.1);
    EXPECT_NEAR(r[4], 0, 1e-9);
    // x_0 is the press, x_1 the last held position and x_2 the release: 500, 650 and 652.5 window
    // pixels, doubled.
    EXPECT_EQ(h.g().x_0, 1000);
    EXPECT_EQ(h.g().x_1, 1300);
    EXPECT_EQ(h.g().x_2, 1305);
    EXPECT_EQ(h.g().samples, 1);
    EXPECT_EQ(h.g().ticker2, 1);
    // The launch sets the latch and starts alarm 1 on its caller. Nothing else runs in this scene
    // to shorten the 90 frames.
    EXPECT_EQ(launcher->alarm(1), 90);
}

TEST_F(Launch, OnlyTheReleaseFrameReturnsARequest) {
    h.g().selected = 1;
    h.input.press(0, 500, 500);
    h.run();
    EXPECT_EQ(launcher->last, controls::kNoRequest);
    // The press frame leaves the count at 2, and a finished launch leaves it at 1, as the test
    // above shows.
    EXPECT_EQ(h.g().samples, 2);
    h.input.release(0, 500, 500);
    h.run();
    EXPECT_EQ(launcher->last[0], 1);
    h.run();
    EXPECT_EQ(launcher->last, controls::kNoRequest);
}

TEST_F(Launch, WithoutMovementTheForceIsZero) {
    h.g().selected = 3;
    // The finger jumps 10 pixels in the release frame only. That moves the spawn point to 820 but
    // adds no force, since the held positions never changed.
    drag({400, 300}, {400, 300}, 5, {410, 300});
    EXPECT_EQ(launcher->last[0], 3);
    EXPECT_EQ(launcher->last[1], 820);
    EXPECT_EQ(launcher->last[3], 0);
    EXPECT_EQ(launcher->last[4], 0);
}

TEST_F(Launch, UpTheScreenPushesUp) {
    h.g().selected = 9;
    drag({400, 600}, {400, 300}, 10, {400, 300});
    // World y grows downwards, so up is negative. The sideways force may keep a rounding
    // remainder, so it is judged relative to the upward one.
    EXPECT_NEAR(launcher->last[3], 0, 1e-6 * std::abs(launcher->last[4]));
    EXPECT_LT(launcher->last[4], 0);
}

TEST_F(Launch, HeavierKindsArePushedHarderBySameDrag) {
    h.g().selected = 0;
    drag({300, 300}, {400, 350}, 8, {400, 350});
    const double light = std::hypot(launcher->last[3], launcher->last[4]);
    // The first launch left the latch set, and the second drag would be ignored without this.
    h.g().ticker2 = 0;
    h.g().selected = 2;
    drag({300, 300}, {400, 350}, 8, {400, 350});
    const double heavy = std::hypot(launcher->last[3], launcher->last[4]);
    // For the same drag the force is proportional to the mass: 21744 / 306, about 71 times as
    // much.
    EXPECT_NEAR(heavy / light, 21744.0 / 306, 1e-9);
}

struct IgnoredCase {
    const char* name;
    double selected;
    double ticker2;
    double credits;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }
};

class IgnoredDrag : public Launch, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredDrag, SamplesNothing) {
    h.g().selected = GetParam().selected;
    h.g().ticker2 = GetParam().ticker2;
    h.g().max_credits = GetParam().credits;
    // Marker values that sampling would overwrite: a press at window x 400 would put 800 into x_0.
    h.g().x_0 = 7;
    h.g().samples = 3;
    drag({400, 300}, {500, 300}, 5, {500, 300});
    EXPECT_EQ(launcher->last, controls::kNoRequest);
    EXPECT_EQ(h.g().x_0, 7);
    EXPECT_EQ(h.g().samples, 3);
    // An ignored drag neither sets the latch nor clears one that was already set.
    EXPECT_EQ(h.g().ticker2, GetParam().ticker2);
    EXPECT_EQ(launcher->alarm(1), 0);
}

// Each case breaks one condition and keeps the others valid, so a failure points to that
// condition. Codes 10 and 14 are the two ends of the star range; code 9 just below it does launch.
INSTANTIATE_TEST_SUITE_P(Cases, IgnoredDrag,
                         ::testing::Values(IgnoredCase{"FirstStarKind", 10, 0, 15},
                                           IgnoredCase{"LastStarKind", 14, 0, 15},
                                           IgnoredCase{"NoKindHasCode4", 4, 0, 15},
                                           IgnoredCase{"LatchSet", 0, 1, 15},
                                           IgnoredCase{"NoCredits", 0, 0, 0},
                                           IgnoredCase{"CreditsBelowZero", 0, 0, -3}),
                         [](const ::testing::TestParamInfo<IgnoredCase>& info) { return std::string(info.param.name); });

// ---- with the director, in the plain arena ----

class LaunchInArena : public ::testing::Test {
protected:
    void SetUp() override {
        h.startIn(core::SceneId::Areana01);
        h.world().view = {0, 0, 2560, 1440, 320, 180};
        director = h.world().find<director::RuntimeDataManager>(h.g().RTDM_id);
        ASSERT_NE(director, nullptr);
    }
    test::HeadlessGame h;
    director::RuntimeDataManager* director = nullptr;
};

TEST_F(LaunchInArena, CreatesTheSelectedBodyAtTheReleasePoint) {
    h.g().selected = 1;
    h.input.press(0, 500, 500);
    h.run();
    h.input.release(0, 520, 500);
    h.run();
    // Code 1 goes with the second body list, as the codes count from 0 and the lists from 1.
    ASSERT_EQ(h.g().obj2List.size(), 1u);
    const auto* body = h.world().find<sim::Object02_CO>(h.g().obj2List[0]);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->x, 1040, 1);
    EXPECT_NEAR(body->y, 1000, 1);
    EXPECT_EQ(director->client_data[0], -1);
}

TEST_F(LaunchInArena, TheLatchClearsTenFramesAfterTheRelease) {
    h.input.press(0, 500, 500);
    h.run();
    h.input.release(0, 510, 500);
    h.run();
    EXPECT_EQ(h.g().ticker2, 1);
    EXPECT_EQ(director->alarm(1), 10); // the camera gestures restart it on the release
    // The alarm was set to 10 in the release frame, so after nine more frames the latch still
    // stands.
    h.run(9);
    EXPECT_EQ(h.g().ticker2, 1);
    h.input.press(0, 300, 300); // the early update still sees the latch
    // The early update comes before the alarm phase. The launch therefore skips this press, and
    // the alarm clears the latch later in the same frame, leaving x_0 at the old 1000.
    h.run();
    EXPECT_EQ(h.g().ticker2, 0);
    EXPECT_EQ(h.g().x_0, 1000);
    // Released after the latch: launched from the earlier drag's press point.
    h.input.release(0, 300, 300);
    h.run();
    ASSERT_EQ(h.g().obj1List.size(), 2u);
    EXPECT_EQ(h.g().x_0, 1000);
    EXPECT_EQ(h.g().x_2, 600);
    // Ten full frames let the second launch's alarm run before the next press, so that press is
    // sampled: 300 window pixels give 600.
    h.run(10);
    h.input.press(0, 300, 300);
    h.run();
    EXPECT_EQ(h.g().x_0, 600);
}

} // namespace
