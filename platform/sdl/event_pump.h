#pragma once
// From SDL's events to the pointer model and the window's own state.

#include "platform/sdl/pointer_mapper.h"
#include "platform/sdl/touch_echo.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

struct WindowState {
    bool quit = false;
    bool focused = true;
    bool minimised = false;
    bool background = false; // a phone sent the game to the background
    bool hidden = false;     // a browser's page is not shown (another tab, the screen off)
    bool toggleFullScreen = false;
    bool resized = false;
    bool devicesChanged = false;
    // In a browser the mouse events made up from a touch look like a real
    // mouse's: they are dropped by time (TouchEcho).
    bool mouseEchoesTouch = false;
    TouchEcho touchEcho;

    bool paused() const { return !focused || minimised || background || hidden; }
};

// `windowWidth`, `windowHeight`: the window's size in the units of the mouse
// positions, for the touch positions, which SDL gives as fractions.
void translateEvent(const SDL_Event& event, int windowWidth, int windowHeight, PointerMapper& pointers,
                    WindowState& state);

} // namespace platform::sdl
