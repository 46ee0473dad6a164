#pragma once
// The shared geometry helpers of the game's rules: directions in degrees,
// counter-clockwise as seen on the screen (y grows downward), in [0, 360).

#include "core/game_math.h"
#include "platform/types.h"

#include <cmath>
#include <numbers>

namespace core {

using platform::Vec2;

constexpr double degToRad(double deg) { return deg * std::numbers::pi / 180.0; }
constexpr double radToDeg(double rad) { return rad * 180.0 / std::numbers::pi; }

inline double pointDistance(double x1, double y1, double x2, double y2) {
    return core::hypot(x2 - x1, y2 - y1);
}
inline double pointDistance(Vec2 a, Vec2 b) { return pointDistance(a.x, a.y, b.x, b.y); }

// Direction from (x1, y1) to (x2, y2): atan2(-(y2 - y1), x2 - x1) in degrees,
// in [0, 360). Coincident points give 0.
inline double pointDirection(double x1, double y1, double x2, double y2) {
    double deg = radToDeg(core::atan2(-(y2 - y1), x2 - x1));
    if (deg < 0) deg += 360.0;
    if (deg >= 360.0) deg -= 360.0;
    return deg;
}
inline double pointDirection(Vec2 a, Vec2 b) { return pointDirection(a.x, a.y, b.x, b.y); }

} // namespace core
