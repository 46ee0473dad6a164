/*
 * Turns off the screen saver and passes addresses to the desktop's opener through SDL, but only
 * once isWebAddress has accepted them; a refusal or failure is reported on stderr.
 */
#include "platform/sdl/sdl_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>

namespace platform::sdl {

bool isWebAddress(const std::string& url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up are negative where char is signed, and UTF-8
        // letters would be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
    return web && plain && url.size() < 2048;
}

void SdlSystem::disablePowerSaving() { SDL_DisableScreenSaver(); }

void SdlSystem::openUrl(const std::string& url) {
    // The address comes from the settings file; only web pages are opened.
    if (!isWebAddress(url)) {
        std::cerr << "whirligo: the page to open is not a web address; not opened\n";
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) std::cerr << "whirligo: cannot open " << url << " (" << SDL_GetError() << ")\n";
}

} // namespace platform::sdl
