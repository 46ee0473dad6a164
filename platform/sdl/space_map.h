#pragma once
// From a drawing space to window pixels: the world through the view, which
// fills the whole window, or the overlay stretched over it.

#include "platform/types.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

struct SpaceMap {
    double originX = 0; // the space's point at the window's top-left corner
    double originY = 0;
    double scaleX = 1;  // window pixels per unit of the space
    double scaleY = 1;

    // `left, top` shown at the window's corner, `width` by `height` of the
    // space over `pixelsWide` by `pixelsHigh`.
    static SpaceMap fit(double left, double top, double width, double height, int pixelsWide, int pixelsHigh) {
        return {left, top, width > 0 ? pixelsWide / width : 0, height > 0 ? pixelsHigh / height : 0};
    }
    SDL_FPoint toPixels(Vec2 p) const {
        return {static_cast<float>((p.x - originX) * scaleX), static_cast<float>((p.y - originY) * scaleY)};
    }
    // Pixels of one unit when the direction does not matter (line widths).
    double meanScale() const { return (scaleX + scaleY) / 2; }
};

} // namespace platform::sdl
