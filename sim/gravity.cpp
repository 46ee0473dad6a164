#include "sim/gravity.h"

#include "core/game.h"
#include "core/geometry.h"
#include "sim/gravity_sources.h"
#include "sim/has_gravity.h"
#include "sim/score_zones.h"

#include <cmath>
#include <optional>

namespace sim {
namespace {

// Bodies score around a large body only while this close (pixels, centre of
// mass to centre of mass). Around stars they score at every distance.
constexpr double kBodyCentreScoringRange = 250;

// Within kBodyCentreScoringRange of a body centre, decided on the squared
// distance (no square root) except within round-off of the edge.
bool withinScoringRange(core::Vec2 a, core::Vec2 b) {
    constexpr double range2 = kBodyCentreScoringRange * kBodyCentreScoringRange;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double d2 = dx * dx + dy * dy;
    if (d2 < range2 * (1 - 1e-9)) return true;
    if (d2 > range2 * (1 + 1e-9)) return false;
    return core::pointDistance(a, b) < kBodyCentreScoringRange;
}

} // namespace

std::array<double, 2> GravityAB(double mass1, double x1, double y1, const core::Instance& source) {
    const core::Vec2 c2 = source.centreOfMass();
    const double m2 = source.mass();
    const double d = core::pointDistance(x1, y1, c2.x, c2.y);
    const double d2 = d * d;
    if (!(d2 > 0)) return {0, 0};
    const double force = source.g().G_Const * mass1 * m2 / d2;
    if (!std::isfinite(force)) return {0, 0};
    return {force, core::degToRad(core::pointDirection(x1, y1, c2.x, c2.y))};
}

core::Vec2 pullComponents(const std::array<double, 2>& pull) {
    const auto [force, theta] = pull;
    return {force * std::cos(theta), -force * std::sin(theta)};
}

std::optional<core::Vec2> gravityStep(HasGravity_PO& body) {
    GravitySources& sources = GravitySources::of(body.world());
    if (sources.noLists()) return std::nullopt;
    const double mass = body.mass();
    const core::Vec2 at = body.centreOfMass();
    const PullSum pull = sources.pullOn(body, mass, at);
    // The scoring calls, in the order of the sources: every star, and the
    // large bodies within range.
    if (core::isSet(body.has_score)) {
        for (const GravitySources::Centre& centre : sources.centres()) {
            if (&sources.instance(centre.index) == &body) continue;
            if (centre.withinRangeOnly && !withinScoringRange(at, sources.position(centre.index))) continue;
            ScoreZones(body, at, sources.position(centre.index), centre.slot, body.obj_num);
        }
    }
    const core::Vec2 force{pull.x, pull.y};
    body.applyForce(force, at);
    return force;
}

} // namespace sim
