#include "deflector/deflector_paddles.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"
#include "deflector/deflector_control.h"
#include "sim/has_gravity.h"

#include <cmath>

namespace deflector {
namespace {

// The paddle's shape, in its own coordinates: a slab 240 long and 24 thick
// whose long side runs 140 degrees clockwise from the body's x axis. With the
// rotations the controller gives (angle - 50 and angle - 230 degrees) the slab
// then lies along the circle, square to the line from the star. The art
// (deflector_red.svg, deflector_green.svg) draws the same slab.
constexpr double kLength = 240;
constexpr double kThickness = 24;
constexpr double kSlabDegrees = 140;

platform::FixtureDef paddleFixture() {
    const double a = core::degToRad(kSlabDegrees);
    const core::Vec2 along{core::cos(a) * kLength / 2, core::sin(a) * kLength / 2};
    const core::Vec2 across{-core::sin(a) * kThickness / 2, core::cos(a) * kThickness / 2};
    return {.shape = platform::PolygonShape{{{-along.x - across.x, -along.y - across.y},
                                             {along.x - across.x, along.y - across.y},
                                             {along.x + across.x, along.y + across.y},
                                             {-along.x + across.x, -along.y + across.y}}},
            .density = 1,
            .restitution = 0.9,
            .friction = 0.1,
            .kinematic = true};
}

const DeflectorControl_O* controllerOf(const core::Instance& paddle, core::InstanceId id) {
    return paddle.world().find<DeflectorControl_O>(id);
}

} // namespace

void DeflectorPaddle::onCreate() {
    const core::IdList& stars = g().planetList;
    if (!stars.empty()) star_id = stars.front();
    bindFixture(paddleFixture());
}

void DeflectorRed_sO::onCreate() {
    DeflectorPaddle::onCreate();
    setSprite(core::SpriteId::DeflectorRed_S);
}

void DeflectorGreen_sO::onCreate() {
    DeflectorPaddle::onCreate();
    setSprite(core::SpriteId::DeflectorGreen_S);
}

double DeflectorRed_sO::angle() const {
    const DeflectorControl_O* c = controllerOf(*this, controller_id);
    return c == nullptr ? 0 : c->angle02;
}

double DeflectorGreen_sO::angle() const {
    const DeflectorControl_O* c = controllerOf(*this, controller_id);
    return c == nullptr ? 0 : c->angle01;
}

// Screen axes, y downward: the angle turns clockwise.
void DeflectorPaddle::onLateUpdate() {
    const core::Instance* star = world().get(star_id);
    if (star == nullptr) return; // stays where it is
    const core::Vec2 s = star->centreOfMass();
    const double theta = angle();
    const double t = core::degToRad(theta);
    setPhysicsPosition({s.x + rad * core::cos(t), s.y + rad * core::sin(t)});
    setPhysicsRotation(theta + rotationOffset());
}

bool DeflectorPaddle::hasContactHandlerFor(core::Kind other) const {
    return core::isKindOf(other, sim::HasGravity_PO::kKind);
}

void DeflectorPaddle::writeFields(core::FieldWriter& out) const {
    out.field("controller_id", controller_id);
    out.field("star_id", star_id);
    out.field("rad", rad);
}

} // namespace deflector
