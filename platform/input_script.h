#pragma once
// Scripted input, one event a line:  FRAME ACTION ARGS
//   press P X Y | move P X Y | release P X Y | doubletap X Y | key CODE
//   | doublepress X Y | wheel X Y NOTCHES | resize W H
// X Y are window pixels; frames count from 1; '#' starts a comment. An event
// at frame F is seen in frame F. doubletap is the second tap of a double tap:
// pointer 0 pressed with its secondary button in F, both released in F+1.
// doublepress is a second tap that stays down: pointer 0 and its secondary
// button pressed in F and held until `release 0`. key CODE is key-down in F
// and key-up in F+1. wheel turns the mouse wheel by NOTCHES at (X, Y) in F.
// resize: the display is W x H pixels from frame F on (the window's size
// changed before F); the pointer positions of F on are in its pixels.

#include "platform/input.h"

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct ScriptEvent {
    enum class Action { Press, Move, Release, DoubleTap, Key, DoublePress, Wheel, Resize };
    Action action = Action::Press;
    int pointer = 0;
    Vec2 at;
    int code = 0;
    double notches = 0; // Wheel
    DisplaySize size;   // Resize
};

// The largest display side a script may give, in pixels: past any screen, and
// small enough that a side's pixels always fit the drawing's arithmetic.
inline constexpr int kMaxDisplaySide = 16384;

using InputScript = std::multimap<long, ScriptEvent>;

struct ScriptError {
    std::string message; // names the file and line
};

// An hour of play recorded with a move every frame weighs a few megabytes.
inline constexpr std::size_t kMaxInputScriptBytes = 64u << 20;

// A position more than a million pixels from the window's corner is refused,
// with the line named, like any other bad value.
std::variant<InputScript, ScriptError> parseInputScript(const std::string& text, const std::string& sourceName);
// A regular file only (a folder, a FIFO or a device is refused).
std::variant<InputScript, ScriptError> loadInputScript(const std::filesystem::path& path);

// One line of the script format for an event at a frame (used to record).
std::string formatScriptEvent(long frame, const ScriptEvent& event);

// Turns a script into frames of pointer and key state.
class ScriptInput final : public InputSource {
public:
    explicit ScriptInput(InputScript script = {}) : script_(std::move(script)) {}
    InputFrame next(long frame) override;

    // Applies one event to `state` as the frame `frame` sees it; keeps the
    // follow-ups (releases and key-ups of the next frame) for later frames.
    void apply(long frame, const ScriptEvent& event, InputFrame& state);
    // Starts frame `frame` from the previous frame's state: clears the one-frame
    // flags and runs the follow-ups due now.
    void beginFrame(long frame, InputFrame& state);

private:
    InputScript script_;
    InputFrame state_;
    std::multimap<long, ScriptEvent> followUps_;
};

} // namespace platform
