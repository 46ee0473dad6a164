/*
 * Turns mouse, finger and modifier-key input into script events for two pointers and hands them
 * out a frame at a time. The input handlers track who owns each pointer and where it last was,
 * then queue() merges or appends the event. Fingers take whichever pointer is free; the mouse
 * holds pointer 0 and, with Ctrl or Shift down, also drives pointer 1 as a second finger.
 * takeFrame() then drains the queue in order, spreading quick presses and releases over several
 * frames.
 */
#include "platform/sdl/pointer_mapper.h"

#include <cmath>

namespace platform::sdl {
namespace {

using Action = ScriptEvent::Action;

double distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

void PointerMapper::queue(const ScriptEvent& event) {
    // Many motion events arrive per frame; only the last position matters.
    if (!pending_.empty()) {
        // Only the newest entry is merged into, so a move never slips past a press or release
        // queued after it. Wheel steps add up: 1 then 2 become one event of 3.
        ScriptEvent& last = pending_.back();
        if (event.action == Action::Move && last.action == Action::Move && last.pointer == event.pointer) {
            last.at = event.at;
            return;
        }
        if (event.action == Action::Wheel && last.action == Action::Wheel) {
            last.at = event.at;
            last.notches += event.notches;
            return;
        }
    }
    pending_.push_back(event);
}

void PointerMapper::press(int pointer, std::uint32_t timeMs, Vec2 at) {
    at_[pointer] = at;
    if (pointer != 0) {
        queue({.action = Action::Press, .pointer = pointer, .at = at});
        return;
    }
    const bool second = lastPressMs_ && timeMs - *lastPressMs_ <= kDoubleTapMs &&
                        distance(at, lastPressAt_) <= kDoubleTapDistance;
    if (second) {
        // A third press starts afresh: a triple click is a double tap and a tap.
        lastPressMs_.reset();
        queue({.action = Action::DoublePress, .at = at});
    } else {
        lastPressMs_ = timeMs;
        lastPressAt_ = at;
        queue({.action = Action::Press, .pointer = 0, .at = at});
    }
}

// The event carries the last position stored in at_, so callers that know a newer one call move()
// first.
void PointerMapper::release(int pointer) {
    owner_[pointer] = Owner::None;
    queue({.action = Action::Release, .pointer = pointer, .at = at_[pointer]});
}

void PointerMapper::move(int pointer, Vec2 at) {
    if (at == at_[pointer]) return;
    at_[pointer] = at;
    queue({.action = Action::Move, .pointer = pointer, .at = at});
}

// ---- mouse ----

void PointerMapper::mouseDown(std::uint32_t timeMs, Vec2 at, bool fromTouch) {
    if (fromTouch) return;
    mouse_ = at;
    if (owner_[0] != Owner::None) return; // a finger holds pointer 0
    owner_[0] = Owner::Mouse;
    press(0, timeMs, at);
    updateGesture();
}

void PointerMapper::mouseUp(Vec2 at, bool fromTouch) {
    if (fromTouch) return;
    mouse_ = at;
    if (owner_[0] != Owner::Mouse) return;
    move(0, at);
    // The second pointer lifts before the mouse's own, at its final place.
    if (owner_[1] == Owner::MouseGesture) {
        move(1, gesturePoint());
        release(1);
        gesture_ = Gesture::None;
    }
    release(0);
}

void PointerMapper::mouseMove(Vec2 at, bool fromTouch) {
    if (fromTouch) return;
    mouse_ = at;
    if (owner_[0] != Owner::Mouse) {
        // Hovering: the game sees where the mouse is, for the wheel and for
        // what it draws under the cursor.
        if (owner_[0] == Owner::None) move(0, at);
        return;
    }
    move(0, at);
    updateGesture();
}

void PointerMapper::wheel(Vec2 at, double notches) {
    // A NaN or infinity would spoil the sum that queue() builds from merged wheel events.
    if (notches == 0 || !std::isfinite(notches)) return;
    queue({.action = Action::Wheel, .at = at, .notches = notches});
}

// ---- touch ----

int PointerMapper::fingerSlot(std::int64_t finger) const {
    for (int p = 0; p < 2; ++p)
        if (owner_[p] == Owner::Finger && finger_[p] == finger) return p;
    return -1;
}

void PointerMapper::fingerDown(std::int64_t finger, std::uint32_t timeMs, Vec2 at) {
    if (fingerSlot(finger) >= 0) return;
    for (int p = 0; p < 2; ++p) {
        // The lowest free pointer is taken: if the finger on pointer 0 lifts while another holds
        // pointer 1, the next finger gets pointer 0.
        if (owner_[p] != Owner::None) continue;
        owner_[p] = Owner::Finger;
        finger_[p] = finger;
        press(p, timeMs, at);
        return;
    }
    // A third finger is not part of the game.
}

void PointerMapper::fingerMove(std::int64_t finger, Vec2 at) {
    const int p = fingerSlot(finger);
    if (p >= 0) move(p, at);
}

void PointerMapper::fingerUp(std::int64_t finger, Vec2 at) {
    const int p = fingerSlot(finger);
    if (p < 0) return;
    move(p, at);
    release(p);
}

// ---- keys ----

void PointerMapper::modifierDown(Modifier modifier) {
    if (modifier == Modifier::Ctrl) {
        // A repeated key-down must not move the anchor in the middle of a pinch.
        if (ctrl_) return;
        ctrl_ = true;
        ctrlAnchor_ = mouse_;
    } else {
        shift_ = true;
    }
    updateGesture();
}

void PointerMapper::modifierUp(Modifier modifier) {
    (modifier == Modifier::Ctrl ? ctrl_ : shift_) = false;
    updateGesture();
}

void PointerMapper::backKey() { queue({.action = Action::Key, .code = kBackKey}); }

void PointerMapper::releaseAll() {
    for (int p = 0; p < 2; ++p)
        if (owner_[p] != Owner::None) release(p);
    gesture_ = Gesture::None;
    ctrl_ = false;
    shift_ = false;
}

// ---- the mouse's second pointer ----

Vec2 PointerMapper::gesturePoint() const {
    // The mouse mirrored through the place where Ctrl went down: anchor (100, 100) and mouse (130,
    // 100) give (70, 100), so the pointers are 60 apart, twice the mouse's distance from the
    // anchor.
    if (gesture_ == Gesture::Pinch) return ctrlAnchor_ * 2 - mouse_;
    return mouse_ + kPanOffset;
}

void PointerMapper::updateGesture() {
    const bool mouseHeld = owner_[0] == Owner::Mouse;
    if (gesture_ != Gesture::None) {
        // A running gesture depends on its own key alone, so pressing Shift during a pinch changes
        // nothing.
        const bool keep = mouseHeld && (gesture_ == Gesture::Pinch ? ctrl_ : shift_);
        if (keep) {
            move(1, gesturePoint());
            return;
        }
        // gesturePoint() reads gesture_, so it is cleared last. Control then falls through:
        // letting go of Ctrl with Shift still held turns a pinch into a pan at once.
        move(1, gesturePoint());
        release(1);
        gesture_ = Gesture::None;
    }
    if (!mouseHeld || owner_[1] != Owner::None) return;
    if (ctrl_ && distance(mouse_, ctrlAnchor_) * 2 >= kPinchMinDistance) {
        gesture_ = Gesture::Pinch;
    } else if (shift_) {
        gesture_ = Gesture::Pan;
    } else {
        return;
    }
    owner_[1] = Owner::MouseGesture;
    // The time is unused, as press() looks for double taps on pointer 0 alone.
    press(1, 0, gesturePoint());
}

// ---- frames ----

std::vector<ScriptEvent> PointerMapper::takeFrame() {
    std::vector<ScriptEvent> frame;
    std::array<bool, 2> changed{false, false}; // pressed or released in this frame
    std::vector<int> keys;
    while (!pending_.empty()) {
        const ScriptEvent& e = pending_.front();
        bool fits = true;
        switch (e.action) {
        case Action::Press:
        case Action::Release:
        case Action::DoubleTap:
        case Action::DoublePress:
            // A click queued as press and release within one frame comes out as a press now and a
            // release in the next frame.
            fits = !changed[e.pointer];
            changed[e.pointer] = true;
            break;
        case Action::Move:
            // The frame of a press shows where it went down (a quick flick
            // keeps its length); the moves after it belong to the next frame.
            fits = !changed[e.pointer];
            break;
        case Action::Key:
            for (int code : keys) fits = fits && code != e.code;
            keys.push_back(e.code);
            break;
        case Action::Wheel:
        case Action::Resize: break;
        }
        // The first event that does not fit ends the frame for both pointers, which keeps the
        // queue's order. The first event of a frame fits, so a waiting queue always shrinks.
        if (!fits) break;
        frame.push_back(e);
        pending_.pop_front();
    }
    return frame;
}

} // namespace platform::sdl
