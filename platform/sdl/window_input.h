#pragma once
// The window's input source: the live pointers and keys (PointerMapper), merged
// with a script's events (--input) and written out in the script format
// (--record), so that a game played in the window replays without one.
// Within a frame the live events come first, then the script's. A change of
// the window's size is an event of its own (`resize`), seen and recorded at
// the frame before which it happened; the script's own resize lines are left
// out, as the window's size is the window's.

#include "platform/input_script.h"
#include "platform/sdl/pointer_mapper.h"

#include <ostream>

namespace platform::sdl {

class WindowInput final : public InputSource {
public:
    // `record` (may be null) receives one line per event the game sees.
    // `display` reports the window's size as it is now.
    WindowInput(PointerMapper& live, const System& display, InputScript script, std::ostream* record)
        : live_(live), display_(display), script_(std::move(script)), record_(record),
          size_(display.displaySize()) {}

    InputFrame next(long frame) override;

private:
    void apply(long frame, const ScriptEvent& event);

    PointerMapper& live_;
    const System& display_;
    InputScript script_;
    std::ostream* record_;
    ScriptInput rules_; // the script format's meaning of each event
    InputFrame state_;
    DisplaySize size_; // the window's size as the game last saw it
};

} // namespace platform::sdl
