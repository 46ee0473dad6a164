// The window's input: desktop and touch events become the game's pointers,
// frame by frame, and a recorded game replays to the same frames.

#include "platform/headless/recording.h"
#include "platform/input_script.h"
#include "platform/sdl/pointer_mapper.h"
#include "platform/sdl/window_input.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

using platform::InputFrame;
using platform::Vec2;
using platform::sdl::Modifier;
using platform::sdl::PointerMapper;
using platform::sdl::WindowInput;

// The live input of a window, read one game frame at a time.
struct Window {
    // Events are fed in here directly. It is declared before `input` because members are built in
    // the order of declaration and `input` is constructed from it and from `display`.
    PointerMapper live;
    platform::headless::HeadlessSystem display;
    // An empty script and no record stream: the frames hold just what a test feeds to `live`.
    WindowInput input{live, display, {}, nullptr};
    long frame = 0;
    InputFrame next() { return input.next(++frame); }
};

// A tap shorter than a frame must not vanish. Both events wait before the first read, yet the
// press gets one frame and the release the next, each with its own position. The third read shows
// that the release lasts a single frame.
TEST(WindowPointers, APressAndReleaseBetweenTwoFramesTakeTwoFrames) {
    Window w;
    w.live.mouseDown(100, {10, 20}, false);
    w.live.mouseUp({12, 22}, false);
    const auto first = w.next().pointers[0];
    EXPECT_TRUE(first.pressed && first.held && !first.released);
    EXPECT_EQ(first.window, (Vec2{10, 20}));
    const auto second = w.next().pointers[0];
    EXPECT_TRUE(!second.pressed && !second.held && second.released);
    EXPECT_EQ(second.window, (Vec2{12, 22}));
    const auto third = w.next().pointers[0];
    EXPECT_FALSE(third.pressed || third.held || third.released);
}

// The gap runs from press to press, as `mouseDown` takes a time and `mouseUp` none. A double tap
// is still an ordinary press: `pressed` is set in all three cases and the secondary flags come on
// top, following the same press, hold and release.
TEST(WindowPointers, ASecondPressSoonAndNearIsADoubleTapHeldWhileDown) {
    struct Case {
        const char* what;
        std::uint32_t gapMs;
        Vec2 second;
        bool doubleTap;
    };
    // Each refused case fails in one respect: the late one is on the same spot, the far one only
    // 100 ms later. Both go one past the mapper's own limits and so follow a change of them. The
    // near case is fixed at 250 ms and about 5.8 pixels (5 across, 3 down), so limits below that
    // break it.
    const Case cases[] = {
        {"quick and near", 250, {105, 103}, true},
        {"too late", PointerMapper::kDoubleTapMs + 1, {100, 100}, false},
        {"too far", 100, {100 + PointerMapper::kDoubleTapDistance + 1, 100}, false},
    };
    for (const Case& c : cases) {
        // A new window per case, or the last tap of one case could pair with the first of the
        // next.
        Window w;
        w.live.mouseDown(1000, {100, 100}, false);
        w.live.mouseUp({100, 100}, false);
        // Two reads use up the first tap's press and release, so that the next read shows the
        // second press.
        w.next();
        w.next();
        w.live.mouseDown(1000 + c.gapMs, c.second, false);
        const auto down = w.next().pointers[0];
        EXPECT_TRUE(down.pressed) << c.what;
        EXPECT_EQ(down.secondaryPressed, c.doubleTap) << c.what;
        const auto held = w.next().pointers[0];
        EXPECT_TRUE(held.held && !held.secondaryPressed) << c.what;
        EXPECT_EQ(held.secondaryHeld, c.doubleTap) << c.what;
        w.live.mouseUp(c.second, false);
        const auto up = w.next().pointers[0];
        EXPECT_TRUE(up.released && !up.held && !up.secondaryHeld) << c.what;
        EXPECT_EQ(up.secondaryReleased, c.doubleTap) << c.what;
    }
}

// The second tap uses up the first, so the third has nothing to pair with. At 1000, 1100 and 1200
// ms on one spot, comparing each press merely with the one before would make the third a double
// tap too.
TEST(WindowPointers, ATripleClickIsADoubleTapAndThenATap) {
    Window w;
    bool secondary[3] = {};
    for (int i = 0; i < 3; ++i) {
        w.live.mouseDown(1000 + 100 * i, {50, 50}, false);
        w.live.mouseUp({50, 50}, false);
        // The press is in this frame; the read after it takes the release, leaving nothing queued
        // for the next round.
        secondary[i] = w.next().pointers[0].secondaryPressed;
        w.next();
    }
    EXPECT_FALSE(secondary[0]);
    EXPECT_TRUE(secondary[1]);
    EXPECT_FALSE(secondary[2]);
}

// Pointers go by order of arrival, not by finger id: 7 becomes pointer 0 and 9 pointer 1.
TEST(WindowPointers, TheFirstTwoFingersArePointersZeroAndOne) {
    Window w;
    w.live.fingerDown(7, 0, {10, 10});
    w.live.fingerDown(9, 5, {300, 300});
    w.live.fingerDown(11, 6, {500, 500}); // a third finger is not part of the game
    auto f = w.next();
    EXPECT_TRUE(f.pointers[0].pressed && f.pointers[1].pressed);
    EXPECT_EQ(f.pointers[1].window, (Vec2{300, 300}));
    // The ignored finger's move must not leak into a pointer: pointer 1 ends at 320, 310 and not
    // at 600, 600.
    w.live.fingerMove(11, {600, 600});
    w.live.fingerMove(9, {320, 310});
    w.live.fingerUp(7, {12, 12});
    f = w.next();
    EXPECT_TRUE(f.pointers[0].released);
    EXPECT_TRUE(f.pointers[1].held);
    EXPECT_EQ(f.pointers[1].window, (Vec2{320, 310}));
    // The freed slot takes the next finger; pointer 1 stays where it was.
    w.live.fingerDown(13, 2000, {40, 40});
    f = w.next();
    EXPECT_TRUE(f.pointers[0].pressed);
    EXPECT_EQ(f.pointers[0].window, (Vec2{40, 40}));
    // If finger 9 slid down into the freed slot, the game would see a jump or a new press in the
    // middle of its drag.
    EXPECT_TRUE(f.pointers[1].held && !f.pointers[1].pressed);
}

TEST(WindowPointers, ATouchTheSystemAlsoReportsAsAMouseCountsOnce) {
    Window w;
    // The system's own mouse copy of a touch, and a mouse made into a touch
    // (whose mouse events arrive after the touch's): each is one press.
    w.live.fingerDown(1, 0, {200, 100});
    // The last argument tells a mouse event the system marks as made from a touch. The second copy
    // comes unmarked, so it has to be dropped because a finger is down.
    w.live.mouseDown(0, {200, 100}, true);
    w.live.mouseDown(0, {200, 100}, false);
    auto f = w.next();
    EXPECT_TRUE(f.pointers[0].pressed);
    EXPECT_FALSE(f.pointers[1].pressed || f.pointers[1].held);
    w.live.fingerUp(1, {200, 100});
    w.live.mouseUp({200, 100}, true);
    w.live.mouseUp({200, 100}, false);
    f = w.next();
    EXPECT_TRUE(f.pointers[0].released);
    // One more frame, since a copy that was queued and not dropped would show up late, as a second
    // tap.
    f = w.next();
    EXPECT_FALSE(f.pointers[0].pressed || f.pointers[0].released || f.pointers[0].held);
}

TEST(WindowPointers, CtrlDragIsAPinchMirroredAboutWhereCtrlWentDown) {
    Window w;
    // The move must come before Ctrl, as the mouse's place at that moment becomes the centre of
    // the pinch.
    w.live.mouseMove({600, 400}, false);
    w.live.modifierDown(Modifier::Ctrl);
    w.live.mouseDown(0, {600, 400}, false);
    auto f = w.next();
    EXPECT_TRUE(f.pointers[0].pressed);
    // Both pointers on one spot would measure no pinch: pointer 1 waits.
    EXPECT_FALSE(f.pointers[1].held);
    w.live.mouseMove({650, 420}, false);
    f = w.next();
    EXPECT_TRUE(f.pointers[1].pressed);
    // The mirrored point is twice the centre less the mouse: 1200 - 650 = 550 and 800 - 420 = 380.
    EXPECT_EQ(f.pointers[1].window, (Vec2{550, 380}));
    w.live.mouseMove({700, 400}, false);
    f = w.next();
    EXPECT_EQ(f.pointers[1].window, (Vec2{500, 400}));
    w.live.mouseUp({700, 400}, false);
    f = w.next();
    EXPECT_TRUE(f.pointers[0].released && f.pointers[1].released);
}

TEST(WindowPointers, ShiftDragIsATwoFingerPan) {
    Window w;
    w.live.modifierDown(Modifier::Shift);
    w.live.mouseDown(0, {300, 300}, false);
    auto f = w.next();
    // Unlike the pinch, pointer 1 is down at once: the offset already keeps the two apart. It
    // stays the same during the drag, so the distance between them does not change and no pinch is
    // measured.
    EXPECT_TRUE(f.pointers[0].pressed && f.pointers[1].pressed);
    EXPECT_EQ(f.pointers[1].window, (Vec2{300, 300} + PointerMapper::kPanOffset));
    w.live.mouseMove({350, 320}, false);
    f = w.next();
    EXPECT_EQ(f.pointers[1].window, (Vec2{350, 320} + PointerMapper::kPanOffset));
    // Letting go of Shift lifts the second finger; the first stays down.
    w.live.modifierUp(Modifier::Shift);
    f = w.next();
    EXPECT_TRUE(f.pointers[1].released && f.pointers[0].held);
}

// Every press of the key needs a down and an up in separate frames. The second press therefore
// waits, and the next frame carries the first one's up followed by the second one's down.
TEST(WindowPointers, TheBackKeyIsDownInOneFrameAndUpInTheNext) {
    Window w;
    w.live.backKey();
    w.live.backKey(); // a second press before the frame waits for the next
    auto f = w.next();
    ASSERT_EQ(f.keys.size(), 1u);
    EXPECT_TRUE(f.keys[0].down);
    EXPECT_EQ(f.keys[0].code, platform::kBackKey);
    f = w.next();
    ASSERT_EQ(f.keys.size(), 2u);
    EXPECT_FALSE(f.keys[0].down);
    EXPECT_TRUE(f.keys[1].down);
}

TEST(WindowPointers, LosingTheFocusLiftsWhatIsDown) {
    Window w;
    w.live.modifierDown(Modifier::Shift);
    w.live.mouseDown(0, {300, 300}, false);
    w.next();
    w.live.releaseAll();
    auto f = w.next();
    EXPECT_TRUE(f.pointers[0].released && f.pointers[1].released);
    // The mouse's late release finds nothing held, and Shift is forgotten.
    w.live.mouseUp({300, 300}, false);
    w.live.mouseDown(5000, {300, 300}, false);
    f = w.next();
    EXPECT_TRUE(f.pointers[0].pressed);
    // Were Shift still in force, this press would bring a second finger down with it.
    EXPECT_FALSE(f.pointers[1].pressed);
}

TEST(WindowPointers, WheelNotchesOfAFrameAddUp) {
    Window w;
    w.live.wheel({100, 200}, 1);
    w.live.wheel({110, 200}, 0.5);
    auto f = w.next();
    // The turns are summed, 1 + 0.5, while the position is that of the last event. Reading the
    // frame clears the sum.
    EXPECT_DOUBLE_EQ(f.wheel, 1.5);
    EXPECT_EQ(f.wheelAt, (Vec2{110, 200}));
    EXPECT_EQ(w.next().wheel, 0);
}

// Whatever is played, the record read back as a script gives the same frames.
TEST(WindowRecord, ARecordedGameReplaysFrameForFrame) {
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 random(12);
    auto real = [&random](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    std::ostringstream record;
    PointerMapper live;
    // Scripted events are merged with the live ones and recorded too.
    // A resize line of the script is not the window's: the window's own
    // changes of size are what the record keeps.
    const auto script = platform::parseInputScript("5 key 8\n9 doubletap 1.25 2.5\n30 resize 640 480\n", "script");
    platform::headless::HeadlessSystem display({1280, 720});
    WindowInput window(live, display, std::get<platform::InputScript>(script), &record);
    std::vector<InputFrame> played;
    std::uint32_t clock = 0;
    for (long frame = 1; frame <= 400; ++frame) {
        // None to three events a frame, with no regard to what is down: releases without a press
        // and repeated presses are part of the test.
        for (int e = random() % 4; e > 0; --e) {
            const Vec2 at{real(-20, 1300), real(-20, 740)}; // fractions of a pixel, as a touch gives
            // Time never runs back and grows by 0 to 199 ms an event, so that presses can fall
            // close enough together for double taps.
            clock += random() % 200;
            switch (random() % 11) {
            case 0: live.mouseDown(clock, at, false); break;
            case 1: live.mouseUp(at, false); break;
            case 2: live.mouseMove(at, false); break;
            // Three finger ids for two pointers, so a third finger can turn up here too.
            case 3: live.fingerDown(random() % 3, clock, at); break;
            case 4: live.fingerUp(random() % 3, at); break;
            case 5: live.fingerMove(random() % 3, at); break;
            case 6: (random() % 2 ? live.modifierDown(Modifier::Ctrl) : live.modifierUp(Modifier::Ctrl)); break;
            case 7: (random() % 2 ? live.modifierDown(Modifier::Shift) : live.modifierUp(Modifier::Shift)); break;
            case 8: live.backKey(); break;
            case 9: live.wheel(at, real(-3, 3)); break;
            case 10: live.releaseAll(); break;
            }
        }
        if (frame % 97 == 0) display.setDisplaySize({1000 + static_cast<int>(frame), 720}); // the window resized
        // Back to the 1097 of frame 97: a record that left out sizes it had already written would
        // lose this change.
        if (frame == 200) display.setDisplaySize({1000 + 97, 720}); // and back to a size it had
        played.push_back(window.next(frame));
    }
    auto parsed = platform::parseInputScript(record.str(), "record");
    // The message is built only when the assertion fails, which is when the variant does hold a
    // `ScriptError`.
    ASSERT_TRUE(std::holds_alternative<platform::InputScript>(parsed))
        << std::get<platform::ScriptError>(parsed).message;
    platform::ScriptInput replay(std::get<platform::InputScript>(std::move(parsed)));
    for (long frame = 1; frame <= 400; ++frame) {
        const InputFrame again = replay.next(frame);
        const InputFrame& was = played[frame - 1];
        for (int p = 0; p < 2; ++p) {
            const auto& a = was.pointers[p];
            const auto& b = again.pointers[p];
            // Compared exactly, without a tolerance: the record's text must keep every digit that
            // matters of a fractional position.
            ASSERT_EQ(a.window, b.window) << "frame " << frame << " pointer " << p;
            ASSERT_EQ(std::tie(a.pressed, a.held, a.released, a.secondaryPressed, a.secondaryHeld, a.secondaryReleased),
                      std::tie(b.pressed, b.held, b.released, b.secondaryPressed, b.secondaryHeld, b.secondaryReleased))
                << "frame " << frame << " pointer " << p;
        }
        ASSERT_EQ(was.keys.size(), again.keys.size()) << "frame " << frame;
        ASSERT_EQ(was.wheel, again.wheel) << "frame " << frame;
        ASSERT_EQ(was.resize.has_value(), again.resize.has_value()) << "frame " << frame;
        if (was.resize) {
            ASSERT_EQ(*was.resize, *again.resize) << "frame " << frame;
        }
        // Comparing the two runs would not notice a change missing from both. This ties changes to
        // frames 97, 194, 200, 291 and 388, and so also proves that the script's resize at frame
        // 30 had no effect.
        ASSERT_EQ(was.resize.has_value(), frame % 97 == 0 || frame == 200) << "frame " << frame;
    }
}

} // namespace
