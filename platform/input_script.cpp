/*
 * Turns script text into input events keyed by frame and plays them back as one input state per
 * frame. Parsing checks each line before its event enters the multimap, so playback can index
 * pointers and add to frame numbers without checks of its own. For each frame, next() first lets
 * beginFrame() clear the one-frame flags and run the follow-ups left by the frame before, then
 * applies the frame's own events. The pointer state and the follow-ups carry over between calls,
 * so frames have to be asked for one after another, in rising order.
 */
#include "platform/input_script.h"

#include "platform/file_read.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace platform {
namespace {

std::string lineError(const std::string& source, int line, const std::string& what, const std::string& text) {
    return source + ":" + std::to_string(line) + ": " + what + ": \"" + text + "\"";
}

// The index is tested only once all three reads have succeeded. apply() indexes the two-pointer
// array with it unchecked, so this test keeps that access in range.
bool readPointer(std::istringstream& in, ScriptEvent& event) {
    return static_cast<bool>(in >> event.pointer >> event.at.x >> event.at.y) &&
           (event.pointer == 0 || event.pointer == 1);
}

// A pointer may leave the window while it drags (the mouse is followed
// outside it), but never by more than any screen is wide: a coordinate
// beyond this is no pointer's, and would carry the view and the bodies
// placed from it past what the physics engine's float can hold.
constexpr double kFarthestPointer = 1e6; // window pixels from the corner

// Written as "within" rather than "beyond" so that a NaN, which fails every comparison, is refused
// too.
bool withinReach(Vec2 at) { return std::abs(at.x) <= kFarthestPointer && std::abs(at.y) <= kFarthestPointer; }

bool hasPosition(ScriptEvent::Action action) {
    return action != ScriptEvent::Action::Key && action != ScriptEvent::Action::Resize;
}

bool readSize(std::istringstream& in, ScriptEvent& event) {
    return static_cast<bool>(in >> event.size.width >> event.size.height) && event.size.width >= 1 &&
           event.size.height >= 1 && event.size.width <= kMaxDisplaySide && event.size.height <= kMaxDisplaySide;
}

// The shortest text that reads back as exactly the same double, so a recorded
// game replays to the same state whatever positions the pointers had.
std::string number(double value) {
    // The longest shortest-form double takes 24 characters, so 32 always suffice. to_chars writes
    // no terminating NUL, which is why the string's length comes from result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

// Stops at the first bad line and returns only its error, never a partial script. Lines need not
// be in frame order, since the multimap sorts them.
std::variant<InputScript, ScriptError> parseInputScript(const std::string& text, const std::string& source) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. "12 key 8 # back"
        // becomes "12 key 8 ", while errors still quote the raw line.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream in(line);
        long frame = 0;
        std::string action;
        if (!(in >> frame)) {
            std::string rest;
            // The failed read leaves `in` unusable, so a fresh stream looks for any word: one
            // means the line is not blank. A frame number too big for a long also ends here.
            if (std::istringstream(line) >> rest) return ScriptError{lineError(source, number, "expected a frame number", raw)};
            continue; // blank or comment
        }
        if (frame < 1) return ScriptError{lineError(source, number, "frames count from 1", raw)};
        // A tap or a key also acts in the frame after its own.
        if (frame == std::numeric_limits<long>::max())
            return ScriptError{lineError(source, number, "frame number too large", raw)};
        if (!(in >> action)) return ScriptError{lineError(source, number, "missing action", raw)};
        ScriptEvent event;
        bool ok = false;
        if (action == "press" || action == "move" || action == "release") {
            event.action = action == "press"  ? ScriptEvent::Action::Press
                           : action == "move" ? ScriptEvent::Action::Move
                                              : ScriptEvent::Action::Release;
            ok = readPointer(in, event);
        } else if (action == "doubletap" || action == "doublepress") {
            event.action = action == "doubletap" ? ScriptEvent::Action::DoubleTap : ScriptEvent::Action::DoublePress;
            ok = static_cast<bool>(in >> event.at.x >> event.at.y);
        } else if (action == "wheel") {
            event.action = ScriptEvent::Action::Wheel;
            ok = static_cast<bool>(in >> event.at.x >> event.at.y >> event.notches);
        } else if (action == "resize") {
            event.action = ScriptEvent::Action::Resize;
            ok = readSize(in, event);
        } else if (action == "key") {
            event.action = ScriptEvent::Action::Key;
            ok = static_cast<bool>(in >> event.code);
        } else {
            return ScriptError{lineError(source, number, "unknown action '" + action + "'", raw)};
        }
        std::string extra;
        // Anything left over is an error: "5 key 8.5" reads the code 8, then finds ".5" as an
        // extra word.
        if (!ok || (in >> extra)) return ScriptError{lineError(source, number, "bad arguments for " + action, raw)};
        if (hasPosition(event.action) && !withinReach(event.at))
            return ScriptError{lineError(source, number,
                                         "position too far to be a pointer's (more than 1000000 pixels from the "
                                         "window's corner)",
                                         raw)};
        // The reach test covers positions only, so the notches are checked separately; other
        // actions keep the default 0 and pass.
        if (!std::isfinite(event.notches))
            return ScriptError{lineError(source, number, "bad arguments for " + action, raw)};
        // Events with the same frame keep the order of their lines, and next() applies them in
        // that order.
        script.emplace(frame, event);
    }
    return script;
}

std::variant<InputScript, ScriptError> loadInputScript(const std::filesystem::path& path) {
    const FileRead file = readRegularFile(path, kMaxInputScriptBytes);
    switch (file.status) {
    case FileRead::Status::Missing: return ScriptError{"cannot read input script " + path.string() + ": no such file"};
    case FileRead::Status::Unreadable: return ScriptError{"cannot read input script " + path.string() + ": " + file.why};
    case FileRead::Status::Ok: break;
    }
    // The path serves as the source name, so errors in the text begin with path:line.
    return parseInputScript(file.content, path.string());
}

// The inverse of parseInputScript for one event: a press of pointer 0 at (10, 20.5) in frame 12
// gives "12 press 0 10 20.5". No line break is added; the caller has to separate the lines.
std::string formatScriptEvent(long frame, const ScriptEvent& e) {
    const std::string at = number(e.at.x) + ' ' + number(e.at.y);
    const std::string p = std::to_string(e.pointer) + ' ';
    std::string line = std::to_string(frame) + ' ';
    switch (e.action) {
    case ScriptEvent::Action::Press: return line + "press " + p + at;
    case ScriptEvent::Action::Move: return line + "move " + p + at;
    case ScriptEvent::Action::Release: return line + "release " + p + at;
    case ScriptEvent::Action::DoubleTap: return line + "doubletap " + at;
    case ScriptEvent::Action::Key: return line + "key " + std::to_string(e.code);
    case ScriptEvent::Action::DoublePress: return line + "doublepress " + at;
    case ScriptEvent::Action::Wheel: return line + "wheel " + at + ' ' + number(e.notches);
    case ScriptEvent::Action::Resize:
        return line + "resize " + std::to_string(e.size.width) + ' ' + std::to_string(e.size.height);
    }
    return line;
}

// Held buttons and the last positions are deliberately not reset: they last until an event or a
// follow-up changes them.
void ScriptInput::beginFrame(long frame, InputFrame& state) {
    state.keys.clear();
    state.wheel = 0;
    state.resize.reset();
    for (PointerState& p : state.pointers) {
        p.pressed = false;
        p.released = false;
        p.secondaryPressed = false;
        p.secondaryReleased = false;
    }
    // Follow-ups are looked up by the exact frame number, so a frame that is passed over never
    // runs its own.
    auto [first, last] = followUps_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        const ScriptEvent& e = it->second;
        if (e.action == ScriptEvent::Action::Key) {
            state.keys.push_back({e.code, false});
        } else { // the end of a double tap
            PointerState& p = state.pointers[0];
            // Taken from `held` so that a pointer already lifted by a release in the tap's own
            // frame is not reported as released a second time.
            p.released = p.held;
            p.held = false;
            p.secondaryReleased = p.secondaryHeld;
            p.secondaryHeld = false;
        }
    }
    // Erased only after the loop, whose iterators point into this map.
    followUps_.erase(followUps_.begin(), followUps_.upper_bound(frame));
}

void ScriptInput::apply(long frame, const ScriptEvent& e, InputFrame& state) {
    using A = ScriptEvent::Action;
    switch (e.action) {
    case A::Press: {
        PointerState& p = state.pointers[e.pointer];
        p.window = e.at;
        p.pressed = true;
        p.held = true;
        break;
    }
    case A::Move: state.pointers[e.pointer].window = e.at; break;
    case A::Release: {
        PointerState& p = state.pointers[e.pointer];
        p.window = e.at;
        // `pressed` is left alone, so a press and a release in one frame give both flags with
        // `held` false.
        p.released = true;
        p.held = false;
        // Lifting the finger also ends a double tap that stayed down.
        p.secondaryReleased = p.secondaryReleased || p.secondaryHeld;
        p.secondaryHeld = false;
        break;
    }
    case A::DoubleTap:
    case A::DoublePress: {
        PointerState& p = state.pointers[0];
        p.window = e.at;
        p.pressed = true;
        p.held = true;
        p.secondaryPressed = true;
        p.secondaryHeld = true;
        // Only the tap schedules its own end; a double press waits for a Release event. The parser
        // refuses the largest long, so frame + 1 cannot overflow for a parsed script.
        if (e.action == A::DoubleTap) followUps_.emplace(frame + 1, e);
        break;
    }
    case A::Wheel:
        // Turns within a frame add up, 1 and 0.5 giving 1.5, while the position is that of the
        // last one.
        state.wheel += e.notches;
        state.wheelAt = e.at;
        break;
    case A::Resize: state.resize = e.size; break;
    case A::Key:
        state.keys.push_back({e.code, true});
        // The key-up is queued by beginFrame() ahead of the next frame's events, so the same key
        // in frames 5 and 6 gives up, then down, in frame 6.
        followUps_.emplace(frame + 1, e);
        break;
    }
}

// beginFrame() has to come first: run after the events, it would clear the flags they had just
// set. The caller gets a copy, and state_ stays as the starting point for the next frame.
InputFrame ScriptInput::next(long frame) {
    beginFrame(frame, state_);
    auto [first, last] = script_.equal_range(frame);
    for (auto it = first; it != last; ++it) apply(frame, it->second, state_);
    return state_;
}

} // namespace platform
