#include "sim/commet_tail.h"

#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"
#include "sim/commet.h"

#include <cmath>

namespace sim {

using platform::Vec2;

std::array<double, 2> CommetTail(const core::Instance& star, const Commet_CO& comet) {
    const double m = comet.mass();
    const double magnitude = m > 0 ? 3 * (comet.g().p05_mass / m) * comet.speedPerFrame() : 0;
    return {magnitude, core::pointDistance(comet.centreOfMass(), star.centreOfMass())};
}

platform::Vec2 tailVector(const Commet_CO& comet) {
    const core::IdList& stars = comet.g().planetList;
    const core::World& world = comet.world();
    double s = 0;
    for (core::InstanceId id : stars)
        if (const core::Instance* star = world.get(id)) s += CommetTail(*star, comet)[1];
    if (stars.size() < 2) s *= 2;
    // Every star sits on the comet's centre of mass: no way is "away".
    if (!(s > 0)) return {};
    const Vec2 from = comet.centreOfMass();
    platform::Vec2 tail;
    for (core::InstanceId id : stars) {
        const core::Instance* star = world.get(id);
        if (star == nullptr) continue;
        const auto [magnitude, d] = CommetTail(*star, comet);
        if (!(d > 0)) continue;
        const double a = core::degToRad(core::pointDirection(from, star->centreOfMass()));
        const double w = (s - d) / s;
        // (-cos a, sin a) points from the star to the comet in world axes.
        tail.x += -w * magnitude * core::cos(a);
        tail.y += w * magnitude * core::sin(a);
    }
    return tail;
}

} // namespace sim
