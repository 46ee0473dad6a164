// The Box2D the game links is the build made from the source package without
// its profiling timers: a step of many free bodies reads no clock, so every
// field of its profile stays zero; and its broadphase margin is the widened
// one (0.5 m), seen in the fattened box of a new proxy.

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Box2dBuild, StepsWithoutTimers) {
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    for (int i = 0; i < 400; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(static_cast<float>(i % 20) * 0.9f, static_cast<float>(i / 20) * 0.9f);
        bd.linearVelocity.Set(1.0f + static_cast<float>(i % 7), -2.0f);
        b2Body* body = world.CreateBody(&bd);
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        body->CreateFixture(&shape, 1.0f);
    }
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 90, 20, 20);
    EXPECT_GT(world.GetContactCount(), 0); // the steps did the work a profile would time
    const b2Profile& p = world.GetProfile();
    for (const float part : {p.step, p.collide, p.solve, p.solveInit, p.solveVelocity, p.solvePosition, p.broadphase,
                             p.solveTOI})
        EXPECT_EQ(part, 0.0f);
    b2Timer timer;
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

TEST(Box2dBuild, FattensProxiesByHalfAMetre) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(10, 10);
    b2Body* body = world.CreateBody(&bd);
    b2CircleShape shape;
    shape.m_radius = 1;
    body->CreateFixture(&shape, 1.0f);
    // The first proxy of a fresh world's tree is its node 0.
    const b2AABB fat = world.GetContactManager().m_broadPhase.GetFatAABB(0);
    EXPECT_NEAR(fat.upperBound.x - fat.lowerBound.x, 2 + 2 * 0.5f, 1e-5);
    EXPECT_NEAR(fat.lowerBound.y, 10 - 1 - 0.5f, 1e-5);
}

} // namespace
