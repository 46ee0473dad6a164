#pragma once
// The input seam: what the pointers and keys did during one frame. Backends
// produce one InputFrame per game frame; positions are window pixels and the
// game converts them through its view or overlay when it reads them.

#include "platform/system.h"
#include "platform/types.h"

#include <array>
#include <optional>
#include <vector>

namespace platform {

struct PointerState {
    bool pressed = false;  // went down in this frame
    bool held = false;     // down in this frame (from the press frame to the last before release)
    bool released = false; // came up in this frame
    // The secondary button of pointer 0 is the double tap: pressed in the frame
    // of the second tap, held while that tap is down.
    bool secondaryPressed = false;
    bool secondaryHeld = false;
    bool secondaryReleased = false;
    Vec2 window; // last known position, window pixels
};

// Key codes: the back key is 8; on-screen keys raise their own codes.
constexpr int kBackKey = 8;

struct KeyEvent {
    int code = 0;
    bool down = true; // false: key-up
};

struct InputFrame {
    std::array<PointerState, 2> pointers;
    std::vector<KeyEvent> keys;
    // Mouse-wheel notches turned during this frame (positive: away from the
    // player, zooming in; fractions from smooth wheels) and the cursor's last
    // position while turning, window pixels. Arenas zoom about that point.
    double wheel = 0;
    Vec2 wheelAt;
    // The display's size from this frame on, when it changed just before it
    // (a window resized, a phone turned); window pixels.
    std::optional<DisplaySize> resize;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // The input of game frame `frame` (counted from 1, the program's first).
    virtual InputFrame next(long frame) = 0;
};

} // namespace platform
