#include "sim/score_zones.h"

#include "core/game.h"
#include "core/geometry.h"
#include "sim/has_gravity.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// What a check does to a centre's four flags, by where its bearing lies. The
// quadrant it `enters` (if any) scores when its flag was 0, and that flag is
// then 1; the flags that `keep` marks with 0 are cleared; the rest stay as they
// were. This is the rule on the bearing itself:
//   f1: entered on [0, 90),    cleared above 90
//   f2: entered on [90, 180),  cleared below 90 and above 180
//   f3: entered on [180, 270), cleared below 180 and above 270
//   f4: entered on [270, 360), cleared below 270
// so a bearing exactly on 90, 180 or 270 leaves the flag of the quadrant
// below it as it was, and NaN leaves every flag alone.
struct FlagRule {
    std::int8_t enters; // -1: none
    std::array<std::uint8_t, 4> keep; // 0xff: not cleared
};

constexpr std::uint8_t K = 0xff; // kept (or entered)
constexpr std::uint8_t C = 0;    // cleared

constexpr std::array<FlagRule, kBearingKinds> kFlagRules{{
    {-1, {K, C, C, C}}, // below 0
    {0, {K, C, C, C}},  // [0, 90)
    {1, {K, K, C, C}},  // 90
    {1, {C, K, C, C}},  // (90, 180)
    {2, {C, K, K, C}},  // 180
    {2, {C, C, K, C}},  // (180, 270)
    {3, {C, C, K, K}},  // 270
    {3, {C, C, C, K}},  // (270, 360)
    {-1, {C, C, C, K}}, // 360 and beyond
    {-1, {K, K, K, K}}, // NaN
}};

// (Always inlined: called out of line, the score went through memory at every
// check.)
[[gnu::always_inline]] inline void checkFlags(std::uint8_t* flags, ZoneBearing bearing, double points, double& score) {
    const FlagRule& rule = kFlagRules[static_cast<std::size_t>(bearing)];
    // All four at once (byte by byte, each store could alias the rule).
    std::uint32_t word, keep;
    std::memcpy(&word, flags, 4);
    std::memcpy(&keep, rule.keep.data(), 4);
    word &= keep;
    std::memcpy(flags, &word, 4);
    if (rule.enters >= 0 && flags[rule.enters] == 0) {
        score += points;
        flags[rule.enters] = 1;
    }
}

// Makes room for flag group `groups - 1` (see ScoreZones).
std::vector<std::uint8_t>& sectorsFor(HasGravity_PO& body, std::size_t groups) {
    std::vector<std::uint8_t>& sectors = body.sectors;
    if (sectors.size() < 4 * groups) sectors.resize(4 * groups, 0);
    return sectors;
}

} // namespace

ZoneBearing bearingKind(double theta) {
    if (std::isnan(theta)) return ZoneBearing::NotANumber;
    if (theta < 0) return ZoneBearing::BelowZero;
    if (theta < 90) return ZoneBearing::Quadrant0;
    if (theta == 90) return ZoneBearing::On90;
    if (theta < 180) return ZoneBearing::Quadrant1;
    if (theta == 180) return ZoneBearing::On180;
    if (theta < 270) return ZoneBearing::Quadrant2;
    if (theta == 270) return ZoneBearing::On270;
    if (theta < 360) return ZoneBearing::Quadrant3;
    return ZoneBearing::From360;
}

// The offsets' signs decide the quadrant (no atan2) except on or within
// round-off of an axis (0, 90, 180, 270), for coincident centres, and for
// offsets that are not finite: there the bearing itself is taken, since a
// rounded bearing may land exactly on an axis.
ZoneBearing zoneBearing(core::Vec2 body, core::Vec2 centre) {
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
        constexpr ZoneBearing kQuadrants[4] = {ZoneBearing::Quadrant0, ZoneBearing::Quadrant1, ZoneBearing::Quadrant2,
                                               ZoneBearing::Quadrant3};
        return kQuadrants[2 * down + (down ^ left)];
    }
    return bearingKind(core::pointDirection(body, centre));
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
    scoreBearing(body, bearingKind(theta), slot, kindCode);
}

void scoreBearing(HasGravity_PO& body, ZoneBearing bearing, std::size_t slot, double kindCode) {
    std::vector<std::uint8_t>& sectors = sectorsFor(body, slot + 1);
    double& gameScore = body.g().game_score;
    checkFlags(&sectors[4 * slot], bearing, kQuarter * scoreMultiplier(kindCode), gameScore);
}

void scoreBearings(HasGravity_PO& body, std::span<const ZoneCheck> checks, double kindCode) {
    if (checks.empty()) return;
    // The flags have left the near caches since the last frame, and the
    // checks, taken in turn, would wait for each of their lines in turn:
    // they are asked for all at once here.
    const std::vector<std::uint8_t>& flags = body.sectors;
    if (!flags.empty()) {
        for (std::size_t at = 0; at < flags.size(); at += 64) __builtin_prefetch(flags.data() + at, 1);
        __builtin_prefetch(flags.data() + flags.size() - 1, 1); // the last line, when they straddle one more
    }
    const double points = kQuarter * scoreMultiplier(kindCode);
    std::size_t groups = 0;
    for (const ZoneCheck& check : checks) groups = std::max<std::size_t>(groups, check.slot + std::size_t{1});
    std::vector<std::uint8_t>& sectors = sectorsFor(body, groups);
    // The same additions in the same order, kept in a register: a store to a
    // byte flag may alias anything, so `game_score` itself would be reloaded
    // after each one.
    double& gameScore = body.g().game_score;
    double score = gameScore;
    for (const ZoneCheck& check : checks) checkFlags(&sectors[4 * check.slot], check.bearing, points, score);
    gameScore = score;
}

} // namespace sim
