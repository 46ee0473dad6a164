/*
 * Turns the pull of the listed sources on one body into a single force and the scoring calls that
 * go with it. gravityStep first asks GravitySources for a sum taken ahead and has one worked out
 * if there is none, then scores and applies the force. GravityAB gives the pull of one pair in
 * polar form, which pullComponents turns into screen axes.
 */
#include "sim/gravity.h"

#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"
#include "core/gravity_law.h"
#include "sim/gravity_sources.h"
#include "sim/has_gravity.h"
#include "sim/score_zones.h"

#include <cmath>
#include <optional>

namespace sim {

std::array<double, 2> GravityAB(double mass1, double x1, double y1, const core::Instance& source) {
    const core::Vec2 c2 = source.centreOfMass();
    const core::PullTerm<double> term = core::pullTerm(c2.x - x1, c2.y - y1, source.g().G_Const * mass1, source.mass());
    const double force = term.q * term.d;
    if (!term.pulls || !std::isfinite(force)) return {0, 0};
    return {force, core::degToRad(core::pointDirection(x1, y1, c2.x, c2.y))};
}

core::Vec2 pullComponents(const std::array<double, 2>& pull) {
    const auto [force, theta] = pull;
    // y grows downward, so the sine is negated: a force of 10 at 90 degrees becomes (0, -10), up
    // the screen.
    return {force * core::cos(theta), -force * core::sin(theta)};
}

std::optional<core::Vec2> gravityStep(HasGravity_PO& body) {
    GravitySources* sources = &body.world().scratch<GravitySources>();
    GravitySources::BodyPull pull;
    if (!sources->standingPull(body, pull)) {
        sources = &GravitySources::of(body.world());
        if (sources->noLists()) return std::nullopt;
        pull = sources->pullOn(body);
    }
    // The scoring calls, in the order of the sources: every star, and the
    // large bodies within range.
    if (core::isSet(body.has_score)) {
        // Bearings that came with the sum are used as they are; otherwise the scoring centres are
        // tested here one by one.
        if (pull.zones) {
            scoreBearings(body, *pull.zones, body.obj_num);
        } else {
            const std::uint32_t self = static_cast<std::uint32_t>(body.id().index());
            for (const ScoringCentre& centre : sources->centres()) {
                // Each centre carries its own slot, so leaving out the body itself does not shift
                // the slots of the others.
                if (sources->sourceSlot(centre.index) == self) continue;
                const core::Vec2 at = sources->position(centre.index);
                if (centre.withinRangeOnly && !withinBodyCentreRange(pull.at, at)) continue;
                ScoreZones(body, pull.at, at, centre.slot, body.obj_num);
            }
        }
    }
    const core::Vec2 force{pull.sum.x, pull.sum.y};
    body.applyForceAtCentre(force);
    return force;
}

} // namespace sim
