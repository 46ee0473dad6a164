#pragma once
// Turns the desktop's and the touch screen's events into the game's pointer
// model, as script events queued for the coming frames:
//  - the first two fingers are pointers 0 and 1;
//  - the left mouse button is pointer 0; a second press of pointer 0 soon
//    after and near the first is a double tap (its secondary button, held
//    while that press is down);
//  - with Ctrl held, pointer 1 mirrors the mouse about where the mouse was
//    when Ctrl went down (a pinch); with Shift, pointer 1 moves with the mouse
//    at a fixed offset (a two-finger pan);
//  - the back key (Escape, Backspace) is key code 8, down in one frame and up
//    in the next, as a phone's back button arrives.
// Events between two game frames are kept in order and handed out frame by
// frame: a press and a release that both happen before the next frame still
// give "pressed" in one frame and "released" in the next.
// Nothing here knows SDL; the event pump translates into these calls.

#include "platform/input_script.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace platform::sdl {

enum class Modifier { Ctrl, Shift };

class PointerMapper {
public:
    // A second press within this time and distance (window units) of the
    // first is a double tap.
    static constexpr std::uint32_t kDoubleTapMs = 400;
    static constexpr double kDoubleTapDistance = 32;
    // The pinch's second pointer goes down only once the mouse is this far
    // from the mirror point: two pointers on one spot measure no distance, and
    // the pinch would then keep its last speed instead of following the hand.
    static constexpr double kPinchMinDistance = 4;
    // Where the pan's second pointer sits relative to the mouse.
    static constexpr Vec2 kPanOffset{100, 0};

    // Mouse events the system made up from a touch (`fromTouch`) are dropped:
    // the touch itself is counted.
    void mouseDown(std::uint32_t timeMs, Vec2 at, bool fromTouch);
    void mouseUp(Vec2 at, bool fromTouch);
    void mouseMove(Vec2 at, bool fromTouch);
    void wheel(Vec2 at, double notches);

    void fingerDown(std::int64_t finger, std::uint32_t timeMs, Vec2 at);
    void fingerMove(std::int64_t finger, Vec2 at);
    void fingerUp(std::int64_t finger, Vec2 at);

    void modifierDown(Modifier modifier);
    void modifierUp(Modifier modifier);
    void backKey();

    // The window lost the focus: whatever is down comes up (no release event
    // would arrive for it) and the modifiers are forgotten.
    void releaseAll();

    // The events of the next game frame, in the order they happened. After a
    // press or release of a pointer, its next event (a move, a release) waits
    // for the next frame, and so does everything after that.
    std::vector<ScriptEvent> takeFrame();

    bool idle() const { return pending_.empty(); }

private:
    enum class Owner : std::uint8_t { None, Mouse, Finger, MouseGesture };
    enum class Gesture : std::uint8_t { None, Pinch, Pan };

    void queue(const ScriptEvent& event);
    void press(int pointer, std::uint32_t timeMs, Vec2 at);
    void release(int pointer);
    void move(int pointer, Vec2 at);
    int fingerSlot(std::int64_t finger) const;
    // Presses, moves or releases the mouse's second pointer as the button,
    // the modifiers and the mouse position now ask.
    void updateGesture();
    Vec2 gesturePoint() const;

    std::deque<ScriptEvent> pending_;
    std::array<Owner, 2> owner_{Owner::None, Owner::None};
    std::array<std::int64_t, 2> finger_{};
    std::array<Vec2, 2> at_{};
    Vec2 mouse_;
    bool ctrl_ = false;
    bool shift_ = false;
    Vec2 ctrlAnchor_;
    Gesture gesture_ = Gesture::None;
    std::optional<std::uint32_t> lastPressMs_; // pointer 0's last single press
    Vec2 lastPressAt_;
};

} // namespace platform::sdl
