/*
 * Sorts each SDL event into calls on the PointerMapper, for mouse, touch and keys, or into flags
 * of WindowState. Whatever takes the window away from the player also releases the held pointers,
 * so no press is left hanging. The flags quit, resized, toggleFullScreen and devicesChanged are
 * only raised here, so whoever acts on them has to lower them. Touches also feed touchEcho, which
 * later mouse events are tested against.
 */
#include "platform/sdl/event_pump.h"

namespace platform::sdl {
namespace {

void windowEvent(const SDL_WindowEvent& e, PointerMapper& pointers, WindowState& state) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        state.focused = false;
        // No release would reach us for what is held now.
        pointers.releaseAll();
        state.touchEcho.forgetFingers();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: state.focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
        state.minimised = true;
        pointers.releaseAll();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    // Maximizing can also end the minimised state, so both events clear it. The window may come
    // back at another size, hence the resize flag.
    case SDL_WINDOWEVENT_MAXIMIZED:
        state.minimised = false;
        state.resized = true;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        state.hidden = true;
        pointers.releaseAll();
        state.touchEcho.forgetFingers();
        break;
    case SDL_WINDOWEVENT_SHOWN: state.hidden = false; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: state.resized = true; break;
    // Closing only raises the flag; nothing is torn down in the middle of event handling.
    case SDL_WINDOWEVENT_CLOSE: state.quit = true; break;
    default: break;
    }
}

void keyDown(const SDL_KeyboardEvent& e, PointerMapper& pointers, WindowState& state) {
    // A held key repeats its down event; without this, holding F11 would ask for the full-screen
    // switch again and again.
    if (e.repeat != 0) return;
    switch (e.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    // The phone's back button and the two keyboard keys act as one.
    case SDLK_AC_BACK: pointers.backKey(); break;
    case SDLK_F11: state.toggleFullScreen = true; break;
    case SDLK_LCTRL:
    case SDLK_RCTRL: pointers.modifierDown(Modifier::Ctrl); break;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: pointers.modifierDown(Modifier::Shift); break;
    default: break;
    }
}

void keyUp(const SDL_KeyboardEvent& e, PointerMapper& pointers) {
    // With both keys of a pair held, the modifier lasts until the second is up.
    const SDL_Keymod held = SDL_GetModState();
    switch (e.keysym.sym) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        if ((held & KMOD_CTRL) == 0) pointers.modifierUp(Modifier::Ctrl);
        break;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        if ((held & KMOD_SHIFT) == 0) pointers.modifierUp(Modifier::Shift);
        break;
    default: break;
    }
}

// A mouse event SDL made up from a touch, or (in a browser) one the browser
// made up.
bool mouseFromTouch(Uint32 which, std::uint32_t timeMs, const WindowState& state) {
    // SDL marks its own made-up events with a special mouse id. The test by time applies only
    // where mouseEchoesTouch is set, so elsewhere a real mouse used just after a touch is not
    // ignored.
    return which == SDL_TOUCH_MOUSEID || (state.mouseEchoesTouch && state.touchEcho.isEcho(timeMs));
}

Vec2 fingerAt(const SDL_TouchFingerEvent& e, int width, int height) {
    // SDL's fractions become window units: x 0.25 in a window 800 wide is 200.
    return {static_cast<double>(e.x) * width, static_cast<double>(e.y) * height};
}

} // namespace

void translateEvent(const SDL_Event& e, int width, int height, PointerMapper& pointers, WindowState& state) {
    switch (e.type) {
    case SDL_QUIT: state.quit = true; break;
    case SDL_WINDOWEVENT: windowEvent(e.window, pointers, state); break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        // Both events may arrive for one switch; the second releaseAll() then finds nothing held.
        // The flag falls only once the app is fully in the foreground.
        state.background = true;
        pointers.releaseAll();
        break;
    case SDL_APP_DIDENTERFOREGROUND: state.background = false; break;
    case SDL_KEYDOWN: keyDown(e.key, pointers, state); break;
    case SDL_KEYUP: keyUp(e.key, pointers); break;
    case SDL_MOUSEBUTTONDOWN:
        // Other buttons do nothing, here and on release, so they cannot end a press the left one
        // began.
        if (e.button.button == SDL_BUTTON_LEFT)
            pointers.mouseDown(e.button.timestamp, {static_cast<double>(e.button.x), static_cast<double>(e.button.y)},
                               mouseFromTouch(e.button.which, e.button.timestamp, state));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            pointers.mouseUp({static_cast<double>(e.button.x), static_cast<double>(e.button.y)},
                             mouseFromTouch(e.button.which, e.button.timestamp, state));
        break;
    case SDL_MOUSEMOTION:
        pointers.mouseMove({static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)},
                           mouseFromTouch(e.motion.which, e.motion.timestamp, state));
        break;
    case SDL_MOUSEWHEEL: {
        // wheel() has no parameter for made-up events, unlike the button and motion calls, so they
        // are dropped here.
        if (mouseFromTouch(e.wheel.which, e.wheel.timestamp, state)) break;
        // The precise value keeps the fractions of a notch that trackpads and smooth wheels
        // report.
        double notches = e.wheel.preciseY;
        // A flipped wheel reports the opposite sign; negating it gives one meaning to both
        // settings.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        pointers.wheel({static_cast<double>(e.wheel.mouseX), static_cast<double>(e.wheel.mouseY)}, notches);
        break;
    }
    case SDL_FINGERDOWN:
        // Each touch event leaves its time in touchEcho, even if the mapper ignores that finger,
        // because a browser may make up mouse events from it all the same.
        state.touchEcho.fingerDown(e.tfinger.timestamp);
        pointers.fingerDown(static_cast<std::int64_t>(e.tfinger.fingerId), e.tfinger.timestamp,
                            fingerAt(e.tfinger, width, height));
        break;
    case SDL_FINGERMOTION:
        state.touchEcho.fingerMoved(e.tfinger.timestamp);
        pointers.fingerMove(static_cast<std::int64_t>(e.tfinger.fingerId), fingerAt(e.tfinger, width, height));
        break;
    case SDL_FINGERUP:
        state.touchEcho.fingerUp(e.tfinger.timestamp);
        pointers.fingerUp(static_cast<std::int64_t>(e.tfinger.fingerId), fingerAt(e.tfinger, width, height));
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED: state.devicesChanged = true; break;
    default: break;
    }
}

} // namespace platform::sdl
