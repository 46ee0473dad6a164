/*
 * Turns SVG text into textures on demand, in two steps: source() reads a sprite's file once, and
 * rasterise() makes one texture from that text for each size asked for. texture() ties them
 * together and stamps each entry with the frame number, which evict() compares later. The textures
 * belong to the cache, so the renderer must outlive it.
 */
#include "platform/sdl/sprite_cache.h"

#include "platform/sdl/raster_size.h"

#include <SDL2/SDL_image.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace platform::sdl {

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path directory, int maxSide)
    : renderer_(renderer), directory_(std::move(directory)), maxSide_(maxSide) {}

SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : textures_)
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
}

const SpriteCache::Source& SpriteCache::source(SpriteId sprite) {
    Source& s = sources_[static_cast<std::size_t>(sprite)];
    if (s.read) return s;
    // Set before the file is opened, so a failed read is not tried again on the next draw.
    s.read = true;
    const SpriteInfo& info = spriteInfo(sprite);
    const auto path = directory_ / (std::string(info.file) + ".svg");
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    if (file) text << file.rdbuf();
    s.svg = text.str();
    if (!file || s.svg.empty()) {
        std::cerr << "whirligo: cannot read sprite " << path.string() << "; it is not drawn\n";
        s.broken = true;
    }
    return s;
}

SDL_Texture* SpriteCache::rasterise(SpriteId sprite, int exponent) {
    Source& s = sources_[static_cast<std::size_t>(sprite)];
    const SpriteInfo& info = spriteInfo(sprite);
    const int width = rasterSide(info.width * info.frames, exponent);
    const int height = rasterSide(info.height, exponent);
    // The stream reads straight from s.svg without copying it, so source() must have filled the
    // text first and it must stay unchanged until the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(s.svg.data(), static_cast<int>(s.svg.size()));
    SDL_Surface* surface = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw != nullptr) SDL_RWclose(rw);
    SDL_Texture* texture = nullptr;
    if (surface != nullptr && surface->w > 0 && surface->h > 0) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (texture == nullptr) {
        std::cerr << "whirligo: sprite " << info.file << ".svg cannot be drawn (" << IMG_GetError()
                  << "); it is not drawn\n";
        // Stops texture() for this sprite at every size, so the message is not repeated each
        // frame.
        s.broken = true;
    }
    return texture;
}

SDL_Texture* SpriteCache::texture(SpriteId sprite, int exponent, long frame) {
    // None and Count have no picture to draw, and Count would index one past the end of sources_.
    if (sprite == SpriteId::None || sprite >= SpriteId::Count) return nullptr;
    if (source(sprite).broken) return nullptr;
    Entry& entry = textures_[{sprite, exponent}];
    if (entry.texture == nullptr) entry.texture = rasterise(sprite, exponent);
    entry.lastUsed = frame;
    return entry.texture;
}

void SpriteCache::evict(long frame) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture last drawn at frame 100 is kept through frame 400 and destroyed at 401.
        if (frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform::sdl
