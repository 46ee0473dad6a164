/*
 * Shapes pile up as indexed triangles until use() meets another texture or blend mode, or the
 * owner calls flush(), so the last shapes collected need a closing flush() to be drawn.
 */
#include "platform/sdl/draw_batch.h"

namespace platform::sdl {

void DrawBatch::use(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == texture_ && blend == blend_) return;
    flush();
    texture_ = texture;
    blend_ = blend;
}

void DrawBatch::quad(const std::array<SDL_FPoint, 4>& p, const std::array<SDL_Color, 4>& c, UvRect uv) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({p[0], c[0], {uv.u0, uv.v0}});
    vertices_.push_back({p[1], c[1], {uv.u1, uv.v0}});
    vertices_.push_back({p[2], c[2], {uv.u1, uv.v1}});
    vertices_.push_back({p[3], c[3], {uv.u0, uv.v1}});
    // Both triangles share the diagonal from corner 0 to corner 2. With 4 vertices already
    // collected, the new indices are 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void DrawBatch::triangle(const std::array<SDL_FPoint, 3>& p, const std::array<SDL_Color, 3>& c) {
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 3; ++i) {
        vertices_.push_back({p[i], c[i], {0, 0}});
        indices_.push_back(base + i);
    }
}

void DrawBatch::flush() {
    if (indices_.empty()) return;
    // SDL takes the blend mode from the texture, or from the renderer when there is none.
    if (texture_ != nullptr)
        SDL_SetTextureBlendMode(texture_, blend_);
    else
        SDL_SetRenderDrawBlendMode(renderer_, blend_);
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    // Cleared together, because indices count from the start of vertices_.
    vertices_.clear();
    indices_.clear();
}

} // namespace platform::sdl
