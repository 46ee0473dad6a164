#pragma once
// Collects triangles that share a texture and a blend mode and hands them to
// the renderer in one SDL_RenderGeometry call. Thousands of asteroids cost one
// call as long as nothing else is drawn between them.

#include "platform/types.h"

#include <SDL2/SDL.h>

#include <array>
#include <vector>

namespace platform::sdl {

inline SDL_Color sdlColour(Colour c, double alpha) {
    const double a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    return {static_cast<Uint8>(colourRed(c)), static_cast<Uint8>(colourGreen(c)), static_cast<Uint8>(colourBlue(c)),
            static_cast<Uint8>(a * 255 + 0.5)};
}

// Texture coordinates of a quad: u0, v0 (top-left) to u1, v1.
struct UvRect {
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
};

class DrawBatch {
public:
    explicit DrawBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Later shapes use this texture (null: plain colour) and blend mode; what
    // was collected with another is drawn first.
    void use(SDL_Texture* texture, SDL_BlendMode blend);
    // Corners top-left, top-right, bottom-right, bottom-left (of the texture).
    void quad(const std::array<SDL_FPoint, 4>& corners, const std::array<SDL_Color, 4>& colours, UvRect uv = {});
    void triangle(const std::array<SDL_FPoint, 3>& corners, const std::array<SDL_Color, 3>& colours);
    void flush();

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace platform::sdl
