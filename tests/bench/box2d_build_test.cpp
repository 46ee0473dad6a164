// The Box2D the game links is the build made from the source package without
// its profiling timers: a step of many free bodies reads no clock, so every
// field of its profile stays zero; and its broadphase margin is the widened
// one (0.5 m), seen in the fattened box of a new proxy. While bodies may not
// sleep, the bodies that touch nothing are solved together after the islands
// that have contacts, each moving as it would alone.

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// Where a lone body is when the touching pair's contact reports its impulses.
class LoneBodyWatch : public b2ContactListener {
public:
    explicit LoneBodyWatch(const b2Body*& lone) : lone_(lone) {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {
        if (lone_ != nullptr) seen.push_back(lone_->GetPosition().x);
    }
    std::vector<float> seen;

private:
    const b2Body*& lone_;
};

b2Body* addBall(b2World& world, b2Vec2 position, b2Vec2 velocity) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = position;
    bd.linearVelocity = velocity;
    b2Body* body = world.CreateBody(&bd);
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    body->CreateFixture(&shape, 1.0f);
    return body;
}

TEST(Box2dBuild, SolvesLoneBodiesTogetherAfterTheIslandsWhileNoneMaySleep) {
    constexpr float kStep = 1.0f / 90;
    for (const bool sleeping : {false, true}) {
        SCOPED_TRACE(sleeping ? "sleeping allowed" : "sleeping not allowed");
        b2World world(b2Vec2(0, 0));
        world.SetAllowSleeping(sleeping);
        const b2Body* lone = nullptr;
        LoneBodyWatch watch(lone);
        world.SetContactListener(&watch);
        // A pair closing on each other, then free bodies with forces on them.
        // The world lists its newest body first, so the free ones are its
        // first seeds, and Box2D alone would solve them before the pair.
        addBall(world, {0, 0}, {1, 0});
        addBall(world, {0.95f, 0}, {-1, 0});
        world.Step(kStep, 20, 20); // the pair begins touching
        struct Free {
            b2Body* body;
            b2Vec2 position, velocity, force;
        };
        std::vector<Free> free;
        for (int i = 0; i < 5; ++i) {
            const b2Vec2 position(10.0f + 3.0f * static_cast<float>(i), 0.25f * static_cast<float>(i));
            const b2Vec2 velocity(static_cast<float>(i) - 2.0f, 1.5f);
            const b2Vec2 force(0.5f * static_cast<float>(i), -1.0f);
            b2Body* body = addBall(world, position, velocity);
            body->ApplyForceToCenter(force, true);
            free.push_back({body, position, velocity, force});
        }
        lone = free.back().body;
        world.Step(kStep, 20, 20);

        ASSERT_FALSE(watch.seen.empty()); // the pair touched in that step
        if (sleeping)
            EXPECT_NE(watch.seen.front(), free.back().position.x); // solved in its turn, before the pair
        else
            EXPECT_EQ(watch.seen.front(), free.back().position.x); // not solved yet when the pair reported
        // Each free body moved once, by its own force alone.
        for (const Free& f : free) {
            const float h = kStep;
            const b2Vec2 v = f.velocity + (h * (1.0f / f.body->GetMass())) * f.force;
            EXPECT_FLOAT_EQ(f.body->GetLinearVelocity().x, v.x);
            EXPECT_FLOAT_EQ(f.body->GetLinearVelocity().y, v.y);
            EXPECT_FLOAT_EQ(f.body->GetPosition().x, f.position.x + h * v.x);
            EXPECT_FLOAT_EQ(f.body->GetPosition().y, f.position.y + h * v.y);
        }
    }
}

} // namespace
