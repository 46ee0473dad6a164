#include "bench/bare_world.h"

#include "core/world.h"
#include "sim/body_kinds.h"
#include "sim/stars.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace bench {
namespace {

bool isStar(core::Kind kind) {
    return kind == sim::planet01_O::kKind || kind == sim::RedGiant::kKind || kind == sim::RedDwarf::kKind ||
           kind == sim::WhiteDwarf::kKind || kind == sim::BlackHole::kKind;
}

struct Circle {
    double radius = 0; // pixels
    double density = 0;
    double restitution = 0;
    double friction = 0;
    double linearDamping = 0;
    double angularDamping = 0;
};

// The star fixture's properties besides its radius and density.
Circle starCircle(const sim::Star& star) {
    const double density = star.fixtureDensity(star.star_fix);
    const double areaM2 = star.mass() / density;
    return {.radius = std::sqrt(areaM2 / std::numbers::pi) * 32,
            .density = density,
            .restitution = 0,
            .friction = 0,
            .linearDamping = 0.1,
            .angularDamping = 0};
}

Circle bodyCircle(const sim::BodyKindInfo& info) {
    const platform::FixtureDef def = sim::bodyFixture(info);
    return {.radius = info.radius,
            .density = def.density,
            .restitution = def.restitution,
            .friction = def.friction,
            .linearDamping = def.linearDamping,
            .angularDamping = def.angularDamping};
}

} // namespace

struct BareWorld::Impl {
    b2World world{b2Vec2(0, 0)};
    double pixelsPerMetre = 32;
    int updates = 3;
    float timeStep = 1.0f / 90;
    int iterations = 20;
    std::vector<b2Body*> stars;
    std::vector<b2Body*> bodies; // everything that feels the stars
    double gConst = 0.06673;
};

BareWorld::BareWorld(core::World& game, const platform::PhysicsWorldDef& def) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.pixelsPerMetre = def.pixelsPerMetre;
    m.updates = def.updatesPerSecond / def.framesPerSecond;
    m.timeStep = 1.0f / static_cast<float>(def.updatesPerSecond);
    m.iterations = def.iterations;
    // As the adapter: forces last the whole frame, and no body sleeps.
    m.world.SetAutoClearForces(false);
    m.world.SetAllowSleeping(false);
    game.forEachInstance([&m](core::Instance& instance) {
        if (!instance.hasBody()) return;
        Circle circle;
        const bool star = isStar(instance.kind());
        if (star) {
            circle = starCircle(static_cast<const sim::Star&>(instance));
        } else if (const sim::BodyKindInfo* info = sim::bodyKindInfo(instance.kind()); info && info->radius > 0) {
            circle = bodyCircle(*info);
        } else {
            return;
        }
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        const platform::Vec2 p{instance.x, instance.y};
        bd.position.Set(static_cast<float>(p.x / m.pixelsPerMetre), static_cast<float>(p.y / m.pixelsPerMetre));
        const platform::Vec2 v = instance.velocity();
        bd.linearVelocity.Set(static_cast<float>(v.x / m.pixelsPerMetre), static_cast<float>(v.y / m.pixelsPerMetre));
        bd.linearDamping = static_cast<float>(circle.linearDamping);
        bd.angularDamping = static_cast<float>(circle.angularDamping);
        b2Body* body = m.world.CreateBody(&bd);
        b2CircleShape shape;
        shape.m_radius = static_cast<float>(circle.radius / m.pixelsPerMetre);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = static_cast<float>(circle.density);
        fd.restitution = static_cast<float>(circle.restitution);
        fd.friction = static_cast<float>(circle.friction);
        body->CreateFixture(&fd);
        (star ? m.stars : m.bodies).push_back(body);
    });
}

BareWorld::~BareWorld() = default;

void BareWorld::applyStarPull() {
    Impl& m = *impl_;
    for (b2Body* body : m.bodies) {
        const b2Vec2 at = body->GetWorldCenter();
        double fx = 0, fy = 0;
        for (const b2Body* star : m.stars) {
            const b2Vec2 c = star->GetWorldCenter();
            const double dx = (double(c.x) - at.x) * m.pixelsPerMetre;
            const double dy = (double(c.y) - at.y) * m.pixelsPerMetre;
            const double d2 = dx * dx + dy * dy;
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

} // namespace bench
