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

// The listener of a PageHiddenWatch calls this with the watch's address,
// which it holds only while the watch lives.
extern "C" EMSCRIPTEN_KEEPALIVE void whirligo_page_hidden(void* watch) {
    static_cast<app::PageHiddenWatch*>(watch)->pageHidden();
}

namespace app {

void tellPageMenuShown(bool menuShown) {
    EM_ASM({ if (Module.onMenuShown) Module.onMenuShown(!!$0); }, menuShown ? 1 : 0);
}

// A listener of its own, removed alone: removing one through emscripten's
// html5 calls would remove SDL's too.
PageHiddenWatch::PageHiddenWatch(std::function<void()> hidden) : hidden_(std::move(hidden)) {
    EM_ASM(
        {
            const watch = $0;
            const listener = () => {
                if (document.visibilityState === 'hidden') Module._whirligo_page_hidden(watch);
            };
            Module.whirligoHiddenWatches = Module.whirligoHiddenWatches || new Map();
            Module.whirligoHiddenWatches.set(watch, listener);
            document.addEventListener('visibilitychange', listener);
        },
        this);
}

PageHiddenWatch::~PageHiddenWatch() {
    EM_ASM(
        {
            const watches = Module.whirligoHiddenWatches;
            const listener = watches && watches.get($0);
            if (!listener) return;
            document.removeEventListener('visibilitychange', listener);
            watches.delete($0);
        },
        this);
}

} // namespace app

#else

namespace app {

void tellPageMenuShown(bool) {}

PageHiddenWatch::PageHiddenWatch(std::function<void()> hidden) : hidden_(std::move(hidden)) {}
PageHiddenWatch::~PageHiddenWatch() = default;

} // namespace app

#endif
