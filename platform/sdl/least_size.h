#pragma once
// The least size at which the world's stars and bodies are drawn, in window
// pixels, whatever the zoom. A large world seen whole puts a star at a pixel
// or less and a planet or an asteroid at nothing at all; drawn no smaller than
// these, a star still reads as a glow and a body as a dot of its own colour.
// Drawing only: the game's sizes, positions and hit tests are unchanged.

#include "platform/sprites.h"
#include "platform/types.h"

#include <algorithm>

namespace platform::sdl {

// A star's glowing disc is about five eighths of its sprite's side, so a
// sprite 13 pixels across shows a disc of about 8.
constexpr double kLeastStarPixels = 13;
// A body's disc is about 0.84 of its sprite's side: a sprite 7.2 pixels
// across shows a disc of 6 on a display 720 pixels high, and in proportion on
// others. An asteroid is a little smaller but still a dot.
constexpr double kLeastBodyPixels = 7.2;
constexpr double kLeastAsteroidPixels = 3;
// A swipe barrier is at least this thick on a display 720 pixels high (in
// proportion on others), and drawn below kSolidBarrierPixels as a solid bar
// of its colour: its image fades out across its thickness, and shrunk to a
// pixel or two it would show only as a pale line.
constexpr double kLeastBarrierPixels = 2;
constexpr double kSolidBarrierPixels = 5;
// The display height the least sizes above are given for.
constexpr double kReferenceHeight = 720;

// The least drawn side, in pixels, of a sprite in the world on a display
// `displayHeight` pixels high; 0: no least.
constexpr double leastPixels(SpriteId id, double displayHeight = kReferenceHeight) {
    if (id >= SpriteId::planet01_S && id <= SpriteId::BlackHole2_S) return kLeastStarPixels;
    if (id == SpriteId::Asteroid_S) return kLeastAsteroidPixels;
    if (id >= SpriteId::Object01_S && id <= SpriteId::Commet_S)
        return kLeastBodyPixels * displayHeight / kReferenceHeight;
    return 0;
}

// How much to enlarge a sprite drawn `widthPixels` by `heightPixels` so that
// its larger side is at least `least` pixels: 1 when it already is.
constexpr double growthToLeast(double widthPixels, double heightPixels, double least) {
    const double side = std::max(widthPixels, heightPixels);
    if (!(least > 0) || !(side > 0) || side >= least) return 1;
    return least / side;
}

// How far to move a box of `left`..`right` (one axis, pixels) so that it lies
// inside 0..`extent`: 0 when it does; a box larger than the extent is put at 0.
constexpr double shiftInside(double left, double right, double extent) {
    if (left < 0) return -left;
    if (right > extent) return std::max(extent - right, -left);
    return 0;
}

} // namespace platform::sdl
