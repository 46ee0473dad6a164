#include "sim/gravity.h"

#include "core/game.h"
#include "core/geometry.h"
#include "director/score_zones.h"
#include "sim/has_gravity.h"

#include <cmath>
#include <optional>

namespace sim {
namespace {

using core::IdList;

// Bodies score around a large body only while this close (pixels, centre of
// mass to centre of mass). Around stars they score at every distance.
constexpr double kBodyCentreScoringRange = 250;

// The running sum of one body's pulls, in the order the sources are visited.
struct PullSum {
    double mass;
    core::Vec2 at;
    core::Vec2 total{};

    void add(const core::Instance& source) {
        const core::Vec2 f = pullComponents(GravityAB(mass, at.x, at.y, source));
        total.x += f.x;
        total.y += f.y;
    }
};

// One registry of bodies as sources: dead entries and the body itself are
// skipped. With `slotBase` set, each entry within range is also a scoring
// centre in slot slotBase + its position.
void pullFromBodies(HasGravity_PO& body, const IdList& list, PullSum& sum, std::optional<std::size_t> slotBase) {
    const core::World& world = body.world();
    const bool scores = core::isSet(body.has_score);
    for (std::size_t p = 0; p < list.size(); ++p) {
        const core::Instance* source = world.get(list[p]);
        if (source == nullptr || source->id() == body.id()) continue;
        sum.add(*source);
        if (slotBase && scores &&
            core::pointDistance(sum.at, source->centreOfMass()) < kBodyCentreScoringRange)
            director::ScoreZones(body, *source, *slotBase + p, body.obj_num);
    }
}

} // namespace

std::array<double, 2> GravityAB(double mass1, double x1, double y1, const core::Instance& source) {
    const core::Vec2 c2 = source.centreOfMass();
    const double m2 = source.mass();
    const double d = core::pointDistance(x1, y1, c2.x, c2.y);
    const double d2 = d * d;
    if (!(d2 > 0)) return {0, 0};
    const double force = source.g().G_Const * mass1 * m2 / d2;
    if (!std::isfinite(force)) return {0, 0};
    return {force, core::degToRad(core::pointDirection(x1, y1, c2.x, c2.y))};
}

core::Vec2 pullComponents(const std::array<double, 2>& pull) {
    const auto [force, theta] = pull;
    return {force * std::cos(theta), -force * std::sin(theta)};
}

void gravityStep(HasGravity_PO& body) {
    const core::GameGlobals& g = body.g();
    if (g.planetList.empty() && g.obj1List.empty() && g.obj2List.empty() && g.obj3List.empty() &&
        g.obj4List.empty() && g.obj5List.empty())
        return;

    const std::size_t stars = g.planetList.size();
    const std::size_t largeBodies = g.obj3List.size();
    PullSum sum{.mass = body.mass(), .at = body.centreOfMass()};

    // Every entry of planetList is a live star; the lookup only guards memory.
    for (std::size_t p = 0; p < g.planetList.size(); ++p) {
        const core::Instance* star = body.world().get(g.planetList[p]);
        if (star == nullptr) continue;
        sum.add(*star);
        if (core::isSet(body.has_score)) director::ScoreZones(body, *star, p, body.obj_num);
    }
    pullFromBodies(body, g.obj1List, sum, std::nullopt);
    pullFromBodies(body, g.obj2List, sum, std::nullopt);
    pullFromBodies(body, g.obj3List, sum, stars);
    // Heavy bodies and extra-large planets share their slot base.
    const std::size_t obj4Base = stars + largeBodies;
    pullFromBodies(body, g.obj4List, sum, obj4Base);
    pullFromBodies(body, g.obj5List, sum, obj4Base);

    body.applyForceAtCentre(sum.total);
}

} // namespace sim
