#include "sim/score_zones.h"

#include "core/game.h"
#include "core/geometry.h"
#include "sim/has_gravity.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace sim {
namespace {

struct Multiplier {
    double kindCode;
    double points;
};

constexpr std::array<Multiplier, 4> kMultipliers{{
    {9, 1.5}, // comet
    {3, 2},   // heavy body
    {8, 2.5}, // extra-large planet
    {2, 3},   // large planet
}};
constexpr double kDefaultMultiplier = 1;

constexpr double kQuarter = 0.25;

// Where one offset from the body to the centre is more than this many times
// the other, both are far from 0 on the scale of the bearing's round-off, so
// their signs alone tell the quadrant, as the bearing would.
constexpr double kClearOfTheAxes = 1e-9;

// One check of the four flags of one centre against the bearing theta.
// A bearing exactly on 90, 180 or 270 leaves the flag of the quadrant below
// it as it was.
void checkQuadrants(std::uint8_t* flags, double theta, double points, double& score) {
    std::uint8_t& f1 = flags[0];
    std::uint8_t& f2 = flags[1];
    std::uint8_t& f3 = flags[2];
    std::uint8_t& f4 = flags[3];
    if (theta >= 0 && theta < 90 && f1 == 0) {
        score += points;
        f1 = 1;
    } else if (theta > 90) {
        f1 = 0;
    }
    if (theta >= 90 && theta < 180 && f2 == 0) {
        score += points;
        f2 = 1;
    } else if (theta < 90 || theta > 180) {
        f2 = 0;
    }
    if (theta >= 180 && theta < 270 && f3 == 0) {
        score += points;
        f3 = 1;
    } else if (theta < 180 || theta > 270) {
        f3 = 0;
    }
    if (theta >= 270 && theta < 360 && f4 == 0) {
        score += points;
        f4 = 1;
    } else if (theta < 270) {
        f4 = 0;
    }
}

// The quadrant (0 to 3) of a bearing in the middle of one (45, 135, 225 or
// 315, which is what zoneBearing gives wherever the signs decide), else -1.
int middleQuadrant(double theta) {
    if (!(theta >= 0 && theta < 360)) return -1;
    const int q = static_cast<int>(theta * (1.0 / 90));
    return theta == 45 + 90 * q ? q : -1;
}

// checkQuadrants for a bearing in the middle of quadrant q, without its
// chain of comparisons (which quadrant comes next is anyone's guess, so each
// comparison there may be mispredicted): that quadrant's flag is set, scoring
// if it was 0, and the other three are cleared.
void checkMiddle(std::uint8_t* flags, int q, double points, double& score) {
    std::uint8_t kept = flags[q];
    if (kept == 0) {
        score += points;
        kept = 1;
    }
    flags[0] = flags[1] = flags[2] = flags[3] = 0;
    flags[q] = kept;
}

} // namespace

// The bearing from the body to the centre (degrees, counter-clockwise on the
// screen, in [0, 360)) as far as the quadrant checks can tell it apart: the
// middle of its quadrant when the offsets' signs decide it (no atan2), else
// the bearing itself. Only a bearing on or within round-off of an axis (0, 90,
// 180, 270), or coincident centres, or offsets that are not finite, take the
// atan2; there a rounded bearing may land exactly on the boundary, and the
// checks treat a bearing of exactly 90, 180 or 270 apart.
double zoneBearing(core::Vec2 body, core::Vec2 centre) {
    const double across = centre.x - body.x;    // to the right
    const double up = -(centre.y - body.y);      // up the screen
    const double a = std::fabs(across);
    const double u = std::fabs(up);
    if (a > kClearOfTheAxes * u && u > kClearOfTheAxes * a && a <= DBL_MAX && u <= DBL_MAX) {
        // Neither offset is 0 here. Picked without branching: which quadrant
        // comes next is anyone's guess, so a branch would often be
        // mispredicted. Up and to the right is quadrant 0, then counter-
        // clockwise.
        const int down = up < 0;
        const int left = across < 0;
        return 45 + 90 * (2 * down + (down ^ left));
    }
    return core::pointDirection(body, centre);
}

bool withinBodyCentreRange(core::Vec2 a, core::Vec2 b) {
    // Decided on the squared distance (no square root) except within
    // round-off of the edge.
    constexpr double range2 = kBodyCentreScoringRange * kBodyCentreScoringRange;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double d2 = dx * dx + dy * dy;
    if (d2 < range2 * (1 - 1e-9)) return true;
    if (d2 > range2 * (1 + 1e-9)) return false;
    return core::pointDistance(a, b) < kBodyCentreScoringRange;
}

double scoreMultiplier(double kindCode) {
    for (const Multiplier& row : kMultipliers)
        if (row.kindCode == kindCode) return row.points;
    return kDefaultMultiplier;
}

void ScoreZones(HasGravity_PO& body, const core::Instance& centre, std::size_t slot, double kindCode) {
    ScoreZones(body, body.centreOfMass(), centre.centreOfMass(), slot, kindCode);
}

void ScoreZones(HasGravity_PO& body, core::Vec2 bodyCentre, core::Vec2 centreCentre, std::size_t slot,
                double kindCode) {
    scoreBearing(body, zoneBearing(bodyCentre, centreCentre), slot, kindCode);
}

void scoreBearing(HasGravity_PO& body, double theta, std::size_t slot, double kindCode) {
    const ZoneCheck check{slot, theta};
    scoreBearings(body, {&check, 1}, kindCode);
}

void scoreBearings(HasGravity_PO& body, std::span<const ZoneCheck> checks, double kindCode) {
    if (checks.empty()) return;
    const double points = kQuarter * scoreMultiplier(kindCode);
    std::size_t groups = 0;
    for (const ZoneCheck& check : checks) groups = std::max(groups, check.slot + 1);
    std::vector<std::uint8_t>& sectors = body.sectors;
    if (sectors.size() < 4 * groups) sectors.resize(4 * groups, 0);
    // The same additions in the same order, kept in a register: a store to a
    // byte flag may alias anything, so `game_score` itself would be reloaded
    // after each one.
    double& gameScore = body.g().game_score;
    double score = gameScore;
    for (const ZoneCheck& check : checks) {
        std::uint8_t* flags = &sectors[4 * check.slot];
        if (const int q = middleQuadrant(check.bearing); q >= 0)
            checkMiddle(flags, q, points, score);
        else
            checkQuadrants(flags, check.bearing, points, score);
    }
    gameScore = score;
}

} // namespace sim
