#pragma once
// How large a sprite's SVG is rasterised. A sprite is drawn at many sizes
// (the camera zooms over a factor of 30); rasterising it at each would be slow
// and keeping one size would blur or alias it. So it is rasterised at the
// drawn size rounded up to a power of two of its own size (a bucket) and the
// texture is shared by every draw in that bucket.

#include <algorithm>
#include <cmath>

namespace platform::sdl {

// Bucket exponents: 2^-5 (a star seen from far away) to 2^3.
constexpr int kMinRasterExponent = -5;
constexpr int kMaxRasterExponent = 3;

// The bucket for a sprite drawn at `pixelsPerUnit` screen pixels per pixel of
// its own (the largest of its two axes), and no larger than `maxSide` pixels
// for a strip of `width` by `height`.
inline int rasterExponent(double pixelsPerUnit, int width, int height, int maxSide) {
    int e = kMinRasterExponent;
    if (pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit))
        e = std::clamp(static_cast<int>(std::ceil(std::log2(pixelsPerUnit) - 1e-9)), kMinRasterExponent,
                       kMaxRasterExponent);
    const int side = std::max(width, height);
    while (e > kMinRasterExponent && std::ldexp(side, e) > maxSide) --e;
    return e;
}

// The raster's side for a sprite side at bucket `exponent`: at least 1 pixel.
inline int rasterSide(int side, int exponent) {
    return std::max(1, static_cast<int>(std::ceil(std::ldexp(side, exponent))));
}

} // namespace platform::sdl
