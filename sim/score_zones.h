#pragma once
// The scoring rule. The bearing from a scoring body to an orbit centre is cut
// into four quadrants; each time it enters a quadrant the body was not in at
// its previous check of that centre, game_score rises by a quarter point times
// the body's multiplier. A full turn is worth the multiplier in points.

#include "core/instance.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace sim {

class HasGravity_PO;

// Points for a full turn by a body of this kind code: 1.5 for a comet, 2 for a
// heavy body, 2.5 for an extra-large planet, 3 for a large planet, else 1.
double scoreMultiplier(double kindCode);

// One check of `body` against `centre`, using the four flags of `slot` in the
// body's sectors. Flags for a slot beyond the end of the list (the slots of
// extra-large planets, which no orbit-centre count sets aside) are added on
// demand as fresh groups of 0 flags, so no check reads or writes past the end.
void ScoreZones(HasGravity_PO& body, const core::Instance& centre, std::size_t slot, double kindCode);
// The same check with both centres of mass already read (the gravity step
// has them at hand).
void ScoreZones(HasGravity_PO& body, core::Vec2 bodyCentre, core::Vec2 centreCentre, std::size_t slot,
                double kindCode);

// Where a bearing lies, as far as the quadrant checks tell bearings apart:
// inside a quadrant, exactly on the axis between two (90, 180, 270: there the
// quadrant below keeps its flag), outside [0, 360), or NaN (zoneBearing
// gives NaN only for offsets that are not finite).
enum class ZoneBearing : std::uint8_t {
    BelowZero,
    Quadrant0, // [0, 90): up and to the right
    On90,
    Quadrant1, // (90, 180)
    On180,
    Quadrant2, // (180, 270)
    On270,
    Quadrant3, // (270, 360)
    From360,
    NotANumber,
};
inline constexpr std::size_t kBearingKinds = 10;
static_assert(static_cast<std::size_t>(ZoneBearing::NotANumber) + 1 == kBearingKinds);
ZoneBearing bearingKind(double degrees);

// The check split in two, so that the bearings can be found ahead (on the
// gravity pool's threads) and the flags and the score changed in the body's
// own step: ScoreZones(body, a, b, slot, k) is
// scoreBearing(body, zoneBearing(a, b), slot, k).
//
// Where the bearing from `bodyCentre` to `centreCentre` lies (degrees,
// counter-clockwise on the screen).
ZoneBearing zoneBearing(core::Vec2 bodyCentre, core::Vec2 centreCentre);
void scoreBearing(HasGravity_PO& body, ZoneBearing bearing, std::size_t slot, double kindCode);
// The same for a bearing in degrees.
void scoreBearing(HasGravity_PO& body, double degrees, std::size_t slot, double kindCode);

// One check prepared ahead: the slot of the centre's flags (a place in the
// source lists) and where the bearing from the body to it lies. Small,
// because the pool's threads write thousands a frame that the calling thread
// reads: the fewer lines they fill, the fewer move between cores before the
// first steps can read them.
struct ZoneCheck {
    std::uint32_t slot;
    ZoneBearing bearing;
};
// scoreBearing for each check, in order.
void scoreBearings(HasGravity_PO& body, std::span<const ZoneCheck> checks, double kindCode);

// Bodies score around a large body only while their centres of mass are
// closer than this (pixels); around stars at every distance.
constexpr double kBodyCentreScoringRange = 250;
bool withinBodyCentreRange(core::Vec2 body, core::Vec2 centre);
// Whether withinBodyCentreRange may be true: false when the squared distance
// is clearly beyond the range, which is most pairs (no function call, no
// square root).
inline bool mayBeWithinBodyCentreRange(core::Vec2 body, core::Vec2 centre) {
    constexpr double range2 = kBodyCentreScoringRange * kBodyCentreScoringRange;
    const double dx = centre.x - body.x;
    const double dy = centre.y - body.y;
    return !(dx * dx + dy * dy > range2 * (1 + 1e-9));
}

} // namespace sim
