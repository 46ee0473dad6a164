/*
 * Takes a snapshot of a running game world as a BodySet of circles. Stars and the kinds that have
 * a positive radius in their BodyKindInfo are copied; other instances are left out.
 */
#include "bench/body_set_of_world.h"

#include "core/game.h"
#include "sim/body_kinds.h"
#include "sim/stars.h"

#include <cmath>
#include <numbers>

namespace bench {

BodySet bodySetOf(core::World& world, const platform::PhysicsWorldDef& def) {
    BodySet set;
    set.pixelsPerMetre = def.pixelsPerMetre;
    // Whole-number division: 90 updates at 30 frames a second give 3.
    set.updatesPerFrame = def.updatesPerSecond / def.framesPerSecond;
    set.updatesPerSecond = def.updatesPerSecond;
    set.iterations = def.iterations;
    set.gConst = world.game().globals().G_Const;
    world.forEachInstance([&](core::Instance& instance) {
        if (!instance.hasBody()) return;
        BareBody b;
        if (const auto* star = dynamic_cast<const sim::Star*>(&instance)) {
            // The star's fixture: its radius from its area, as the adapter keeps it.
            const double density = star->fixtureDensity(star->star_fix);
            // Area is mass over density, and the radius is the root of area over pi: an area of pi
            // square metres gives 1 metre, or 32 pixels at 32 pixels per metre.
            const double areaM2 = star->mass() / density;
            b.radius = std::sqrt(areaM2 / std::numbers::pi) * def.pixelsPerMetre;
            b.density = density;
            // Restitution, friction and angular damping stay at BareBody's zero for a star.
            b.linearDamping = 0.1;
            b.star = true;
        } else if (const sim::BodyKindInfo* info = sim::bodyKindInfo(instance.kind()); info && info->radius > 0) {
            const platform::FixtureDef fixture = sim::bodyFixture(*info);
            b.radius = info->radius;
            b.density = fixture.density;
            b.restitution = fixture.restitution;
            b.friction = fixture.friction;
            b.linearDamping = fixture.linearDamping;
            b.angularDamping = fixture.angularDamping;
        } else {
            // Returns from the lambda, so just this instance is skipped.
            return;
        }
        b.x = instance.x;
        b.y = instance.y;
        const platform::Vec2 v = instance.velocity();
        b.vx = v.x;
        b.vy = v.y;
        set.bodies.push_back(b);
    });
    return set;
}

} // namespace bench
