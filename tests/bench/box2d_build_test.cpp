// The Box2D the game links is the build made from the source package without
// its profiling timers: a step of many free bodies reads no clock, so every
// field of its profile stays zero; its broadphase margin is Box2D's own
// (0.1 m) for a new proxy and for a body touching another, and the widened
// one (0.5 m) for a body that touches nothing, seen in the fattened boxes. While bodies may not
// sleep, the bodies that touch nothing are solved together after the islands
// that have contacts, each moving as it would alone, and islands are solved
// side by side with the same bits as one after another.

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// The margin of a body's proxy: as created, then after it has moved beyond
// its box alone, beside a body whose box overlaps its own, or touching one.
TEST(Box2dBuild, FattensProxiesByTheTightMarginWhileTouchingElseTheWideOne) {
    struct Case {
        const char* what;
        float neighbour; // how far off a second body moves beside it (0: none)
        bool moved;
        float margin;
    };
    const Case cases[] = {
        {"a new proxy", 0, false, 0.1f},
        {"a body alone, moved", 0, true, 0.5f},
        {"a body whose box overlaps another's, moved", 2.15f, true, 0.5f},
        {"a body touching another, moved", 1.5f, true, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b2World world(b2Vec2(0, 0));
        world.SetAllowSleeping(false);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(10, 10);
        bd.linearVelocity.Set(90.0f, 0); // out of its box within the step
        b2Body* body = world.CreateBody(&bd);
        b2CircleShape shape;
        shape.m_radius = 1;
        body->CreateFixture(&shape, 1.0f);
        if (c.neighbour > 0) {
            b2BodyDef nd = bd;
            nd.position.Set(10 + c.neighbour, 10);
            b2Body* other = world.CreateBody(&nd);
            other->CreateFixture(&shape, 1.0f);
        }
        if (c.moved) world.Step(1.0f / 90, 20, 20);
        ASSERT_EQ(world.GetContactCount() > 0, c.neighbour > 0);
        // The first proxy of a fresh world's tree is its node 0; its box
        // reaches the margin (and no more) beyond the circle on the side it
        // does not move to.
        const b2AABB fat = world.GetContactManager().m_broadPhase.GetFatAABB(0);
        const b2Vec2 at = body->GetPosition();
        EXPECT_NEAR(fat.lowerBound.y, at.y - 1 - c.margin, 1e-4);
        EXPECT_NEAR(fat.upperBound.y, at.y + 1 + c.margin, 1e-4);
    }
}

// Clusters of overlapping balls, each an island of its own, with enough
// contacts to be solved side by side; and far off a pair of bodies that
// touch, the second one `staticPair` or dynamic. With a static body in an
// island, every island is solved one after another, as found.
std::vector<b2Body*> clusters(b2World& world, bool staticPair) {
    std::vector<b2Body*> balls;
    for (int c = 0; c < 12; ++c)
        for (int i = 0; i < 30; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(40.0f * static_cast<float>(c) + 0.13f * static_cast<float>(i % 6),
                            0.11f * static_cast<float>(i / 6));
            bd.linearVelocity.Set(static_cast<float>(i % 5) - 2.0f, static_cast<float>(i % 3) - 1.0f);
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape shape;
            shape.m_radius = 0.5f;
            body->CreateFixture(&shape, 1.0f);
            balls.push_back(body);
        }
    for (int k = 0; k < 2; ++k) {
        b2BodyDef bd;
        bd.type = k == 1 && staticPair ? b2_staticBody : b2_dynamicBody;
        bd.position.Set(-100.0f + 0.9f * static_cast<float>(k), 0);
        b2Body* body = world.CreateBody(&bd);
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        body->CreateFixture(&shape, 1.0f);
    }
    return balls;
}

TEST(Box2dBuild, IslandsSolvedSideBySideMoveAsSolvedOneAfterAnother) {
    b2World together(b2Vec2(0, 0)), inTurn(b2Vec2(0, 0));
    together.SetAllowSleeping(false);
    inTurn.SetAllowSleeping(false);
    const std::vector<b2Body*> a = clusters(together, false);
    const std::vector<b2Body*> b = clusters(inTurn, true);
    int most = 0;
    for (int step = 0; step < 20; ++step) {
        together.Step(1.0f / 90, 20, 20);
        inTurn.Step(1.0f / 90, 20, 20);
        most = std::max(most, together.GetContactCount());
    }
    EXPECT_GT(most, 2048); // enough to be solved side by side (while they still touched)
    EXPECT_EQ(together.GetContactCount(), inTurn.GetContactCount());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(a[i]->GetPosition().x, b[i]->GetPosition().x);
        ASSERT_EQ(a[i]->GetPosition().y, b[i]->GetPosition().y);
        ASSERT_EQ(a[i]->GetLinearVelocity().x, b[i]->GetLinearVelocity().x);
        ASSERT_EQ(a[i]->GetAngle(), b[i]->GetAngle());
    }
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
