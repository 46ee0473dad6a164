// The window's frame clock: a fixed 30 frames per second of wall time.

#include "platform/sdl/frame_clock.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::FrameClock;

// Frames run when the loop asks every millisecond from `from` to `to`.
int framesBetween(FrameClock& clock, double from, double to) {
    int frames = 0;
    for (double t = from; t < to; t += 0.001) frames += clock.due(t) ? 1 : 0;
    return frames;
}

TEST(FrameClock, RunsThirtyFramesASecondHoweverOftenItIsAsked) {
    FrameClock clock(30);
    EXPECT_EQ(framesBetween(clock, 0, 10), 300);
}

TEST(FrameClock, AShortDelayIsCaughtUpAndALongStallDropped) {
    FrameClock clock(30);
    framesBetween(clock, 0, 1);
    // 0.2 s late: the missed frames run one per question until in step.
    int caughtUp = 0;
    while (clock.due(1.2)) ++caughtUp;
    EXPECT_EQ(caughtUp, 6);
    // 5 s of nothing: no burst of 150 frames.
    int afterStall = 0;
    while (clock.due(6.2)) ++afterStall;
    EXPECT_EQ(afterStall, 1);
}

TEST(FrameClock, NoFramesWhilePausedAndNoneMadeUpAfter) {
    FrameClock clock(30);
    framesBetween(clock, 0, 1);
    clock.pause();
    EXPECT_EQ(framesBetween(clock, 1, 3), 0);
    clock.resume(3);
    EXPECT_EQ(framesBetween(clock, 3, 4), 30);
}

} // namespace
