#pragma once
// How much of an arena's world the camera may show: the zoom limits view_wmax
// and view_hmax from the world's width and the display's shape.
//
// The rules give a view as wide as the world (view_wmax = W) and as high as the
// display's shape makes it (view_hmax = ratio * W); the zoom-out limit is twice
// that, which holds the whole square world while the display is 16:9 or
// narrower (2 * 9/16 * W = 1.125 W high). On a wider display that view would be
// less high than the world, so there the limits are as high as at 16:9 and as
// wide as the display's shape makes them: the same world seen whole, with more
// space at its sides.

namespace controls {

// The widest display shape (height / width) whose limits are the rules' own.
inline constexpr double kWidestRuleRatio = 9.0 / 16.0;

struct ZoomLimits {
    double wmax = 0;
    double hmax = 0;
};

// `ratio` is the display's height over its width (screen_ratio).
constexpr ZoomLimits arenaZoomLimits(double worldWidth, double ratio) {
    if (ratio > 0 && ratio < kWidestRuleRatio) {
        const double hmax = kWidestRuleRatio * worldWidth;
        return {hmax / ratio, hmax};
    }
    return {worldWidth, ratio * worldWidth};
}

} // namespace controls
