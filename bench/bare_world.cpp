/*
 * Steps circles with Box2D alone and times it. The constructor turns a BodySet's pixels into
 * metres and sorts the bodies into stars and the rest. After that each frame is a call to
 * applyStarPull and then one to step, since step clears the forces at its end. The world owns the
 * bodies, and the two lists just point into it.
 */
#include "bench/bare_world.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace bench {

struct BareWorld::Impl {
    b2World world{b2Vec2(0, 0)};
    double pixelsPerMetre = 32;
    int updates = 3;
    float timeStep = 1.0f / 90;
    int iterations = 20;
    double gConst = 0.06673;
    std::vector<b2Body*> stars;
    std::vector<b2Body*> bodies; // everything that feels the stars
};

BareWorld::BareWorld(const BodySet& set) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.pixelsPerMetre = set.pixelsPerMetre;
    m.updates = set.updatesPerFrame;
    m.timeStep = 1.0f / static_cast<float>(set.updatesPerSecond);
    m.iterations = set.iterations;
    m.gConst = set.gConst;
    // Box2D would otherwise clear the forces after each Step, and with three updates a frame the
    // pull would act on the first alone.
    m.world.SetAutoClearForces(false);
    m.world.SetAllowSleeping(false);
    const double s = m.pixelsPerMetre;
    for (const BareBody& b : set.bodies) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        // At 32 pixels per metre, x = 64 becomes 2 metres.
        bd.position.Set(static_cast<float>(b.x / s), static_cast<float>(b.y / s));
        bd.linearVelocity.Set(static_cast<float>(b.vx / s), static_cast<float>(b.vy / s));
        bd.linearDamping = static_cast<float>(b.linearDamping);
        bd.angularDamping = static_cast<float>(b.angularDamping);
        b2Body* body = m.world.CreateBody(&bd);
        b2CircleShape shape;
        shape.m_radius = static_cast<float>(b.radius / s);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = static_cast<float>(b.density);
        fd.restitution = static_cast<float>(b.restitution);
        fd.friction = static_cast<float>(b.friction);
        body->CreateFixture(&fd);
        (b.star ? m.stars : m.bodies).push_back(body);
    }
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
BareWorld::~BareWorld() = default;

void BareWorld::applyStarPull() {
    Impl& m = *impl_;
    for (b2Body* body : m.bodies) {
        const b2Vec2 at = body->GetWorldCenter();
        double fx = 0, fy = 0;
        for (const b2Body* star : m.stars) {
            const b2Vec2 c = star->GetWorldCenter();
            // Distances are in pixels, masses in Box2D's units. For dx = 30 and dy = 40, d2 is
            // 2500 and d is 50, so 0.6 of f goes to fx and 0.8 to fy.
            const double dx = (double(c.x) - at.x) * m.pixelsPerMetre;
            const double dy = (double(c.y) - at.y) * m.pixelsPerMetre;
            const double d2 = dx * dx + dy * dy;
            // A body right on a star has no direction to be pulled in; written this way the test
            // also skips NaN.
            if (!(d2 > 0)) continue;
            const double f = m.gConst * body->GetMass() * star->GetMass() / d2;
            const double d = std::sqrt(d2);
            fx += f * dx / d;
            fy += f * dy / d;
        }
        body->ApplyForceToCenter(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), true);
    }
}

double BareWorld::step() {
    Impl& m = *impl_;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < m.updates; ++i) m.world.Step(m.timeStep, m.iterations, m.iterations);
    m.world.ClearForces();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t BareWorld::bodyCount() const { return static_cast<std::size_t>(impl_->world.GetBodyCount()); }

double BareWorld::profiledStepMs() const { return impl_->world.GetProfile().step; }

} // namespace bench
