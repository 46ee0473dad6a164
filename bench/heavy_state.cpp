#include "bench/heavy_state.h"

#include "core/game.h"
#include "director/runtime_data_manager.h"
#include "director/spawn_table.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "sim/has_gravity.h"
#include "sim/stars.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace bench {
namespace {

using core::Game;
using core::World;
using platform::Vec2;

constexpr double kWorld = 61440; // MASSIVE
constexpr double kPixelsPerMetre = 32;

void chooseMassiveCrazy(core::GameGlobals& g) {
    g.usert_room_width = kWorld;
    g.usert_room_height = kWorld;
    g.small_world = 0;
    g.large_world = 0;
    g.massive_world = 1;
    g.num_asteroids = 30; // the MASSIVE box wins over CRAZY's 100
    g.max_asteroids = 8000;
}

// Stars on a grid over the world, kinds interleaved.
std::vector<core::InstanceId> placeStars(World& world, int perKind) {
    using Place = core::Instance& (*)(World&, double, double);
    const Place kinds[] = {
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::planet01_O>(x, y); },
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::RedGiant>(x, y); },
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::RedDwarf>(x, y); },
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::WhiteDwarf>(x, y); },
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::BlackHole>(x, y); },
    };
    const int total = perKind * 5;
    const int columns = static_cast<int>(std::ceil(std::sqrt(total)));
    const int rows = (total + columns - 1) / columns;
    const double dx = kWorld / columns;
    const double dy = kWorld / rows;
    std::vector<core::InstanceId> stars;
    for (int i = 0; i < total; ++i) {
        const double x = dx * (i % columns + 0.5);
        const double y = dy * (i / columns + 0.5);
        stars.push_back(kinds[i % 5](world, x, y).id());
    }
    return stars;
}

// Sets `body` on a circular orbit around `star` (clockwise on the screen) at
// distance r: the speed at which the star's pull (distances in pixels, as the
// game measures them) is the centripetal force.
void orbit(core::Instance& body, const core::Instance& star, double r, double angleDeg, double gConst) {
    const Vec2 c = star.centreOfMass();
    const double a = angleDeg * std::numbers::pi / 180;
    body.setPhysicsPosition({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    const double pull = gConst * star.mass() / (r * r); // m/s^2 on any mass
    const double speed = std::sqrt(pull * r / kPixelsPerMetre) * kPixelsPerMetre; // px/s
    body.setVelocity({-speed * std::sin(a), speed * std::cos(a)});
}

} // namespace

void buildHeavyState(Game& game, const HeavyStateSize& size) {
    game.start();
    game.runFrame(); // the menu's first frame
    core::GameGlobals& g = game.globals();
    chooseMassiveCrazy(g);
    g.room_select = 4;
    game.goTo(core::SceneId::Areana04);
    game.runFrame();
    World& world = game.world();

    const std::vector<core::InstanceId> stars = placeStars(world, size.starsPerKind);
    // The end of placement: the director and the asteroid field, whose belts
    // go around one of the stars.
    g.world_config = 0;
    world.create<director::RuntimeDataManager>(0, 0);
    world.create<sim::Create_objs>(0, 0);

    auto& random = game.random();
    auto randomStar = [&]() -> const core::Instance& {
        return *world.get(stars[static_cast<std::size_t>(random.irandomRange(0, stars.size() - 1))]);
    };

    // Registered bodies of every kind the director makes, as it makes them.
    const double codes[] = {0, 1, 2, 3, 8};
    for (std::size_t i = 0; i < size.bodies; ++i) {
        const director::SpawnRow* row = director::spawnRow(codes[i % 5]);
        sim::HasGravity_PO& body = row->create(world, 0, 0);
        (g.*(row->registry)).push_back(body.id());
        if (row->orbitCentre) g.num_orbitors += 1;
        body.obj_health = row->health;
        body.obj_num = row->kindCode;
        if (row->setsScore) body.has_score = 1;
        orbit(body, randomStar(), random.randomRange(600, 3500), random.randomRange(0, 360), g.G_Const);
    }

    // Asteroids: star debris, on orbits of their own.
    for (std::size_t i = world.count<sim::Asteroid_CO>(); i < size.asteroids; ++i) {
        auto& asteroid = world.create<sim::Asteroid_CO>(0, 0);
        asteroid.has_score = 0;
        asteroid.obj_num = 10;
        asteroid.obj_health = 1;
        orbit(asteroid, randomStar(), random.randomRange(300, 3600), random.randomRange(0, 360), g.G_Const);
    }
}

} // namespace bench
