#pragma once
// The window's input source: the live pointers and keys (PointerMapper), merged
// with a script's events (--input) and written out in the script format
// (--record), so that a game played in the window replays without one.
// Within a frame the live events come first, then the script's.

#include "platform/input_script.h"
#include "platform/sdl/pointer_mapper.h"

#include <ostream>

namespace platform::sdl {

class WindowInput final : public InputSource {
public:
    // `record` (may be null) receives one line per event the game sees.
    WindowInput(PointerMapper& live, InputScript script, std::ostream* record)
        : live_(live), script_(std::move(script)), record_(record) {}

    InputFrame next(long frame) override;

private:
    void apply(long frame, const ScriptEvent& event);

    PointerMapper& live_;
    InputScript script_;
    std::ostream* record_;
    ScriptInput rules_; // the script format's meaning of each event
    InputFrame state_;
};

} // namespace platform::sdl
