#include "sim/commet.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/world.h"
#include "sim/commet_tail.h"

#include <cmath>

namespace sim {

using platform::Vec2;

platform::FixtureDef commetFixture() {
    // Dynamic, not kinematic: Box2D gives a kinematic body infinite mass and
    // ignores forces on it, yet the comet must have the mass its density gives
    // and be moved by the director's push and by gravity.
    return {.shape = platform::PolygonShape{{{24, 8}, {28, 18}, {18, 28}, {12, 28}, {6, 24}, {2, 14}, {4, 6}, {16, 4}}},
            .density = Commet_CO::kFullDensity,
            .restitution = 0,
            .friction = 0,
            .linearDamping = 0.1,
            .angularDamping = 0,
            .group = 0,
            .kinematic = false,
            .sensor = false,
            .awake = true};
}

void Commet_CO::onCreate() {
    setSprite(platform::SpriteId::Commet_S);
    commet_fix = bindFixture(commetFixture());
    has_score = 1;
    obj_health = 0.75;
    obj_num = 0;
    off_view = 0;
    asteroid_off_map = 0;
    allocateSectors();
    g().p05_mass = mass();
}

double Commet_CO::speedPerFrame() const { return speed() / core::Game::kFramesPerSecond; }

// Every frame the density is pulled back toward 200 and pushed down by how fast
// the comet moves relative to how near each star is; each star's step starts
// from the density the previous one left.
void Commet_CO::onEarlyUpdate() {
    if (!(mass() > 0)) {
        destroy();
        return;
    }
    const double v = speedPerFrame();
    const Vec2 at = centreOfMass();
    for (core::InstanceId id : g().planetList) {
        const core::Instance* star = world().get(id);
        if (star == nullptr) continue;
        const double k = v / core::pointDistance(at, star->centreOfMass());
        const double next = kFullDensity - fixtureDensity(commet_fix) * k;
        // A star exactly at the comet's centre of mass (d = 0) would give an
        // infinite or undefined wear: that star is left out of this frame's.
        if (!std::isfinite(next)) continue;
        setFixtureDensity(commet_fix, next);
    }
}

// Drawn before the comet's own image, which covers the start of the tail.
void Commet_CO::onBackDraw() {
    if (g().planetList.empty()) return;
    const Vec2 from = centreOfMass();
    const Vec2 tail = tailVector(*this);
    if (!std::isfinite(tail.x) || !std::isfinite(tail.y)) return;
    canvas().line(from, from + tail, kTailWidth, kTailNear, kTailFar);
}

void Commet_CO::writeFields(core::FieldWriter& out) const {
    out.field("commet_fix", static_cast<double>(commet_fix));
    HasGravity_PO::writeFields(out);
}

} // namespace sim
