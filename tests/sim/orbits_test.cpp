// Orbits close: a body circling a star keeps its orbit turn after turn, and
// turns in the period Kepler's third law gives for its launch energy. Scene 1
// (four physics updates a frame) with bodies launched by a drag, and the
// sandbox (three a frame) with a star placed by hand.

#include "core/game.h"
#include "director/spawn_table.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "sim/stars.h"
#include "tests/sim/pointer_drag.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPixelsPerMetre = 32;
constexpr double kFramesPerSecond = 30;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kTurns = 10;

// The star's gravitational parameter in px^3/s^2: the pull G m M / d^2 (d in
// pixels) in newtons on m kilograms, as pixels per second squared.
double mu(const core::Instance& star) { return kPixelsPerMetre * star.g().G_Const * star.mass(); }

double distance(core::Vec2 a, core::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Semi-major axis from vis-viva.
double semiMajorAxis(double r, double speed, double mu) { return 1 / (2 / r - speed * speed / mu); }

double keplerPeriodFrames(double a, double mu) { return kTwoPi * std::sqrt(a * a * a / mu) * kFramesPerSecond; }

// What a body does over `kTurns` turns around a star, sampled once a frame
// from the state its first sample shows.
struct OrbitTrack {
    double launchA = 0;          // semi-major axis of the first sample
    double launchR = 0;          // its distance from the star
    double periodFrames = 0;     // mean time of a turn
    double lastTurnA = 0;        // (nearest + farthest) / 2 over the last turn
    double nearest = 1e9, farthest = 0; // over all turns
    bool survived = false;
};

OrbitTrack track(test::HeadlessGame& h, const sim::HasGravity_PO& body, const sim::Star& star) {
    OrbitTrack t;
    const double m = mu(star);
    const auto bearing = [&] {
        const core::Vec2 c = star.centreOfMass(), b = body.centreOfMass();
        return std::atan2(b.y - c.y, b.x - c.x);
    };
    t.launchR = distance(body.centreOfMass(), star.centreOfMass());
    const core::Vec2 v = body.velocity();
    t.launchA = semiMajorAxis(t.launchR, std::hypot(v.x, v.y), m);
    const int limit = static_cast<int>(3 * kTurns * keplerPeriodFrames(t.launchA, m));

    double swept = 0, previous = bearing();
    double lastNearest = 1e9, lastFarthest = 0;
    for (int frame = 1; frame <= limit; ++frame) {
        h.run();
        if (!body.alive() || !star.alive()) return t;
        const double r = distance(body.centreOfMass(), star.centreOfMass());
        const double now = bearing();
        const double step = std::remainder(now - previous, kTwoPi);
        previous = now;
        const double before = std::abs(swept);
        swept += step;
        t.nearest = std::min(t.nearest, r);
        t.farthest = std::max(t.farthest, r);
        if (before >= kTwoPi * (kTurns - 1)) {
            lastNearest = std::min(lastNearest, r);
            lastFarthest = std::max(lastFarthest, r);
        }
        if (std::abs(swept) >= kTwoPi * kTurns) {
            // The turn ended between the last two samples.
            const double past = (std::abs(swept) - kTwoPi * kTurns) / std::abs(step);
            t.periodFrames = (frame - past) / kTurns;
            t.lastTurnA = (lastNearest + lastFarthest) / 2;
            t.survived = true;
            return t;
        }
    }
    return t;
}

// A small planet at `at` given `velocity` by a push, as the director brings
// bodies into play.
sim::HasGravity_PO& spawnSmallPlanet(core::World& world, core::Vec2 at, core::Vec2 velocity) {
    const director::SpawnRow& row = *director::spawnRow(0);
    sim::HasGravity_PO& body = row.create(world, at.x, at.y);
    core::GameGlobals& g = world.game().globals();
    (g.*row.registry).push_back(body.id());
    body.obj_health = row.health;
    body.obj_num = row.kindCode;
    // The push that gives `velocity` over one frame.
    const double n = body.mass() * kFramesPerSecond / kPixelsPerMetre;
    body.applyForceAtCentre({velocity.x * n, velocity.y * n});
    return body;
}

// Scene 1 on a 1280 x 720 display: a window pixel is 3 world pixels and the
// star is at window (640, 320). Its asteroid field is taken away: the star
// swallows the asteroids that fall in and pulls harder with every one.
struct Scene1 {
    Scene1() {
        h.startIn(core::SceneId::Areana01);
        star = h.world().find<sim::planet01_O>(h.g().planetList.at(0));
        h.world().forEach<sim::Create_objs>([](sim::Create_objs& field) { field.destroy(); });
        h.world().forEach<sim::Asteroid_CO>([](sim::Asteroid_CO& asteroid) { asteroid.destroy(); });
    }
    test::HeadlessGame h{7};
    sim::planet01_O* star = nullptr;
};

// Launched to the right from above the star by a drag held 30 frames: the
// drag's length sets the speed, and so how far the orbit is from a circle.
TEST(Scene1Orbit, LaunchedBodiesTurnInKeplersPeriodAndKeepTheirOrbit) {
    struct Case {
        double height; // window pixels above the star
        double drag;   // window pixels
    };
    for (const Case c : {Case{40, 3.4}, Case{55, 3.0}, Case{75, 1.5}}) {
        SCOPED_TRACE(testing::Message() << c.height * 3 << " px above the star");
        Scene1 s;
        ASSERT_NE(s.star, nullptr);
        s.h.g().selected = 0;
        const double y = 320 - c.height;
        test::drag(s.h, {640 - c.drag, y}, {640, y}, 30, {640, y});
        ASSERT_EQ(s.h.g().obj1List.size(), 1u);
        const auto* body = s.h.world().find<sim::Object01_CO>(s.h.g().obj1List[0]);
        ASSERT_NE(body, nullptr);

        const OrbitTrack t = track(s.h, *body, *s.star);
        ASSERT_TRUE(t.survived);
        const double kepler = keplerPeriodFrames(t.launchA, mu(*s.star));
        // A bound orbit, visibly not a circle.
        EXPECT_GT(std::abs(t.launchA / t.launchR - 1), 0.03);
        EXPECT_NEAR(t.periodFrames, kepler, 0.01 * kepler);
        EXPECT_NEAR(t.lastTurnA, t.launchA, 0.01 * t.launchA);
    }
}

// A body on a circle stays on it: its distance from the star, sampled every
// frame of ten turns.
void expectCircleHolds(test::HeadlessGame& h, const sim::Star& star, double radius) {
    const core::Vec2 c = star.centreOfMass();
    const double speed = std::sqrt(mu(star) / radius);
    // Above the star, moving right (clockwise on the screen).
    const auto& body = spawnSmallPlanet(h.world(), {c.x, c.y - radius}, {speed, 0});
    h.run();
    const OrbitTrack t = track(h, body, star);
    ASSERT_TRUE(t.survived);
    EXPECT_GT(t.nearest, 0.99 * radius);
    EXPECT_LT(t.farthest, 1.01 * radius);
}

TEST(Scene1Orbit, ABodyOnACircleIsStillOnItAfterTenTurns) {
    Scene1 s;
    ASSERT_NE(s.star, nullptr);
    expectCircleHolds(s.h, *s.star, 150);
}

TEST(SandboxOrbit, ABodyOnACircleIsStillOnItAfterTenTurns) {
    test::HeadlessGame h{3};
    h.startIn(core::SceneId::Areana04);
    // Star placement is skipped: the star is put straight into the world.
    const auto& star = h.world().create<sim::planet01_O>(h.world().width / 2, h.world().height / 2);
    h.run();
    expectCircleHolds(h, star, 200);
}

} // namespace
