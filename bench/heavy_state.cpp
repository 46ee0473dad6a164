/*
 * Drives a Game through its own menu into the sandbox, fills the world with stars and orbiting
 * bodies, and measures whether the result is the state asked for. buildHeavyState comes first, on
 * a game not yet started; primeBurstWave then readies some stars, whose bursts show in the counts
 * only after a further frame. countState reads the world as it stands, and mismatches compares
 * those counts with ranges worked out from the same HeavyStateSize, so the builder and the
 * expectations have to change together.
 */
#include "bench/heavy_state.h"

#include "core/game.h"
#include "director/runtime_data_manager.h"
#include "director/spawn_table.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "sim/has_gravity.h"
#include "sim/stars.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>
#include <vector>

namespace bench {
namespace {

using core::Game;
using core::World;
using platform::Vec2;

constexpr double kMassiveWorld = 61440; // pixels square
constexpr double kCrazyShowerCap = 8000;
constexpr double kMassiveAsteroids = 30; // the world-size box wins over CRAZY's 100
constexpr double kSandboxScene = 4;
constexpr double kPixelsPerMetre = 32;
// Frames the menu may take before it goes to the sandbox.
constexpr int kMenuFrames = 10;

// What the menu's boxes read: MASSIVE and CRAZY on, their siblings off. Every
// other key is left to its default.
void writeSettings(const Game& game) {
    std::ofstream out(game.settingsPath(), std::ios::trunc);
    out << "[config]\n"
        << "easy=0\nhard=0\nVhard=1\n"
        << "small=0\nmedium=0\nlarge=1\n";
}

// As `--scene 4`: room_select is 4 when the menu is entered, so its first
// early update goes to the sandbox.
bool enterSandbox(Game& game) {
    // Set before start(), so that the hook is in place when the menu is first entered.
    game.setSceneEnteredHook([](Game& g, core::SceneId scene) {
        if (scene == core::SceneId::MainMenu) g.globals().room_select = kSandboxScene;
    });
    game.start();
    for (int i = 0; i < kMenuFrames && game.scene() != core::SceneId::Areana04; ++i) game.runFrame();
    // Without this, a later return to the menu would set room_select to the sandbox again.
    game.setSceneEnteredHook({});
    return game.scene() == core::SceneId::Areana04;
}

// Reads the size and difficulty back from the game instead of assuming that the settings file took
// effect. Comparing with == is exact, as the constants are whole numbers.
bool isMassiveCrazy(Game& game) {
    const core::GameGlobals& g = game.globals();
    const World& world = game.world();
    return g.massive_world == 1 && g.small_world == 0 && g.large_world == 0 && world.width == kMassiveWorld &&
           world.height == kMassiveWorld && g.num_asteroids == kMassiveAsteroids && g.max_asteroids == kCrazyShowerCap;
}

// Stars on a grid over the world, kinds interleaved.
std::vector<core::InstanceId> placeStars(World& world, int perKind) {
    using Place = core::Instance& (*)(World&, double, double);
    // Lambdas without captures convert to plain function pointers, so five different create calls
    // fit one array. Its length is the 5 used below and in both expectations.
    const Place kinds[] = {
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::planet01_O>(x, y); },
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::RedGiant>(x, y); },
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::RedDwarf>(x, y); },
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::WhiteDwarf>(x, y); },
        [](World& w, double x, double y) -> core::Instance& { return w.create<sim::BlackHole>(x, y); },
    };
    const int total = perKind * 5;
    // Ten of each kind make 50 stars: ceil(7.07) gives 8 columns and (50 + 7) / 8 gives 7 rows, so
    // cells of 7680 by about 8777 pixels. perKind must be at least 1, since the row count divides
    // by columns.
    const int columns = static_cast<int>(std::ceil(std::sqrt(total)));
    const int rows = (total + columns - 1) / columns;
    const double dx = world.width / columns;
    const double dy = world.height / rows;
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
    // The centripetal rule needs r in metres, and the result goes back to pixels. With a pull of 2
    // m/s^2 at 1600 px, r is 50 m and the speed 10 m/s, or 320 px/s.
    const double speed = std::sqrt(pull * r / kPixelsPerMetre) * kPixelsPerMetre; // px/s
    // At right angles to the radius: at angle 0 the body sits on the star's +x side and moves
    // along +y. The star's own velocity is not added, so the circle assumes a star at rest.
    body.setVelocity({-speed * std::sin(a), speed * std::cos(a)});
}

bool isStar(const core::Instance& instance) { return dynamic_cast<const sim::Star*>(&instance) != nullptr; }

} // namespace

StateCounts countState(Game& game) {
    World& world = game.world();
    StateCounts counts;
    for (const core::InstanceId id : game.globals().planetList)
        if (world.exists(id)) ++counts.stars;
    counts.asteroids = world.count<sim::Asteroid_CO>();
    // Relies on asteroids being counted as HasGravity_PO too.
    counts.bodies = world.count<sim::HasGravity_PO>() - counts.asteroids;
    // Without physics both counts stay 0, which mismatches reports unless the world is empty.
    if (const platform::Physics* physics = world.physics()) {
        counts.physicsBodies = physics->bodyCount();
        counts.touchingPairs = physics->contacts().size();
    }
    return counts;
}

// At the default size: 50 stars, 7600 to 8400 asteroids, 180 to 200 bodies and at most 800
// touching pairs.
StateExpectation heavyStateExpectation(const HeavyStateSize& size) {
    const std::size_t stars = 5 * static_cast<std::size_t>(size.starsPerKind);
    return {.name = "heavy orbiting state",
            .stars = {stars, stars},
            .asteroids = {size.asteroids * 95 / 100, size.asteroids * 105 / 100},
            .bodies = {size.bodies * 9 / 10, size.bodies},
            .touchingPairs = {0, size.asteroids / 10}};
}

StateExpectation burstWaveExpectation(const HeavyStateSize& size) {
    const std::size_t stars = 5 * static_cast<std::size_t>(size.starsPerKind);
    // By default 25 of 50, as many as primeBurstWave takes from 50 live stars. That gives 10100 to
    // 10900 asteroids and 1000 to 25000 touching pairs.
    const std::size_t bursting = stars / 2;
    return {.name = "burst wave",
            .stars = {stars - bursting, stars - bursting},
            .asteroids = {size.asteroids * 95 / 100 + bursting * 100, size.asteroids * 105 / 100 + bursting * 100},
            .bodies = {size.bodies * 9 / 10, size.bodies},
            .touchingPairs = {bursting * 40, bursting * 1000}};
}

std::vector<std::string> mismatches(const StateCounts& counts, const StateExpectation& expected) {
    std::vector<std::string> wrong;
    auto check = [&](const char* what, std::size_t got, StateExpectation::Range range) {
        if (got < range.low || got > range.high)
            wrong.push_back(std::string(what) + ": " + std::to_string(got) + ", not in [" + std::to_string(range.low) +
                            ", " + std::to_string(range.high) + "]");
    };
    check("stars", counts.stars, expected.stars);
    check("asteroids", counts.asteroids, expected.asteroids);
    check("bodies", counts.bodies, expected.bodies);
    check("touching pairs", counts.touchingPairs, expected.touchingPairs);
    // Summed from the counts and not the ranges, so this check stays exact where the ranges allow
    // slack.
    const std::size_t all = counts.stars + counts.asteroids + counts.bodies;
    if (counts.physicsBodies != all)
        wrong.push_back("physics bodies: " + std::to_string(counts.physicsBodies) +
                        ", not stars + asteroids + bodies (" + std::to_string(all) + ")");
    return wrong;
}

bool buildHeavyState(Game& game, const HeavyStateSize& size) {
    writeSettings(game);
    if (!enterSandbox(game)) {
        std::cerr << "heavy state: the menu did not go to the sandbox\n";
        return false;
    }
    if (!isMassiveCrazy(game)) {
        std::cerr << "heavy state: the sandbox was not entered in a MASSIVE world on CRAZY\n";
        return false;
    }
    World& world = game.world();
    core::GameGlobals& g = game.globals();

    const std::vector<core::InstanceId> stars = placeStars(world, size.starsPerKind);
    // The end of placement: the director and the asteroid field, whose belts
    // go around one of the stars.
    g.world_config = 0;
    world.create<director::RuntimeDataManager>(0, 0);
    world.create<sim::Create_objs>(0, 0);

    auto& random = game.random();
    auto randomStar = [&]() -> const core::Instance& {
        // No frame has run since the stars were placed, so their ids are used without an existence
        // check.
        return *world.get(stars[static_cast<std::size_t>(random.irandomRange(0, stars.size() - 1))]);
    };

    // Registered bodies of every kind the director makes, as it makes them.
    const double codes[] = {0, 1, 2, 3, 8};
    for (std::size_t i = 0; i < size.bodies; ++i) {
        // Cycling through the codes makes 40 of each from the default 200. Each code must have a
        // row, as the pointer is used directly.
        const director::SpawnRow* row = director::spawnRow(codes[i % 5]);
        sim::HasGravity_PO& body = row->create(world, 0, 0);
        (g.*(row->registry)).push_back(body.id());
        // The row decides which globals list the id joins, through a pointer to member, and
        // whether the body counts as an orbiter.
        if (row->orbitCentre) g.num_orbitors += 1;
        body.obj_health = row->health;
        body.obj_num = row->kindCode;
        if (row->setsScore) body.has_score = 1;
        // With the default 50 stars a cell is at least 7680 pixels across, so this orbit, and an
        // asteroid's of up to 3600, starts inside its own star's cell (half-width 3840).
        orbit(body, randomStar(), random.randomRange(600, 3500), random.randomRange(0, 360), g.G_Const);
    }

    // Asteroids: star debris, on orbits of their own.
    for (std::size_t i = world.count<sim::Asteroid_CO>(); i < size.asteroids; ++i) {
        // The loop starts from the asteroids already in the world, so size.asteroids is a total:
        // if 30 are there, 7970 are added.
        auto& asteroid = world.create<sim::Asteroid_CO>(0, 0);
        asteroid.has_score = 0;
        asteroid.obj_num = 10;
        asteroid.obj_health = 1;
        orbit(asteroid, randomStar(), random.randomRange(300, 3600), random.randomRange(0, 360), g.G_Const);
    }
    // True is returned whatever the warm-up leaves behind; countState and mismatches tell whether
    // the state holds.
    for (int i = 0; i < size.warmUpFrames; ++i) game.runFrame();
    return true;
}

std::size_t primeBurstWave(Game& game, std::size_t count) {
    World& world = game.world();
    std::size_t primed = 0;
    const core::IdList stars = game.globals().planetList;
    // The step goes by list position, so a skipped entry is not replaced by its neighbour and
    // fewer than count may be primed. In placement order, indices 0, 2, 4, 6, 8 are kinds 0, 2, 4,
    // 1, 3, so each kind gets its share.
    for (std::size_t i = 0; i < stars.size() && primed < count; i += 2) {
        core::Instance* instance = world.get(stars[i]);
        if (instance == nullptr || !isStar(*instance)) continue;
        auto& star = static_cast<sim::Star&>(*instance);
        star.setFixtureDensity(star.star_fix, sim::kStarBurstDensity);
        ++primed;
    }
    return primed;
}

} // namespace bench
