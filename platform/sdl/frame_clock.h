#pragma once
// When the game's frames are due: a fixed rate in seconds of wall time,
// whatever the display's refresh. The loop asks once per iteration and runs
// at most one frame per answer, so a slow frame is caught up over the next
// iterations; a long stall (a debugger, a dragged window) is dropped rather
// than replayed at full speed.

namespace platform::sdl {

class FrameClock {
public:
    explicit FrameClock(double framesPerSecond, double maxLagSeconds = 0.25)
        : period_(1.0 / framesPerSecond), maxLag_(maxLagSeconds) {}

    // Whether a frame is due at `now` (seconds); if so it is counted as run.
    bool due(double now);
    // Seconds from `now` until the next frame is due (0 when one is due).
    double untilNext(double now) const;

    // No frame is due while paused; resuming starts the count afresh, so the
    // frames missed while paused are not made up.
    void pause() { paused_ = true; }
    void resume(double now);
    bool paused() const { return paused_; }

private:
    double period_;
    double maxLag_;
    double next_ = -1; // time the next frame is due; < 0 before the first
    bool paused_ = false;
};

} // namespace platform::sdl
