/*
 * Moves a due time forward by one period per frame run, so lateness carries over until it is
 * caught up or exceeds the limit.
 */
#include "platform/sdl/frame_clock.h"

namespace platform::sdl {

bool FrameClock::due(double now) {
    if (paused_) return false;
    if (next_ < 0) next_ = now;
    if (now < next_) return false;
    next_ += period_;
    // With the default limit, a debt of 0.4 s is forgotten.
    if (now - next_ > maxLag_) next_ = now + period_;
    return true;
}

double FrameClock::untilNext(double now) const {
    if (paused_) return period_;
    if (next_ < 0 || now >= next_) return 0;
    return next_ - now;
}

void FrameClock::resume(double now) {
    if (!paused_) return;
    paused_ = false;
    next_ = now;
}

} // namespace platform::sdl
