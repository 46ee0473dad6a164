#pragma once
// The sprites' textures: each SVG of assets/sprites read once, rasterised per
// size bucket (raster_size.h) when first drawn at that size, and let go when
// it has not been drawn for a while. A missing or broken file is reported
// once on stderr and then draws nothing.

#include "platform/sprites.h"

#include <SDL2/SDL.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace platform::sdl {

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, std::filesystem::path directory, int maxSide);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The whole strip of `sprite` rasterised at bucket `exponent`, or null.
    SDL_Texture* texture(SpriteId sprite, int exponent, long frame);
    // Lets go of textures not drawn since `frame` - kKeepFrames.
    void evict(long frame);
    int maxSide() const { return maxSide_; }

    static constexpr long kKeepFrames = 300;

private:
    struct Source {
        bool read = false;
        bool broken = false;
        std::string svg;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
    };
    const Source& source(SpriteId sprite);
    SDL_Texture* rasterise(SpriteId sprite, int exponent);

    SDL_Renderer* renderer_;
    std::filesystem::path directory_;
    int maxSide_;
    std::array<Source, static_cast<std::size_t>(SpriteId::Count)> sources_;
    std::map<std::pair<SpriteId, int>, Entry> textures_;
};

} // namespace platform::sdl
