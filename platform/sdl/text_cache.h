#pragma once
// Texts as textures: rendered white with SDL_ttf at the pixel size they are
// shown at (so they stay sharp at any zoom) and coloured when drawn. A text
// drawn again at the same size reuses its texture; textures not drawn for a
// while are let go.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace platform::sdl {

class TextCache {
public:
    // Pixel sizes are held to this range; beyond it the texture is scaled.
    static constexpr int kMinPixels = 6;
    static constexpr int kMaxPixels = 320;
    static constexpr long kKeepFrames = 90;

    TextCache(SDL_Renderer* renderer, const std::filesystem::path& fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0; // pixels
        int height = 0;
    };
    // `text` (lines split at line breaks) at `pixels`; null without a font.
    const Rendered* get(const std::string& text, int pixels, long frame);
    void evict(long frame);

private:
    struct Entry {
        Rendered rendered;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int fontPixels_ = 0;
    std::map<std::pair<std::string, int>, Entry> entries_;
};

} // namespace platform::sdl
