#pragma once
// A browser reports a touch twice: as the finger, and as the mouse events it
// makes up for pages that know no touch. SDL cannot tell those from a real
// mouse (in a browser they carry no touch mark), so they are recognised by
// time: while a finger is down, and for a short while after the last one
// came up, mouse buttons and motion are the touch's echo and are dropped.
// Desktop SDL marks such events itself; this is for the browser build.

#include <cstdint>
#include <optional>

namespace platform::sdl {

class TouchEcho {
public:
    // Browsers send the made-up events right after the touch ends, or after
    // their double-tap wait (about 300 ms) at most.
    static constexpr std::uint32_t kAfterTouchMs = 800;

    void fingerDown(std::uint32_t timeMs);
    void fingerMoved(std::uint32_t timeMs);
    void fingerUp(std::uint32_t timeMs);
    // The window lost the focus: the fingers' releases may never come.
    void forgetFingers() { fingersDown_ = 0; }

    // Whether a mouse event at `timeMs` is the echo of a touch.
    bool isEcho(std::uint32_t timeMs) const;

private:
    int fingersDown_ = 0;
    std::optional<std::uint32_t> lastTouchMs_;
};

} // namespace platform::sdl
