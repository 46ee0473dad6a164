// The reach of small controls: a tap off every art goes to the nearest
// control whose box, grown to the touch size, holds it; a tap on an art is
// that control's alone; large controls keep their edges.

#include "core/touch_reach.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using core::TouchTarget;
using platform::Rect;

// Two 20 x 20 boxes side by side 40 apart (a 20-wide gap), the first with a
// label to its right, and a large 100 x 100 button further right.
const std::array<TouchTarget, 3> kRow{{
    {Rect{0, 0, 20, 20}, Rect{0, 0, 30, 20}},
    {Rect{40, 0, 60, 20}, Rect{40, 0, 60, 20}},
    {Rect{70, -40, 170, 60}, Rect{70, -40, 170, 60}},
}};
constexpr platform::Vec2 kLeast{44, 44};

struct Case {
    const char* what;
    platform::Vec2 at;
    int hit; // index into kRow, -1 none
};

class Reach : public ::testing::TestWithParam<Case> {};

TEST_P(Reach, GoesToTheNearestControlWithinTheTouchSize) {
    const Case c = GetParam();
    EXPECT_EQ(core::touchedTarget(kRow, c.at, kLeast), c.hit) << c.what;
    for (std::size_t k = 0; k < kRow.size(); ++k)
        EXPECT_EQ(core::touchHits(kRow, k, c.at, kLeast), static_cast<int>(k) == c.hit) << c.what << ", target " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reach,
    ::testing::Values(Case{"centre of the first box", {10, 10}, 0}, Case{"on its label", {25, 10}, 0},
                      Case{"in the gap, nearer the label", {34, 10}, 0},
                      Case{"in the gap, nearer the second box", {36, 10}, 1},
                      Case{"above the first box, within the touch size", {10, -8}, 0},
                      Case{"above it, past the touch size", {10, -13}, -1},
                      Case{"left of it, within the touch size", {-4, 10}, 0},
                      Case{"left of it, too far", {-10, 10}, -1},
                      Case{"between the second box and the button: on the button's art", {65 + 6, 10}, 2},
                      Case{"between the second box and the button, off the art", {64, 10}, 1},
                      Case{"below the button: it keeps its edges", {120, 62}, -1}));

TEST(Reach, GrowsAboutTheCentreOnlyWhereTheBoxIsShort) {
    const Rect grown = core::grownTo({0, 0, 60, 20}, 44, 44);
    EXPECT_EQ(grown.x1, 0);
    EXPECT_EQ(grown.x2, 60);
    EXPECT_EQ(grown.y1, -12);
    EXPECT_EQ(grown.y2, 32);
}

TEST(Reach, OverlappingArtsEachAnswerAsTheirOwnEdgesSay) {
    const std::array<TouchTarget, 2> overlapping{{{Rect{0, 0, 20, 20}, Rect{0, 0, 20, 20}},
                                                  {Rect{10, 0, 30, 20}, Rect{10, 0, 30, 20}}}};
    EXPECT_TRUE(core::touchHits(overlapping, 0, {15, 10}, kLeast));
    EXPECT_TRUE(core::touchHits(overlapping, 1, {15, 10}, kLeast));
}

} // namespace
