// The physics adapter and values beyond its float: a position or velocity
// that Box2D's float cannot hold is refused, so it never reaches Box2D's
// assertions or makes a body's state infinite.

#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::Vec2;

std::unique_ptr<platform::Physics> makeWorld() {
    return platform::makeBox2dPhysics({.pixelsPerMetre = 32, .updatesPerSecond = 60, .framesPerSecond = 30});
}

platform::FixtureDef ball() {
    platform::FixtureDef f;
    f.shape = platform::CircleShape{16, {}};
    f.density = 1;
    return f;
}

const double kFar[] = {1e300, -1e300, 32 * 3.5e38, std::numeric_limits<double>::infinity(), std::nan("")};

TEST(PhysicsRange, BodiesAreNotCreatedWhereFloatCannotHoldThePosition) {
    auto world = makeWorld();
    for (const double far : kFar) {
        SCOPED_TRACE(far);
        EXPECT_EQ(world->createBody(1, {far, 0}, 0), 0u);
        EXPECT_EQ(world->createBody(1, {0, far}, 0), 0u);
    }
    EXPECT_EQ(world->bodyCount(), 0u);
    // As far as float goes is still a place.
    const platform::BodyId edge = world->createBody(1, {32 * 3e38, -32 * 3e38}, 0);
    ASSERT_NE(edge, 0u);
    EXPECT_EQ(world->bodyCount(), 1u);
}

TEST(PhysicsRange, PositionsAndVelocitiesBeyondFloatAreRefused) {
    auto world = makeWorld();
    const platform::BodyId body = world->createBody(1, {100, 200}, 0);
    world->addFixture(body, ball());
    world->setVelocity(body, {64, -32});
    for (const double far : kFar) {
        SCOPED_TRACE(far);
        world->setPosition(body, {far, 10});
        world->setPosition(body, {10, far});
        world->setVelocity(body, {far, 0});
        world->setVelocity(body, {0, far});
    }
    EXPECT_EQ(world->position(body), (Vec2{100, 200}));
    EXPECT_EQ(world->velocity(body), (Vec2{64, -32}));
    world->advance();
    const Vec2 at = world->position(body);
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_NEAR(at.x, 100 + 64.0 / 30, 0.05); // on at its own speed (less a little damping)
}

} // namespace
