#include "platform/sdl/pref_path.h"

#include <SDL.h>

#include <iostream>
#include <string>

namespace platform::sdl {

std::optional<std::filesystem::path> userDataFolder() {
    // With no organisation name SDL 2 puts the folder straight under the
    // system's data folder.
    char* pref = SDL_GetPrefPath("", "whirligo");
    if (pref == nullptr) {
        std::cerr << "whirligo: no data folder from SDL (" << SDL_GetError() << ")\n";
        return std::nullopt;
    }
    std::string text = pref;
    SDL_free(pref);
    while (text.size() > 1 && text.back() == '/') text.pop_back(); // no trailing '/' to trip up joins
    return std::filesystem::path(text);
}

} // namespace platform::sdl
