// Fuzz target: an input script (--input, or a record). Any text parses or is
// refused without a fault; every event accepted lies within a pointer's
// reach (a resize within a display's sizes), writes back to a line that reads
// as the same event, and plays through the pointer model.

#include "platform/input_script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool sameEvent(const platform::ScriptEvent& a, const platform::ScriptEvent& b) {
    using A = platform::ScriptEvent::Action;
    if (a.action != b.action) return false;
    if (a.action == A::Key) return a.code == b.code;
    if (a.action == A::Resize) return a.size == b.size;
    const bool pointer = a.action == A::Press || a.action == A::Move || a.action == A::Release;
    return a.at == b.at && (!pointer || a.pointer == b.pointer) && (a.action != A::Wheel || a.notches == b.notches);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = platform::parseInputScript(text, "fuzz");
    if (std::holds_alternative<platform::ScriptError>(parsed)) {
        if (std::get<platform::ScriptError>(parsed).message.rfind("fuzz:", 0) != 0) std::abort(); // names the line
        return 0;
    }
    const platform::InputScript& script = std::get<platform::InputScript>(parsed);
    for (const auto& [frame, event] : script) {
        if (frame < 1 || !std::isfinite(event.at.x) || !std::isfinite(event.at.y) || std::abs(event.at.x) > 1e6 ||
            std::abs(event.at.y) > 1e6 || !std::isfinite(event.notches))
            std::abort();
        if (event.action == platform::ScriptEvent::Action::Resize &&
            (event.size.width < 1 || event.size.height < 1 || event.size.width > platform::kMaxDisplaySide ||
             event.size.height > platform::kMaxDisplaySide))
            std::abort();
        auto back = platform::parseInputScript(platform::formatScriptEvent(frame, event) + "\n", "line");
        if (!std::holds_alternative<platform::InputScript>(back)) std::abort();
        const platform::InputScript& one = std::get<platform::InputScript>(back);
        if (one.size() != 1 || one.begin()->first != frame || !sameEvent(one.begin()->second, event)) std::abort();
    }
    platform::ScriptInput input(script);
    for (auto it = script.begin(); it != script.end(); it = script.upper_bound(it->first)) {
        const platform::InputFrame frame = input.next(it->first);
        for (const platform::PointerState& p : frame.pointers)
            if (!std::isfinite(p.window.x) || !std::isfinite(p.window.y)) std::abort();
        if (frame.resize && (frame.resize->width < 1 || frame.resize->height < 1)) std::abort();
    }
    return 0;
}
