/*
 * Renders each pair of text and pixel size once and keeps the texture with its dimensions for
 * later frames. get() stamps an entry at each request, and evict() destroys those left unasked for
 * too long. Without a font, get() returns null for every text.
 */
#include "platform/sdl/text_cache.h"

#include <iostream>

namespace platform::sdl {

TextCache::TextCache(SDL_Renderer* renderer, const std::filesystem::path& fontFile) : renderer_(renderer) {
    font_ = TTF_OpenFont(fontFile.string().c_str(), 14);
    if (font_ == nullptr) {
        std::cerr << "whirligo: cannot open the font " << fontFile.string() << " (" << TTF_GetError()
                  << "); texts are not drawn\n";
        return;
    }
    // Matches the size the font was opened with, so a first text of 14 pixels needs no size
    // change.
    fontPixels_ = 14;
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.rendered.texture != nullptr) SDL_DestroyTexture(entry.rendered.texture);
    if (font_ != nullptr) TTF_CloseFont(font_);
}

const TextCache::Rendered* TextCache::get(const std::string& text, int pixels, long frame) {
    if (font_ == nullptr || text.empty()) return nullptr;
    auto [it, fresh] = entries_.try_emplace({text, pixels});
    Entry& entry = it->second;
    entry.lastUsed = frame;
    // A failed rendering stays as an entry without a texture, so it is not tried again until
    // evicted.
    if (!fresh) return entry.rendered.texture != nullptr ? &entry.rendered : nullptr;
    // The font is shared by all sizes; its size is recorded only on success, so a failed change is
    // tried again by the next new text.
    if (pixels != fontPixels_ && TTF_SetFontSize(font_, pixels) == 0) fontPixels_ = pixels;
    // Wrapped at line breaks only.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), {255, 255, 255, 255}, 0);
    if (surface == nullptr) return nullptr;
    entry.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.rendered.width = surface->w;
    entry.rendered.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.rendered.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.rendered.texture, SDL_ScaleModeLinear);
    return &entry.rendered;
}

void TextCache::evict(long frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.rendered.texture != nullptr) SDL_DestroyTexture(it->second.rendered.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform::sdl
