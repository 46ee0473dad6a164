/*
 * Counts the fingers that are down and keeps the time of the last touch, from which isEcho judges
 * mouse events.
 */
#include "platform/sdl/touch_echo.h"

namespace platform::sdl {

void TouchEcho::fingerDown(std::uint32_t timeMs) {
    ++fingersDown_;
    lastTouchMs_ = timeMs;
}

void TouchEcho::fingerMoved(std::uint32_t timeMs) { lastTouchMs_ = timeMs; }

void TouchEcho::fingerUp(std::uint32_t timeMs) {
    // After forgetFingers a late release finds zero; a count of -1 would hide the next finger.
    if (fingersDown_ > 0) --fingersDown_;
    lastTouchMs_ = timeMs;
}

bool TouchEcho::isEcho(std::uint32_t timeMs) const {
    if (fingersDown_ > 0) return true;
    // Unsigned difference: right across the tick counter's wrap.
    return lastTouchMs_ && timeMs - *lastTouchMs_ <= kAfterTouchMs;
}

} // namespace platform::sdl
