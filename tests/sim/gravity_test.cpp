// The gravity field: the pull of one source, the sum over every source, the
// lists it reads and the scoring calls it makes.

#include "sim/bodies.h"
#include "sim/gravity.h"
#include "sim/stars.h"
#include "tests/sim/sim_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <numbers>
#include <vector>

namespace {

constexpr double kPixelsPerMetre = 32;
constexpr double kFrameSeconds = 1.0 / 30;

// Velocity change in px/s that a force (N) held through one frame gives.
double kick(double force, double mass) { return kPixelsPerMetre * force / mass * kFrameSeconds; }

TEST(GravityAB, PullOfAStarOnABody) {
    test::SimWorld s;
    const auto& star = s.make<sim::planet01_O>(4000, 4000);
    // 0.06673 * 306 * 130388.37 (a new planet01_O) / 1000^2
    const auto [force, theta] = sim::GravityAB(306, 5000, 4000, star);
    EXPECT_NEAR(force, 2.662449612745586, 1e-9);
    EXPECT_DOUBLE_EQ(theta, std::numbers::pi); // toward the star, to the left
    const core::Vec2 f = sim::pullComponents({force, theta});
    EXPECT_NEAR(f.x, -force, 1e-12);
    EXPECT_NEAR(f.y, 0, 1e-12);
    // Straight above the body on the screen: y component negative.
    const core::Vec2 up = sim::pullComponents(sim::GravityAB(306, 4000, 4500, star));
    EXPECT_NEAR(up.x, 0, 1e-9);
    EXPECT_LT(up.y, 0);
}

TEST(GravityAB, CoincidentCentresPullNothing) {
    test::SimWorld s;
    const auto& star = s.make<sim::planet01_O>(4000, 4000);
    const auto pull = sim::GravityAB(306, 4000, 4000, star);
    EXPECT_EQ(pull[0], 0);
    EXPECT_EQ(pull[1], 0);
    const core::Vec2 f = sim::pullComponents(pull);
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y));
}

TEST(GravityStep, ABodyAloneWithOneStarFeelsExactlyItsPull) {
    test::SimWorld s;
    const auto& star = s.make<sim::planet01_O>(4000, 4000);
    auto& body = s.make<sim::Object01_CO>(4200, 4000);
    const double force = sim::GravityAB(body.mass(), 4200, 4000, star)[0];
    s.run(2); // the first late update pulls, the second frame's advance moves
    EXPECT_NEAR(body.velocity().x, -kick(force, body.mass()), 1e-4 * kick(force, body.mass()));
    EXPECT_NEAR(body.velocity().y, 0, 1e-9);
}

// Asteroids next to one another take their late updates in one loop: the
// plain ones, and those that go the whole way between them (scored, wounded,
// off the map), each get what they would alone. (The first takes the pulls
// ahead; a death changes the physics world, and every step after it checks
// what was taken.)
TEST(GravityStep, ARunOfAsteroidsStepsEachAsItWouldAlone) {
    test::SimWorld s;
    const auto& star = s.make<sim::planet01_O>(4000, 4000);
    struct Placed {
        sim::Asteroid_CO* asteroid;
        core::Vec2 pullTowards; // a unit vector
    };
    std::vector<Placed> pulled;
    const auto place = [&](core::Vec2 at, double score) -> sim::Asteroid_CO& {
        auto& a = s.make<sim::Asteroid_CO>(at.x, at.y);
        a.has_score = score;
        const core::Vec2 d{4000 - at.x, 4000 - at.y};
        pulled.push_back({&a, d * (1 / std::hypot(d.x, d.y))});
        return a;
    };
    place({4200, 4000}, 0);
    place({4000, 4200}, 0);
    place({3800, 4000}, 1);
    place({4000, 3800}, 0);
    const core::InstanceId wounded = s.make<sim::Asteroid_CO>(4300, 4300).id();
    place({4000, 4400}, 0);
    const core::InstanceId strayed = s.make<sim::Asteroid_CO>(-2000, 4000).id();
    s.world().find<sim::Asteroid_CO>(wounded)->obj_health = 0;
    std::vector<double> kicks;
    for (const Placed& p : pulled)
        kicks.push_back(kick(sim::GravityAB(p.asteroid->mass(), p.asteroid->x, p.asteroid->y, star)[0],
                             p.asteroid->mass()));
    s.run(2);
    EXPECT_FALSE(s.world().exists(wounded));
    EXPECT_FALSE(s.world().exists(strayed));
    for (std::size_t i = 0; i < pulled.size(); ++i) {
        const core::Vec2 v = pulled[i].asteroid->velocity();
        const core::Vec2 expected = pulled[i].pullTowards * kicks[i];
        EXPECT_NEAR(v.x, expected.x, 1e-4 * kicks[i]) << "asteroid " << i;
        EXPECT_NEAR(v.y, expected.y, 1e-4 * kicks[i]) << "asteroid " << i;
    }
}

TEST(GravityStep, TwoRegisteredBodiesPullEachOtherEquallyAndOppositely) {
    test::SimWorld s;
    auto& light = s.make<sim::Object01_CO>(3000, 3000);
    auto& heavy = s.make<sim::Object04_CO>(3000, 3400);
    s.g().obj1List = {light.id()};
    s.g().obj4List = {heavy.id()};
    s.run(2);
    const core::Vec2 pl = light.velocity() * light.mass();
    const core::Vec2 ph = heavy.velocity() * heavy.mass();
    EXPECT_GT(light.velocity().y, 0); // down, toward the heavy body
    EXPECT_LT(heavy.velocity().y, 0);
    EXPECT_NEAR(pl.y, -ph.y, 1e-4 * std::abs(pl.y));
    EXPECT_NEAR(pl.x, 0, 1e-6);
    EXPECT_NEAR(ph.x, 0, 1e-6);
}

TEST(GravityStep, SkipsItselfDeadEntriesAndComets) {
    test::SimWorld s;
    auto& body = s.make<sim::Object02_CO>(3000, 3000);
    auto& comet = s.make<sim::Object04_CO>(3300, 3000); // heavy, but listed as a comet only
    s.g().obj2List = {body.id()};
    s.g().obj3List = {core::InstanceId{0x7654321}};
    s.g().commetList = {comet.id()};
    s.run(3);
    EXPECT_EQ(body.velocity(), (core::Vec2{0, 0}));
    EXPECT_EQ(s.g().game_score, 0);
}

TEST(GravityStep, CoincidentBodiesStayFinite) {
    test::SimWorld s;
    auto& a = s.make<sim::Object01_CO>(3000, 3000);
    auto& b = s.make<sim::Object01_CO>(3000, 3000);
    s.g().obj1List = {a.id(), b.id()};
    sim::gravityStep(a); // before any advance has pushed them apart
    sim::gravityStep(b);
    s.run(3);
    for (const auto* body : {&a, &b}) {
        EXPECT_TRUE(std::isfinite(body->velocity().x) && std::isfinite(body->velocity().y));
        EXPECT_TRUE(std::isfinite(body->x) && std::isfinite(body->y));
    }
}

// ---- scoring calls ----

struct RangeCase {
    double distance;
    double score;
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.distance << " px"; }
};

class LargeBodyCentre : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LargeBodyCentre, ScoresOnlyWithin250Pixels) {
    test::SimWorld s;
    auto& centre = s.make<sim::Object03_CO>(3000, 3000);
    s.g().obj3List = {centre.id()};
    auto& body = s.make<sim::Object01_CO>(3000 + GetParam().distance, 3000);
    ASSERT_EQ(body.sectors.size(), 4u);
    sim::gravityStep(body);
    EXPECT_EQ(s.g().game_score, GetParam().score);
    body.has_score = 0; // debris and field asteroids make no call
    body.sectors.assign(4, 0);
    sim::gravityStep(body);
    EXPECT_EQ(s.g().game_score, GetParam().score);
}

INSTANTIATE_TEST_SUITE_P(Distances, LargeBodyCentre,
                         ::testing::Values(RangeCase{100, 0.25}, RangeCase{249, 0.25}, RangeCase{251, 0},
                                           RangeCase{2000, 0}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             return std::to_string(static_cast<int>(info.param.distance)) + "px";
                         });

TEST(GravityStep, StarsAreScoredAroundAtAnyDistance) {
    test::SimWorld s;
    s.make<sim::planet01_O>(500, 500);
    auto& body = s.make<sim::Object03_CO>(7000, 7000);
    body.obj_num = 2; // a large planet scores three times
    sim::gravityStep(body);
    EXPECT_EQ(s.g().game_score, 0.75);
    EXPECT_EQ(body.sectors, (std::vector<std::uint8_t>{0, 1, 0, 0})); // the star is up and to the left
}

TEST(GravityStep, SlotsFollowTheListPositions) {
    test::SimWorld s;
    auto& star = s.make<sim::planet01_O>(4000, 1000);   // slot 0
    auto& large = s.make<sim::Object03_CO>(1000, 3000); // slot S + 0 = 1
    auto& heavy = s.make<sim::Object04_CO>(5000, 3000); // slot S + T + 0 = 2
    s.g().obj3List = {large.id()};
    s.g().obj4List = {heavy.id()};
    s.g().num_orbitors = 3;
    // Near the large body (only that centre's slot besides the star's), and
    // near the heavy one.
    auto& body = s.make<sim::Object01_CO>(1200, 3100);
    auto& body2 = s.make<sim::Object01_CO>(4800, 3100);
    sim::gravityStep(body);
    sim::gravityStep(body2);
    // Star up-right of the first body (quadrant 1), large body up-left (2).
    EXPECT_EQ(body.sectors, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    // Star up-left of the second (2), heavy body up-right (1).
    EXPECT_EQ(body2.sectors, (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(s.g().game_score, 4 * 0.25);
    EXPECT_TRUE(star.alive());
}

// The field reads every body's centre of mass and mass; between two syncs
// these come from what the position sync read, and give way to the physics
// world's own the moment anything in it changes.
struct Weight : public core::KindOf<Weight, core::Instance, "Weight"> {
    platform::FixtureId fixture = 0;
    void onCreate() override {
        fixture = bindFixture({.shape = platform::CircleShape{.radius = 32}, .density = 1, .linearDamping = 0});
    }
};

TEST(GravityField, ReadsOfABodyFollowAMoveOrANewDensityWithinTheFrame) {
    test::SimWorld s;
    auto& body = s.world().create<Weight>(640, 320);
    s.h.run(1); // a position sync
    const double mass = body.mass();
    ASSERT_NEAR(mass, std::numbers::pi, 1e-5);
    EXPECT_EQ(body.centreOfMass(), (core::Vec2{640, 320}));
    body.setPhysicsPosition({960, 480});
    EXPECT_EQ(body.centreOfMass(), (core::Vec2{960, 480}));
    body.setFixtureDensity(body.fixture, 3);
    EXPECT_DOUBLE_EQ(body.mass(), 3 * mass);
    s.h.run(1); // the next sync reads them afresh
    EXPECT_EQ(body.centreOfMass(), (core::Vec2{960, 480}));
    EXPECT_DOUBLE_EQ(body.mass(), 3 * mass);
}

} // namespace
