#pragma once
// The small value types that cross the platform seam: positions, rectangles and
// packed colours. Game code and every backend speak these and nothing wider.

#include <cstdint>

namespace platform {

// A point or a vector in pixels (world or overlay units; y grows downward).
struct Vec2 {
    double x = 0;
    double y = 0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

// An axis-aligned rectangle from (x1, y1) to (x2, y2).
struct Rect {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    // Strict: a point exactly on the edge is outside.
    constexpr bool containsStrictly(Vec2 p) const {
        return p.x > x1 && p.x < x2 && p.y > y1 && p.y < y2;
    }
};

// A packed 24-bit colour: red + 256 * green + 65536 * blue. -1 means "no tint".
using Colour = std::int32_t;

constexpr Colour kNoTint = -1;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0;

constexpr Colour makeColour(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int colourRed(Colour c) { return c & 0xFF; }
constexpr int colourGreen(Colour c) { return (c >> 8) & 0xFF; }
constexpr int colourBlue(Colour c) { return (c >> 16) & 0xFF; }

} // namespace platform
