/*
 * Gathers one frame's input by passing every event through the script rules into one state,
 * recording each if a stream was given.
 */
#include "platform/sdl/window_input.h"

namespace platform::sdl {

void WindowInput::apply(long frame, const ScriptEvent& event) {
    rules_.apply(frame, event, state_);
    if (record_ != nullptr) *record_ << formatScriptEvent(frame, event) << '\n';
}

InputFrame WindowInput::next(long frame) {
    rules_.beginFrame(frame, state_);
    // size_ starts at the construction size, so an unchanged window yields no event.
    if (const DisplaySize now = display_.displaySize(); !(now == size_)) {
        size_ = now;
        apply(frame, {.action = ScriptEvent::Action::Resize, .size = now});
    }
    for (const ScriptEvent& event : live_.takeFrame()) apply(frame, event);
    auto [first, last] = script_.equal_range(frame);
    for (auto it = first; it != last; ++it)
        if (it->second.action != ScriptEvent::Action::Resize) apply(frame, it->second);
    // A game cut short keeps its finished frames.
    if (record_ != nullptr) record_->flush();
    return state_;
}

} // namespace platform::sdl
