// The least drawn sizes of stars and bodies, and markers kept on screen.

#include "platform/sdl/least_size.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sdl;
using platform::SpriteId;

TEST(LeastSize, StarsGlowBodiesAndAsteroidsAreDotsTheRestAsDrawn) {
    for (SpriteId star : {SpriteId::planet01_S, SpriteId::RedGiant_S, SpriteId::BlackHole2_S})
        EXPECT_GE(leastPixels(star) * 5 / 8, 8);
    for (SpriteId body : {SpriteId::Object01_S, SpriteId::Satelite_S, SpriteId::Commet_S})
        EXPECT_GE(leastPixels(body), 3);
    EXPECT_GE(leastPixels(SpriteId::Asteroid_S), 3);
    for (SpriteId other : {SpriteId::WormHole_S, SpriteId::Starfield_S, SpriteId::MenuBackground_S, SpriteId::None})
        EXPECT_EQ(leastPixels(other), 0);
}

TEST(LeastSize, GrowsOnlyWhatIsSmallerAndKeepsItsShape) {
    EXPECT_DOUBLE_EQ(growthToLeast(1, 1, 13), 13);      // a star seen from far away
    EXPECT_DOUBLE_EQ(growthToLeast(2, 1, 4), 2);        // by its larger side
    EXPECT_DOUBLE_EQ(growthToLeast(40, 40, 13), 1);     // large enough already
    EXPECT_DOUBLE_EQ(growthToLeast(0, 0, 13), 1);       // nothing to grow
    EXPECT_DOUBLE_EQ(growthToLeast(1, 1, 0), 1);        // no least
}

TEST(LeastSize, AMarkerHalfOutsideIsMovedWhollyIn) {
    EXPECT_DOUBLE_EQ(shiftInside(-8, 8, 100), 8);   // half past the left edge
    EXPECT_DOUBLE_EQ(shiftInside(92, 108, 100), -8); // half past the right edge
    EXPECT_DOUBLE_EQ(shiftInside(10, 26, 100), 0);  // inside
    EXPECT_DOUBLE_EQ(shiftInside(-10, 130, 100), 10); // larger than the window: its left at 0
}

} // namespace
