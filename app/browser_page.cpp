#include "app/browser_page.h"

#ifdef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <initializer_list>

// The page calls this when the browser goes back (Android's back gesture):
// it is the device's back key, as SDL sends it, down and up.
extern "C" EMSCRIPTEN_KEEPALIVE void whirligo_back() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
}

namespace app {

void tellPageMenuShown(bool menuShown) {
    EM_ASM({ if (Module.onMenuShown) Module.onMenuShown(!!$0); }, menuShown ? 1 : 0);
}

} // namespace app

#else

namespace app {

void tellPageMenuShown(bool) {}

} // namespace app

#endif
