// In a browser a tap arrives as a finger and again as made-up mouse events;
// the game must see it once. The events go through the real translation of
// SDL events, as the browser build's event pump hands them over.

#include "platform/sdl/event_pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ScriptEvent;
using platform::sdl::PointerMapper;
using platform::sdl::TouchEcho;
using platform::sdl::WindowState;
using Action = ScriptEvent::Action;

constexpr int kWidth = 1000;
constexpr int kHeight = 500;

SDL_Event finger(Uint32 type, Uint32 ms, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.timestamp = ms;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event button(Uint32 type, Uint32 ms, int x, int y) {
    SDL_Event e{};
    e.button.type = type;
    e.button.timestamp = ms;
    e.button.which = 0; // a browser's made-up mouse looks like the real one
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(Uint32 ms, int x, int y) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.timestamp = ms;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

struct Browser {
    PointerMapper pointers;
    WindowState state{.mouseEchoesTouch = true};

    void send(const SDL_Event& e) { platform::sdl::translateEvent(e, kWidth, kHeight, pointers, state); }

    // Every event the game would see, over as many frames as it takes.
    std::vector<ScriptEvent> seen() {
        std::vector<ScriptEvent> all;
        while (!pointers.idle())
            for (const ScriptEvent& e : pointers.takeFrame()) all.push_back(e);
        return all;
    }
};

int count(const std::vector<ScriptEvent>& events, Action action) {
    int n = 0;
    for (const auto& e : events) n += e.action == action ? 1 : 0;
    return n;
}

TEST(BrowserTouch, ATapWithItsMadeUpMouseEventsIsOnePressAndOneRelease) {
    Browser b;
    b.send(finger(SDL_FINGERDOWN, 1000, 7, 0.5f, 0.5f));
    b.send(finger(SDL_FINGERUP, 1080, 7, 0.5f, 0.5f));
    // What Chromium sends after the touch for pages that know no touch.
    b.send(motion(1081, 500, 250));
    b.send(button(SDL_MOUSEBUTTONDOWN, 1081, 500, 250));
    b.send(button(SDL_MOUSEBUTTONUP, 1082, 500, 250));
    const auto seen = b.seen();
    EXPECT_EQ(count(seen, Action::Press), 1);
    EXPECT_EQ(count(seen, Action::Release), 1);
    EXPECT_EQ(count(seen, Action::DoublePress), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().at, (platform::Vec2{500, 250}));
}

TEST(BrowserTouch, ADragKeepsToTheFingerWhileMouseEchoesComeAlong) {
    Browser b;
    b.send(finger(SDL_FINGERDOWN, 1000, 3, 0.125f, 0.25f));
    b.send(button(SDL_MOUSEBUTTONDOWN, 1001, 100, 100));
    b.send(finger(SDL_FINGERMOTION, 1200, 3, 0.75f, 0.25f));
    b.send(motion(1201, 900, 400));
    b.send(finger(SDL_FINGERUP, 2500, 3, 0.75f, 0.25f));
    b.send(button(SDL_MOUSEBUTTONUP, 2501, 900, 400));
    const auto seen = b.seen();
    EXPECT_EQ(count(seen, Action::Press), 1);
    EXPECT_EQ(count(seen, Action::Release), 1);
    for (const auto& e : seen) EXPECT_NE(e.at, (platform::Vec2{900, 400}));
    EXPECT_EQ(seen.front().at, (platform::Vec2{125, 125}));
    EXPECT_EQ(seen.back().at, (platform::Vec2{750, 125}));
}

TEST(BrowserTouch, TheMouseCountsAgainOnceTheTouchIsWellOver) {
    Browser b;
    b.send(finger(SDL_FINGERDOWN, 1000, 1, 0.5f, 0.5f));
    b.send(finger(SDL_FINGERUP, 1050, 1, 0.5f, 0.5f));
    const Uint32 later = 1050 + TouchEcho::kAfterTouchMs + 1;
    b.send(button(SDL_MOUSEBUTTONDOWN, later, 20, 30));
    b.send(button(SDL_MOUSEBUTTONUP, later + 50, 20, 30));
    const auto seen = b.seen();
    EXPECT_EQ(count(seen, Action::Press), 2);
    EXPECT_EQ(count(seen, Action::Release), 2);
}

TEST(BrowserTouch, OnTheDesktopAMouseRightAfterATouchIsAMouse) {
    Browser b;
    b.state.mouseEchoesTouch = false; // desktop SDL marks its own made-up events
    b.send(finger(SDL_FINGERDOWN, 1000, 1, 0.5f, 0.5f));
    b.send(finger(SDL_FINGERUP, 1050, 1, 0.5f, 0.5f));
    b.send(button(SDL_MOUSEBUTTONDOWN, 1060, 20, 30));
    b.send(button(SDL_MOUSEBUTTONUP, 1070, 20, 30));
    EXPECT_EQ(count(b.seen(), Action::Press), 2);
}

TEST(BrowserTouch, AHiddenPageIsPausedAndLetsGoOfWhatIsHeld) {
    Browser b;
    b.send(finger(SDL_FINGERDOWN, 1000, 1, 0.5f, 0.5f));
    SDL_Event hide{};
    hide.window.type = SDL_WINDOWEVENT;
    hide.window.event = SDL_WINDOWEVENT_HIDDEN;
    b.send(hide);
    EXPECT_TRUE(b.state.paused());
    EXPECT_EQ(count(b.seen(), Action::Release), 1);
    // Shown again: a mouse click right away is the player's, not an echo.
    SDL_Event show = hide;
    show.window.event = SDL_WINDOWEVENT_SHOWN;
    b.send(show);
    EXPECT_FALSE(b.state.paused());
    b.send(button(SDL_MOUSEBUTTONDOWN, 5000, 20, 30));
    EXPECT_EQ(count(b.seen(), Action::Press), 1);
}

} // namespace
