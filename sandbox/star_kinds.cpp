/*
 * Turns a palette selection code into a table row pairing a star's kind with a function that
 * creates it, so callers need no switch over star types.
 */
#include "sandbox/star_kinds.h"

#include "core/world.h"
#include "sim/stars.h"

#include <array>

namespace sandbox {
namespace {

template <class Star>
core::Instance& createStar(core::World& world, double x, double y) {
    return world.create<Star>(x, y);
}

constexpr std::array<PlaceableStar, 5> kPlaceableStars{{
    {10, sim::planet01_O::kKind, createStar<sim::planet01_O>},
    {11, sim::RedGiant::kKind, createStar<sim::RedGiant>},
    {12, sim::RedDwarf::kKind, createStar<sim::RedDwarf>},
    {13, sim::WhiteDwarf::kKind, createStar<sim::WhiteDwarf>},
    {14, sim::BlackHole::kKind, createStar<sim::BlackHole>},
}};

} // namespace

std::optional<PlaceableStar> placeableStar(double selected) {
    // The comparison is exact: 12 finds its row, while 12.5 or 15 falls through to nullopt.
    for (const PlaceableStar& row : kPlaceableStars)
        if (row.code == selected) return row;
    return std::nullopt;
}

} // namespace sandbox
