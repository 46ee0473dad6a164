// The Box2D physics world as game code sees it: mass from density and area,
// immovable bodies, a frame's forces handed over as one impulse, pixel and degree units,
// collision groups and the filter, contacts per frame, degenerate shapes and
// stale handles.

#include "platform/physics.h"
#include "platform/physics_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

using platform::BodyId;
using platform::BodyOwner;
using platform::ChainShape;
using platform::CircleShape;
using platform::ContactPair;
using platform::FixtureDef;
using platform::FixtureId;
using platform::Physics;
using platform::PhysicsWorldDef;
using platform::PolygonShape;
using platform::Shape;
using platform::Vec2;

// Used to work out expected masses, turn rates and outlines. Written in full because the mass
// checks allow an error of just 1e-9.
constexpr double kPi = 3.14159265358979323846;

// A fresh world at 30 frames a second, so the default of 60 updates a second gives two updates to
// each advance. The pixel scale is left at the default of PhysicsWorldDef; the expected values
// below are worked out at 32 px to the metre, so a different default would break most of them.
// Gravity is zero unless a test asks for it, which leaves a body with no force on it drifting in a
// straight line.
std::unique_ptr<Physics> makeWorld(int updatesPerSecond = 60, Vec2 gravity = {}) {
    PhysicsWorldDef def;
    def.updatesPerSecond = updatesPerSecond;
    def.framesPerSecond = 30;
    def.gravity = gravity;
    return platform::makeBox2dPhysics(def);
}

// A fixture with nothing that bleeds energy, so motion is easy to predict.
FixtureDef plain(Shape shape, double density = 1, int group = 0) {
    FixtureDef f;
    f.shape = std::move(shape);
    f.density = density;
    f.restitution = 0;
    f.friction = 0;
    f.linearDamping = 0;
    f.angularDamping = 0;
    // Group 0 leaves a pair to the collision filter, and with no filter set such bodies pass
    // through each other. Tests that need a contact therefore pass the same positive group for
    // both bodies.
    f.group = group;
    return f;
}

// Radius and offset are in pixels, the offset relative to the body's origin. A radius of 32 is one
// metre, an area of pi square metres.
CircleShape circle(double radius, Vec2 offset = {}) { return CircleShape{radius, offset}; }

// A width x height rectangle centred on the origin.
PolygonShape box(double width, double height) {
    // Half extents, so that the centre of mass falls on the body's origin and a force's lever arm
    // can be read straight from its point. box(64, 64) has corners at 32 px either way and an area
    // of 4 square metres.
    const double x = width / 2, y = height / 2;
    return PolygonShape{{{-x, -y}, {x, -y}, {x, y}, {-x, y}}};
}

// Corners lie on a circle of the given radius, the first on the +x axis, so the flat sides are a
// little nearer the centre than the radius. The area is n/2 * r^2 * sin(2 pi / n): for 12 corners
// at one metre, 6 * sin(30 degrees) = 3 square metres, the figure the mass test expects.
PolygonShape regular(int corners, double radius) {
    PolygonShape p;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * kPi * i / corners;
        p.points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return p;
}

// The order of the two owners in a reported pair is not part of what the tests rely on, so both
// orders match.
bool isPair(const ContactPair& p, BodyOwner a, BodyOwner b) {
    return (p.a == a && p.b == b) || (p.a == b && p.b == a);
}

// Looks at the contact list as the last advance left it. A touch from an earlier frame is gone by
// then, so callers that wait for a contact collect the answer after every advance.
bool touched(const Physics& world, BodyOwner a, BodyOwner b) {
    for (const ContactPair& p : world.contacts())
        if (isPair(p, a, b)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Mass

TEST(PhysicsMass, IsDensityTimesAreaInSquareMetres) {
    struct Case {
        const char* name;
        Shape shape;
        double density;
        double mass;
    };
    // Areas are in square metres at 32 px to the metre. The offset circle has a radius of half a
    // metre: pi/4 * 4 = pi, wherever it sits. The triangle is 2 m by 1 m, halved, times 3. The L
    // is a 2 m square less a 1 m square. The clockwise square guards against a signed area coming
    // out negative, and a chain is a line, so its density adds no mass.
    const std::vector<Case> cases = {
        {"circle of one metre", circle(32), 2, 2 * kPi},
        {"offset circle", circle(16, {40, -8}), 4, kPi},
        {"two-metre square", box(64, 64), 1, 4},
        {"clockwise square", PolygonShape{{{0, 0}, {0, 64}, {64, 64}, {64, 0}}}, 1, 4},
        {"right triangle", PolygonShape{{{0, 0}, {64, 0}, {0, 32}}}, 3, 3},
        {"twelve corners, split for Box2D", regular(12, 32), 1, 3},
        {"concave L", PolygonShape{{{0, 0}, {64, 0}, {64, 32}, {32, 32}, {32, 64}, {0, 64}}}, 1, 3},
        {"closed chain", ChainShape{{{0, 0}, {64, 0}, {64, 64}, {0, 64}}}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld();
        const BodyId body = world->createBody(1, {100, 100}, 0);
        const FixtureId fixture = world->addFixture(body, plain(c.shape, c.density));
        EXPECT_EQ(world->density(fixture), c.density);
        // The tolerance is finer than a float can give: 2 pi stored as a float is already off by
        // about 1.7e-7. The check passes only if the mass is summed in double.
        EXPECT_NEAR(world->mass(body), c.mass, 1e-9);
    }
}

TEST(PhysicsMass, SumsOverFixturesAndFollowsSetDensity) {
    auto world = makeWorld();
    const BodyId body = world->createBody(1, {0, 0}, 0);
    world->addFixture(body, plain(circle(32), 2));
    // Only this handle is kept, as it is the one whose density changes below; the circle's share
    // of the mass, 2 pi, must stay as it is.
    const FixtureId square = world->addFixture(body, plain(box(64, 64), 1));
    EXPECT_NEAR(world->mass(body), 2 * kPi + 4, 1e-9);

    // The square covers 4 square metres, so its share goes from 4 to 12 kg while the circle keeps
    // its own density of 2.
    world->setDensity(square, 3);
    EXPECT_EQ(world->density(square), 3);
    EXPECT_NEAR(world->mass(body), 2 * kPi + 12, 1e-9);
}

// The motion must agree with mass(), also where Box2D's own sums would not:
// a polygon it cannot hold in one piece, and a body with a negative part.
TEST(PhysicsMass, MotionFollowsTheReportedMass) {
    struct Case {
        const char* name;
        std::vector<FixtureDef> fixtures;
    };
    // The last body weighs 2 pi - pi/4, about 5.5 kg, so it is still movable. Its hole on the
    // right moves the centre of mass to the left of the origin, by 16 * 0.25 / 1.75, about 2.3 px.
    const std::vector<Case> cases = {
        {"circle", {plain(circle(32), 2)}},
        {"twelve-corner polygon", {plain(regular(12, 32), 1)}},
        {"forty-corner polygon", {plain(regular(40, 48), 0.5)}},
        {"circle with a negative part", {plain(circle(32), 2), plain(circle(16, {16, 0}), -1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld();
        const BodyId body = world->createBody(1, {0, 0}, 0);
        for (const FixtureDef& f : c.fixtures) world->addFixture(body, f);
        const double m = world->mass(body);
        // The expected velocity divides by this mass, and a body without positive mass would not
        // move at all, so the case stops here if it is not positive.
        ASSERT_GT(m, 0);

        // Pushing at the centre of mass, not the origin, keeps the body from turning, so the
        // velocity depends on the mass alone. The two points differ for the body with a negative
        // part. For the plain circle of 2 pi kg the push gives 6 / 6.283 / 30 * 32, about 1.02
        // px/s.
        world->applyForce(body, {6, 0}, world->centreOfMass(body));
        world->advance();
        // 6 N for one frame (1/30 s), in pixels per second.
        EXPECT_NEAR(world->velocity(body).x, 6 / m / 30 * 32, 1e-4);
        EXPECT_NEAR(world->velocity(body).y, 0, 1e-6);
    }
}

// ---------------------------------------------------------------------------
// Immovable bodies

TEST(PhysicsImmovable, NoPositiveMassMeansNothingMovesIt) {
    struct Case {
        const char* name;
        std::vector<FixtureDef> fixtures;
        double mass;
    };
    // Each row reaches a total of zero or less in a different way. In the net negative one, pi at
    // density 1 and -2 pi at density -2 leave -pi: the sign of the sum decides, not that of a
    // single fixture. mass() still reports the negative figure and does not clamp it to zero.
    const std::vector<Case> cases = {
        {"zero density", {plain(circle(32), 0)}, 0},
        {"negative density", {plain(circle(32), -1)}, -kPi},
        {"net negative", {plain(circle(32), 1), plain(circle(32, {8, 0}), -2)}, -kPi},
        {"chain only", {plain(ChainShape{{{-64, -64}, {64, -64}, {64, 64}, {-64, 64}}}, 3)}, 0},
        {"degenerate only", {plain(PolygonShape{{{0, 0}, {32, 0}}}, 1)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gravity is on so that a body wrongly left movable would also fall, even without the
        // pushes below.
        auto world = makeWorld(60, {0, 9.8});
        const BodyId body = world->createBody(1, {100, 50}, 10);
        for (const FixtureDef& f : c.fixtures) world->addFixture(body, f);
        EXPECT_NEAR(world->mass(body), c.mass, 1e-9);

        // Set after the fixtures, when the body is already immovable: the velocity must not be
        // kept, as the last check reads back zero.
        world->setVelocity(body, {300, 0});
        for (int frame = 0; frame < 10; ++frame) {
            // The point is 32 px to the right of the origin, so on a movable body this would cause
            // a turn as well as a push. Ten frames of it would show up plainly in both position
            // and angle.
            world->applyForce(body, {500, -200}, {132, 50});
            world->advance();
        }
        // Exact equality is fair here: 100 and 50 px are 3.125 and 1.5625 m, which a float holds
        // exactly. Ten degrees in radians has no such exact form, hence the tolerance on the
        // angle.
        EXPECT_EQ(world->position(body), (Vec2{100, 50}));
        EXPECT_NEAR(world->angle(body), 10, 1e-4);
        EXPECT_EQ(world->velocity(body), (Vec2{0, 0}));
    }
}

TEST(PhysicsImmovable, SetDensityMakesABodyImmovableAndMovableAgain) {
    auto world = makeWorld();
    const BodyId body = world->createBody(1, {0, 0}, 0);
    const FixtureId fixture = world->addFixture(body, plain(circle(32), 1));

    // The fixture stays on the body with its shape; only the body's ability to move goes, and
    // density can bring it back below.
    world->setDensity(fixture, 0);
    world->applyForce(body, {100, 0}, {0, 0});
    world->advance();
    EXPECT_EQ(world->position(body), (Vec2{0, 0}));

    // Going from zero to a negative density keeps the body immovable, yet both density and mass
    // are reported with their sign: -2 on pi square metres is -2 pi kg.
    world->setDensity(fixture, -2);
    EXPECT_EQ(world->density(fixture), -2);
    EXPECT_NEAR(world->mass(body), -2 * kPi, 1e-9);
    world->applyForce(body, {100, 0}, {0, 0});
    world->advance();
    EXPECT_EQ(world->position(body), (Vec2{0, 0}));

    // Positive mass again, now pi kg, so the same push finally works: 100 / pi / 30 * 32, about 34
    // px/s after one frame.
    world->setDensity(fixture, 1);
    world->applyForce(body, {100, 0}, {0, 0});
    world->advance();
    EXPECT_GT(world->velocity(body).x, 0);
    EXPECT_GT(world->position(body).x, 0);
}

// ---------------------------------------------------------------------------
// Forces

// The forces of a frame, summed with their torques, change the velocity as if
// held through the frame, whatever the number of updates in it; the updates
// then only drift, so the first advance already moves the body by its new
// velocity times the frame's time (1/30 s).
TEST(PhysicsForces, AFramesForcesActAsOneImpulseAtAnyUpdateRate) {
    // One push, with its point given as an offset so that the table does not depend on where the
    // body starts.
    struct Force {
        Vec2 force;
        Vec2 at; // relative to the centre
    };
    struct Case {
        const char* name;
        std::vector<Force> forces;
        Vec2 velocity;   // px/s after one advance
        double turnRate; // degrees per second after one advance, clockwise on screen
    };
    // A two-metre square of 4 kg: moment of inertia 8/3 kg m^2.
    const double degreesPerRadian = 180 / kPi;
    // In the couple the two forces cancel, so the velocity stays zero, but each acts one metre
    // from the centre and turns the same way: 40 N m for 1/30 s on 8/3 kg m^2 is 0.5 rad/s. A sum
    // that kept the forces but lost their torques would pass the first two rows and fail the last
    // two.
    const std::vector<Case> cases = {
        // (12, 6) N on 4 kg for 1/30 s is (0.1, 0.05) m/s.
        {"at the centre", {{{12, 6}, {0, 0}}}, {3.2, 1.6}, 0},
        {"two at the centre", {{{20, 0}, {0, 0}}, {{-8, 6}, {0, 0}}}, {3.2, 1.6}, 0},
        // 20 N m for 1/30 s on 8/3 kg m^2 is 0.25 rad/s.
        {"off the centre", {{{0, 20}, {32, 0}}}, {0, 32.0 * 20 / 4 / 30}, 0.25 * degreesPerRadian},
        {"a couple", {{{0, 20}, {32, 0}}, {{0, -20}, {-32, 0}}}, {0, 0}, 0.5 * degreesPerRadian},
    };
    for (const Case& c : cases) {
        // Multiples of the 30 frames a second, so an advance holds a whole number of updates: 1,
        // 2, 3 or 4. The expected values are the same for each.
        for (int updatesPerSecond : {30, 60, 90, 120}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << updatesPerSecond / 30 << " updates a frame");
            auto world = makeWorld(updatesPerSecond);
            const Vec2 start{100, 200};
            const BodyId body = world->createBody(1, start, 0);
            world->addFixture(body, plain(box(64, 64), 1));
            // applyForce takes a point in the world, not on the body. The square is centred on its
            // origin and not turned, so its centre of mass is at start.
            for (const Force& f : c.forces) world->applyForce(body, f.force, start + f.at);
            world->advance();
            EXPECT_NEAR(world->velocity(body).x, c.velocity.x, 1e-4);
            EXPECT_NEAR(world->velocity(body).y, c.velocity.y, 1e-4);
            // This is what tells one impulse from a force spread over the updates. For 3.2 px/s
            // the body must move 3.2 / 30, about 0.107 px. At two updates a frame, a force applied
            // half in each would give 1.6 px/s and then 3.2 px/s for 1/60 s each, only 0.08 px,
            // though the final velocity would be the same.
            EXPECT_NEAR(world->position(body).x - start.x, c.velocity.x / 30, 1e-4);
            EXPECT_NEAR(world->position(body).y - start.y, c.velocity.y / 30, 1e-4);
            EXPECT_NEAR(world->angle(body), c.turnRate / 30, 1e-4);
        }
    }
}

// A force at the centre of mass of a body whose centre is off its origin and
// which has turned: the push of a force at that point, and no turn at all.
TEST(PhysicsForces, AForceAtTheCentreOfMassAddsNoTurn) {
    auto world = makeWorld(90);
    const BodyId body = world->createBody(1, {300, 200}, 37);
    // The circle, pi/4 kg, and the square below, about 0.39 kg, put the centre of mass some 27 px
    // right of the origin and 8 px above it before the turn of 37 degrees. A force wrongly applied
    // at the origin, or at an unturned centre, would spin the body.
    world->addFixture(body, plain(circle(16, {40, -12}), 1));
    world->addFixture(body, plain(box(20, 20), 1));
    const double mass = world->mass(body);
    // Read back rather than taken as 37, since the angle may change slightly on its way through
    // Box2D's float radians. The last check compares against this value exactly.
    const double angle = world->angle(body);
    // Scaling the force with the mass makes the velocity independent of it: 30 N for each kg over
    // 1/30 s is 1 m/s, which is 32 px/s.
    world->applyForceAtCentre(body, {mass * 30, -mass * 60}); // (1, -2) m/s in 1/30 s
    world->advance();
    EXPECT_NEAR(world->velocity(body).x, 32, 1e-3);
    EXPECT_NEAR(world->velocity(body).y, -64, 1e-3);
    EXPECT_EQ(world->angle(body), angle); // not the least turn
}

// Forces at the centre of mass wait in a queue until the advance, and a force
// at a point adds to the sums at once: the sums still take the forces in the
// order they came. Here the order decides whether a push of 1 N survives
// beside two of 1e16 N: (1e16 + 1) - 1e16 is 0, (-1e16 + 1e16) + 1 is 1.
TEST(PhysicsForces, QueuedAndImmediateForcesAreSummedInTheOrderTheyCame) {
    // Runs the same three pushes in a world of its own and returns the resulting velocity. The
    // flag only chooses the route of the first two, through the queue or straight to the sums; the
    // third goes straight to the sums in both runs.
    const auto pushed = [](bool queue) {
        auto world = makeWorld();
        const BodyId body = world->createBody(1, {0, 0}, 0);
        world->addFixture(body, plain(box(64, 64), 1));
        // The same point that applyForceAtCentre pushes at, so the two routes differ in timing and
        // not in where the force acts.
        const Vec2 centre = world->centreOfMass(body);
        const auto atCentre = [&](double fx) {
            if (queue)
                world->applyForceAtCentre(body, {fx, 0});
            else
                world->applyForce(body, {fx, 0}, centre);
        };
        // Neighbouring doubles near 1e16 are 2 apart, so adding 1 is lost in rounding and the
        // third push then cancels everything. If the queued pushes were added only at the advance,
        // after the immediate one, the sum would be (-1e16 + 1e16) + 1 = 1 N, and the 4 kg square
        // would move at about 0.27 px/s.
        atCentre(1e16);
        atCentre(1);
        world->applyForce(body, {-1e16, 0}, centre);
        world->advance();
        return world->velocity(body);
    };
    EXPECT_EQ(pushed(true), pushed(false));
    // Equality of the two runs alone would also hold if both summed in some other order; zero pins
    // the order to the one in which the calls were made.
    EXPECT_EQ(pushed(true), (Vec2{0, 0}));
}

TEST(PhysicsForces, AreClearedAfterTheAdvance) {
    auto world = makeWorld();
    const BodyId body = world->createBody(1, {0, 0}, 0);
    world->addFixture(body, plain(box(64, 64), 1));
    world->applyForce(body, {12, 0}, {0, 0});
    world->advance();
    const Vec2 after = world->velocity(body);
    const Vec2 at = world->position(body);
    // No force is applied in these frames. Had the 12 N stayed in the sums, each frame would add
    // another 3.2 px/s; instead the body coasts at 3.2 px/s and covers 0.32 px in the three.
    for (int frame = 0; frame < 3; ++frame) world->advance();
    EXPECT_NEAR(world->velocity(body).x, after.x, 1e-5);
    EXPECT_NEAR(world->position(body).x - at.x, after.x * 3 / 30, 1e-3);
}

// y grows down the screen, so clockwise is +x turning towards +y.
TEST(PhysicsForces, OffCentreForceTurnsTheBodyAsOnScreen) {
    struct Case {
        const char* name;
        Vec2 force;
        Vec2 point; // relative to the centre
        bool clockwise;
    };
    // The turn follows the sign of x * Fy - y * Fx, with x and y measured from the centre. Pushing
    // the right side down gives 1 m * 20 N, positive and so clockwise; pushing the top to the
    // right gives -(-1 m * 20 N), positive as well.
    const std::vector<Case> cases = {
        {"pushing the right side down", {0, 20}, {32, 0}, true},
        {"pushing the right side up", {0, -20}, {32, 0}, false},
        {"pushing the left side down", {0, 20}, {-32, 0}, false},
        {"pushing the top to the right", {20, 0}, {0, -32}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld();
        const BodyId body = world->createBody(1, {200, 200}, 0);
        world->addFixture(body, plain(box(64, 64), 1));
        world->applyForce(body, c.force, Vec2{200, 200} + c.point);
        world->advance();
        world->advance();
        if (c.clockwise)
            EXPECT_GT(world->angle(body), 0);
        else
            EXPECT_LT(world->angle(body), 0);
    }
}

// ---------------------------------------------------------------------------
// Units

TEST(PhysicsUnits, VelocityRoundTripsInPixelsPerSecond) {
    // No advance runs between setting and reading, so neither damping nor Box2D's limit on the
    // move of one update can touch the value. What is left is the conversion to metres and to
    // float and back, which the tolerance covers.
    for (Vec2 v : {Vec2{64, -32}, Vec2{0, 0}, Vec2{-1000, 250.5}, Vec2{3000, 0.25}}) {
        auto world = makeWorld();
        const BodyId body = world->createBody(1, {0, 0}, 0);
        // Needed although nothing collides: a body without positive mass is immovable, and its
        // velocity would read back as zero.
        world->addFixture(body, plain(circle(8), 1));
        world->setVelocity(body, v);
        EXPECT_NEAR(world->velocity(body).x, v.x, 1e-3);
        EXPECT_NEAR(world->velocity(body).y, v.y, 1e-3);
    }
}

TEST(PhysicsUnits, ABodyCoversItsVelocityInOneSecond) {
    auto world = makeWorld();
    const BodyId body = world->createBody(1, {100, 200}, 0);
    world->addFixture(body, plain(circle(8), 1));
    world->setVelocity(body, {64, -32});
    // Thirty frames make one second. plain() sets the damping to zero, so the body keeps its speed
    // and goes from 100 to 100 + 64 and from 200 to 200 - 32.
    for (int frame = 0; frame < 30; ++frame) world->advance();
    EXPECT_NEAR(world->position(body).x, 164, 1e-3);
    EXPECT_NEAR(world->position(body).y, 168, 1e-3);
}

// The step stated for prediction (platform/physics_step.h) is the engine's:
// a body pushed every frame, damped or not, slow or past the longest move
// of one update, goes where the stated step says, frame after frame.
TEST(PhysicsStep, TheStatedStepIsTheEngines) {
    struct Case {
        const char* name;
        Vec2 velocity; // px/s at the start
        Vec2 force;    // N, every frame
        double linearDamping;
    };
    // The limit is on the move of one update, so the update rate decides how far a speed exceeds
    // it: (6000, 2500) is 6500 px/s, about 217 px an update at 30 updates a second but 54 at 120.
    // The last row gains about 543 px/s a frame from its push and so grows into the limit while
    // the test runs.
    const Case cases[] = {
        {"drifting", {64, -32}, {0, 0}, 0},
        {"damped", {300, 120}, {0, 0}, 0.1},
        {"pushed and damped", {-50, 10}, {40, -25}, 2},
        {"past the longest move", {6000, 2500}, {0, 0}, 0.1},
        {"pushed past it", {3000, 0}, {400, 0}, 0},
    };
    for (const Case& c : cases) {
        for (int updatesPerSecond : {30, 60, 120}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << updatesPerSecond << " updates a second");
            auto world = makeWorld(updatesPerSecond);
            const BodyId body = world->createBody(1, {100, 200}, 0);
            FixtureDef fixture = plain(circle(16), 1);
            // Damping is a property of the fixture, so it has to be set before addFixture; the
            // step below gets the same figure.
            fixture.linearDamping = c.linearDamping;
            world->addFixture(body, fixture);
            world->setVelocity(body, c.velocity);
            const double mass = world->mass(body);
            // Must describe the same world as makeWorld and the fixture do: 30 frames a second,
            // the updates of each frame, the damping and the scale. A mismatch here would look
            // like an error in the stated step.
            const platform::AdvanceStep step{.frameSeconds = 1.0 / 30,
                                             .updatesPerFrame = updatesPerSecond / 30,
                                             .linearDamping = c.linearDamping,
                                             .pixelsPerMetre = 32};
            // The predicted state. It starts from the same values as the body but is never
            // refreshed from the engine, so even a small error in the step adds up over the 30
            // frames and is caught.
            Vec2 at{100, 200};
            Vec2 velocity = c.velocity;
            for (int frame = 0; frame < 30; ++frame) {
                world->applyForceAtCentre(body, c.force);
                world->advance();
                // The frame's whole impulse comes before any drift, as in the advance itself.
                // Swapping this with the next line would leave the prediction one push behind.
                velocity = velocity + platform::impulseVelocity(c.force, mass, step.frameSeconds, step.pixelsPerMetre);
                // The velocity is compared with the engine's after this call, so the step has to
                // carry the damping and the limit on a move over into it, ready for the next
                // frame.
                at = platform::driftThroughAdvance(at, velocity, step);
                // An allowance that grows with the speed, as Box2D works in float: at 6500 px/s it
                // is about 0.65 px/s, and near rest it is 1e-4. The position checks below do the
                // same with the distance from the origin.
                const double scale = 1e-4 * (1 + std::hypot(velocity.x, velocity.y));
                // An ASSERT, because once the prediction has parted from the engine the later
                // frames would only repeat the failure.
                ASSERT_NEAR(world->velocity(body).x, velocity.x, scale) << "frame " << frame;
                ASSERT_NEAR(world->velocity(body).y, velocity.y, scale) << "frame " << frame;
                ASSERT_NEAR(world->position(body).x, at.x, 1e-2 + 1e-5 * std::abs(at.x)) << "frame " << frame;
                ASSERT_NEAR(world->position(body).y, at.y, 1e-2 + 1e-5 * std::abs(at.y)) << "frame " << frame;
            }
        }
    }
}

TEST(PhysicsUnits, PositionAndAngleRoundTrip) {
    struct Case {
        Vec2 position;
        double angle;
    };
    // The angles include a negative one and 400, which must come back as 400 and not wrapped to
    // 40. The positions include fractions of a pixel and negative coordinates.
    for (const Case& c : {Case{{0, 0}, 0}, Case{{320, -48.5}, 30}, Case{{-1600, 960}, -45},
                          Case{{12.25, 7}, 400}}) {
        auto world = makeWorld();
        // No fixture is added: position and angle must work on a body that has no shape or mass
        // yet.
        const BodyId body = world->createBody(1, c.position, c.angle);
        EXPECT_NEAR(world->position(body).x, c.position.x, 1e-3);
        EXPECT_NEAR(world->position(body).y, c.position.y, 1e-3);
        EXPECT_NEAR(world->angle(body), c.angle, 1e-4);

        world->setPosition(body, c.position + Vec2{10, 20});
        world->setAngle(body, c.angle + 5);
        EXPECT_NEAR(world->position(body).x, c.position.x + 10, 1e-3);
        EXPECT_NEAR(world->position(body).y, c.position.y + 20, 1e-3);
        EXPECT_NEAR(world->angle(body), c.angle + 5, 1e-4);
    }
}

TEST(PhysicsUnits, PositiveAnglesTurnClockwiseOnScreen) {
    struct Case {
        double angle;
        Vec2 centre; // where a part 32 px right of the origin ends up
    };
    // With y growing downwards, a quarter turn clockwise takes the part from the right of the
    // origin to below it: (32, 0) becomes (0, 32), so the centre is at (100, 132).
    for (const Case& c : {Case{0, {132, 100}}, Case{90, {100, 132}}, Case{-90, {100, 68}},
                          Case{180, {68, 100}}}) {
        SCOPED_TRACE(c.angle);
        auto world = makeWorld();
        const BodyId body = world->createBody(1, {100, 100}, c.angle);
        // The offset circle is the body's only mass, so centreOfMass() reports where the turned
        // offset ended up.
        world->addFixture(body, plain(circle(8, {32, 0}), 1));
        EXPECT_NEAR(world->centreOfMass(body).x, c.centre.x, 1e-3);
        EXPECT_NEAR(world->centreOfMass(body).y, c.centre.y, 1e-3);
    }
}

TEST(PhysicsUnits, GravityIsMetresPerSecondSquaredDownTheScreen) {
    auto world = makeWorld(60, {0, 10});
    const BodyId body = world->createBody(1, {0, 0}, 0);
    world->addFixture(body, plain(circle(8), 1));
    for (int frame = 0; frame < 30; ++frame) world->advance();
    // One second at 10 m/s^2 is 10 m/s, or 320 px/s. The distance fallen depends on how that
    // second is cut into updates, so only its direction is checked.
    EXPECT_NEAR(world->velocity(body).y, 320, 1e-2);
    EXPECT_GT(world->position(body).y, 0);
    EXPECT_EQ(world->velocity(body).x, 0);
}

// ---------------------------------------------------------------------------
// Collisions

TEST(PhysicsCollision, GroupsDecideFirstThenTheFilter) {
    struct Case {
        const char* name;
        int groupA, groupB;
        std::optional<bool> filter; // nothing: no filter set
        bool collide;
        bool filterAsked;
    };
    // Two equal groups other than zero settle the matter by their sign, positive for yes and
    // negative for no, and the filter is not consulted. Otherwise, whether the groups differ or
    // one or both are zero, the filter decides, and without one the bodies do not collide.
    const std::vector<Case> cases = {
        {"same positive group, no filter", 3, 3, std::nullopt, true, false},
        {"same positive group, filter says no", 3, 3, false, true, false},
        {"same negative group, filter says yes", -2, -2, true, false, false},
        {"no groups, no filter", 0, 0, std::nullopt, false, false},
        {"no groups, filter says yes", 0, 0, true, true, true},
        {"no groups, filter says no", 0, 0, false, false, true},
        {"different positive groups, filter says yes", 1, 2, true, true, true},
        {"different negative groups, filter says no", -1, -2, false, false, true},
        {"one group and none, filter says yes", 4, 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld();
        bool askedAboutPair = false;
        if (c.filter) {
            world->setCollisionFilter([&](BodyOwner a, BodyOwner b) {
                // Remembers that the question came up at all, in either order. That is how the
                // table tells an answer given by the groups from the same answer given by the
                // filter.
                askedAboutPair |= (a == 1 && b == 2) || (a == 2 && b == 1);
                return *c.filter;
            });
        }
        const BodyId mover = world->createBody(1, {0, 0}, 0);
        world->addFixture(mover, plain(circle(16), 1, c.groupA));
        const BodyId target = world->createBody(2, {64, 0}, 0);
        world->addFixture(target, plain(circle(16), 1, c.groupB));
        // The surfaces start 32 px apart and the mover covers about 10.7 px a frame, so they meet
        // after three. In 15 frames it would travel 160 px, right through the target and out the
        // other side, so a pair that should not collide has had every chance to.
        world->setVelocity(mover, {320, 0});

        bool contact = false;
        for (int frame = 0; frame < 15; ++frame) {
            world->advance();
            contact |= touched(*world, 1, 2);
        }
        EXPECT_EQ(contact, c.collide);
        EXPECT_EQ(world->velocity(target).x > 0, c.collide); // pushed, or passed through
        EXPECT_EQ(askedAboutPair, c.filterAsked);
    }
}

TEST(PhysicsCollision, BodiesOfOneOwnerNeverCollide) {
    auto world = makeWorld();
    const BodyId a = world->createBody(5, {0, 0}, 0);
    // Both circles are in positive group 1, which would make bodies of different owners collide.
    // Only the shared owner, 5, keeps these two apart, so the owner comes before the group.
    world->addFixture(a, plain(circle(16), 1, 1));
    const BodyId b = world->createBody(5, {64, 0}, 0);
    world->addFixture(b, plain(circle(16), 1, 1));
    world->setVelocity(a, {320, 0});
    for (int frame = 0; frame < 15; ++frame) {
        world->advance();
        EXPECT_TRUE(world->contacts().empty());
    }
    // The first body has passed right through by now; an untouched velocity shows that it neither
    // pushed the second nor merely failed to be reported.
    EXPECT_EQ(world->velocity(b), (Vec2{0, 0}));
}

// More corners than Box2D's polygons hold: the whole outline still blocks.
TEST(PhysicsCollision, PolygonsWithManyCornersBlockAllRound) {
    struct Case {
        int corners;
        Vec2 from; // the ball's start, relative to the polygon
    };
    for (const Case& c : {Case{12, {200, 0}}, Case{12, {0, 200}}, Case{40, {200, 0}},
                          Case{40, {-140, -140}}}) {
        SCOPED_TRACE(testing::Message() << c.corners << " corners from " << c.from.x << ","
                                        << c.from.y);
        auto world = makeWorld();
        const Vec2 centre{300, 300};
        const BodyId wall = world->createBody(1, centre, 0);
        // Density 0 makes the polygon immovable, so its centre stays put and the ball's distance
        // can be measured from it. Both are in group 1 so that they collide without a filter.
        world->addFixture(wall, plain(regular(c.corners, 64), 0, 1));
        const BodyId ball = world->createBody(2, centre + c.from, 0);
        world->addFixture(ball, plain(circle(8), 1, 1));
        const double length = std::hypot(c.from.x, c.from.y);
        // Aims the ball at the centre at 640 px/s from whichever side it starts: dividing by the
        // length turns the offset into a direction and the minus sign points it inwards.
        world->setVelocity(ball, c.from * (-640 / length));

        // The distance from the centre to the middle of a side, the nearest the outline comes:
        // about 61.8 px for 12 corners and 63.8 px for 40.
        const double inscribed = 64 * std::cos(kPi / c.corners);
        bool contact = false;
        for (int frame = 0; frame < 20; ++frame) {
            world->advance();
            contact |= touched(*world, 1, 2);
            const Vec2 d = world->position(ball) - centre;
            // The ball's centre must stay its own radius of 8 px outside the outline, with 1 px
            // allowed for overlap. At 21 px a frame, 20 frames would carry it right across if a
            // piece of the outline were missing.
            EXPECT_GT(std::hypot(d.x, d.y), inscribed + 8 - 1);
        }
        EXPECT_TRUE(contact);
    }
}

// A ball that crosses a thin wall between two updates (50 px an update, 8 px
// across, never at the wall on an update) stops at it only by Box2D's
// continuous pass, which the advance leaves out while nothing static or
// kinematic is there to stop anything.
TEST(PhysicsCollision, AFastBodyStopsAtAWallHoweverTheWallCameToBlock) {
    // The ways in which something immovable can enter the world. Each must switch the continuous
    // pass on, whether it comes by adding a fixture, changing a density or setting the kinematic
    // flag.
    enum class Wall { FromTheStart, BuiltLater, MadeImmovableLater, Kinematic, BuiltAgainAfterTheLastWentAway };
    struct Case {
        const char* name;
        Wall wall;
    };
    for (const Case& c : {Case{"a wall from the start", Wall::FromTheStart},
                          Case{"a wall built among moving bodies only", Wall::BuiltLater},
                          Case{"a moving wall made immovable", Wall::MadeImmovableLater},
                          Case{"a kinematic wall", Wall::Kinematic},
                          Case{"a wall built after the last one went", Wall::BuiltAgainAfterTheLastWentAway}}) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld(60);
        // The start is chosen so that no update lands on the wall, which spans 399 to 401 px: the
        // ball's centre goes 23, 73, 123 and so on to 373 and then 423. With a radius of 4 it
        // reaches 377 before the wall and begins at 419 beyond it, so a check made only at the
        // updates would miss it.
        const BodyId ball = world->createBody(2, {23, 0}, 0);
        world->addFixture(ball, plain(circle(4), 1, 1));
        world->setVelocity(ball, {3000, 0});
        // Returns both handles since the cases need different ones: the fixture to change its
        // density later, the body to destroy it. Density 0 gives a wall that is immovable from the
        // start.
        const auto buildWall = [&](double density, bool kinematic) {
            const BodyId wall = world->createBody(1, {400, 0}, 0);
            FixtureDef def = plain(box(2, 400), density, 1);
            def.kinematic = kinematic;
            return std::pair{wall, world->addFixture(wall, def)};
        };
        if (c.wall == Wall::FromTheStart) buildWall(0, false);
        if (c.wall == Wall::Kinematic) buildWall(1, true);
        // A wall of density 1 is an ordinary moving body, so until its density changes there is
        // nothing static in the world. Zero stands for no such wall in the other cases, as a
        // created fixture or body has a handle other than zero.
        const FixtureId moving = c.wall == Wall::MadeImmovableLater ? buildWall(1, false).second : 0;
        const BodyId gone = c.wall == Wall::BuiltAgainAfterTheLastWentAway ? buildWall(0, false).first : 0;
        world->advance(); // the ball is at 123 px
        if (c.wall == Wall::BuiltLater) buildWall(0, false);
        if (moving != 0) world->setDensity(moving, 0);
        // The advance between the two walls runs with only the ball in the world, so the pass may
        // be left out again; the new wall has to bring it back. The ball is at 223 px by then,
        // still on the same 50 px steps.
        if (gone != 0) {
            world->destroyBody(gone);
            world->advance();
            buildWall(0, false);
        }
        bool contact = false;
        for (int frame = 0; frame < 10; ++frame) {
            world->advance();
            contact |= touched(*world, 1, 2);
            // The wall's near face is at 399 and the ball's radius is 4, so its centre stops near
            // 395; the last 1 is slack.
            EXPECT_LT(world->position(ball).x, 400 - 1 - 4 + 1);
        }
        EXPECT_TRUE(contact);
    }
}

// ---------------------------------------------------------------------------
// Contacts

TEST(PhysicsContacts, ReportedEveryFrameWhileTouching) {
    struct Case {
        const char* name;
        bool sensor;
        double gap; // centre distance, px; both radii are 16
        int updatesPerSecond;
    };
    // At 31 px the circles overlap by one pixel and push each other apart, while at 20 px the
    // sensor overlaps without pushing. Four updates a frame must still give one entry for the
    // pair, not one for each update.
    const std::vector<Case> cases = {
        {"solid circles pressed together", false, 31, 60},
        {"solid circles, four updates a frame", false, 31, 120},
        {"sensor overlapping a body", true, 20, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld(c.updatesPerSecond);
        const BodyId a = world->createBody(1, {0, 0}, 0);
        world->addFixture(a, plain(circle(16), 1, 1));
        const BodyId b = world->createBody(2, {c.gap, 0}, 0);
        FixtureDef def = plain(circle(16), 1, 1);
        def.sensor = c.sensor;
        world->addFixture(b, def);
        // Two seconds: long enough for the pair to settle and fall asleep.
        for (int frame = 0; frame < 60; ++frame) {
            world->advance();
            // An ASSERT, because the next line reads the first entry. A pair that stays in touch,
            // asleep or not, has to be listed anew each frame and not only when the touch begins.
            ASSERT_EQ(world->contacts().size(), 1u) << "frame " << frame;
            EXPECT_TRUE(isPair(world->contacts()[0], 1, 2)) << "frame " << frame;
        }
    }
}

// Twenty updates a frame, so a fast ball can meet something and leave it
// again between two frames.
TEST(PhysicsContacts, ReportedOnceForATouchThatBeginsAndEndsInOneAdvance) {
    struct Case {
        const char* name;
        FixtureDef other;
        double ballRestitution;
    };
    FixtureDef sensor = plain(circle(4), 0, 1);
    sensor.sensor = true;
    const std::vector<Case> cases = {
        {"ball through a sensor", sensor, 0},
        {"ball bouncing off a wall",
         plain(PolygonShape{{{0, -20}, {20, -20}, {20, 20}, {0, 20}}}, 0, 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 600 updates a second an advance holds 20 of them, so begin and end both fall well
        // inside one advance.
        auto world = makeWorld(600);
        const BodyId other = world->createBody(2, {40, 0}, 0);
        world->addFixture(other, c.other);
        const BodyId ball = world->createBody(1, {0, 0}, 0);
        FixtureDef def = plain(circle(4), 1, 1);
        // Only the ball bounces; the wall's restitution is 0. By default Box2D uses the larger of
        // the two, so the ball leaves with its speed.
        def.restitution = c.ballRestitution;
        world->addFixture(ball, def);
        world->setVelocity(ball, {2400, 0}); // 4 px an update, 80 px a frame

        world->advance();
        ASSERT_EQ(world->contacts().size(), 1u);
        EXPECT_TRUE(isPair(world->contacts()[0], 1, 2));
        const double x = world->position(ball).x;
        // Makes sure the touch really is over, or the test would prove nothing. The sensor is
        // overlapped between 32 and 48 px and the ball ends near 80. The wall's face is at 40, so
        // the ball turns at about 36 and ends well to the left of 32.
        EXPECT_TRUE(x > 48 || x < 32) << "still overlapping at " << x;

        // The touch belonged to the advance before and must not be carried over into this one.
        world->advance();
        EXPECT_TRUE(world->contacts().empty());
    }
}

TEST(PhysicsContacts, ATouchEndingPartWayThroughAnAdvanceIsReported) {
    auto world = makeWorld(600);
    const BodyId sensor = world->createBody(2, {40, 0}, 0);
    FixtureDef def = plain(circle(4), 0, 1);
    def.sensor = true;
    world->addFixture(sensor, def);
    const BodyId ball = world->createBody(1, {42, 0}, 0);
    world->addFixture(ball, plain(circle(4), 1, 1));
    world->setVelocity(ball, {120, 0}); // 4 px a frame; they part 8 px apart

    world->advance(); // 42 -> 46: overlapping throughout
    EXPECT_TRUE(touched(*world, 1, 2));
    world->advance(); // 46 -> 50: parts half-way
    // At the end of this advance the two are 10 px apart with radii that sum to 8, so nothing
    // overlaps any more. The pair is listed all the same: contacts() covers the whole advance, not
    // its final state.
    EXPECT_TRUE(touched(*world, 1, 2));
    world->advance(); // 50 -> 54: apart
    EXPECT_TRUE(world->contacts().empty());
}

// ---------------------------------------------------------------------------
// Degenerate shapes

TEST(PhysicsDegenerate, ShapesWithoutExtentKeepTheirDensity) {
    struct Case {
        const char* name;
        Shape shape;
        double mass; // at density 1.5
    };
    const double nan = std::nan("");
    // All but the last have no area, NaN and negative radii included, and so weigh nothing. The
    // small square does have one, 0.002 m a side or 4e-6 square metres, and its mass counts even
    // though the shape is too small for Box2D.
    const std::vector<Case> cases = {
        {"zero-length chain", ChainShape{{{5, 5}, {5, 5}, {5, 5}, {5, 5}}}, 0},
        {"two-point chain", ChainShape{{{0, 0}, {32, 0}}}, 0},
        {"chain of coincident points", ChainShape{{{0, 0}, {0.01, 0}, {0, 0.01}, {0.01, 0.01}}}, 0},
        {"empty chain", ChainShape{}, 0},
        {"zero radius", circle(0), 0},
        {"negative radius", circle(-3), 0},
        {"NaN radius", circle(nan), 0},
        {"two-point polygon", PolygonShape{{{0, 0}, {32, 0}}}, 0},
        {"collinear polygon", PolygonShape{{{0, 0}, {16, 16}, {32, 32}}}, 0},
        {"one repeated point", PolygonShape{{{3, 3}, {3, 3}, {3, 3}}}, 0},
        {"empty polygon", PolygonShape{}, 0},
        {"square smaller than Box2D's tolerance", box(0.064, 0.064), 1.5 * 4e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld();
        const BodyId body = world->createBody(1, {0, 0}, 0);
        const FixtureId fixture = world->addFixture(body, plain(c.shape, 1.5, 1));
        // A shape that cannot take part in collisions still gives a real handle, so that its
        // density can be read and set like that of any other fixture.
        ASSERT_NE(fixture, 0u);
        EXPECT_EQ(world->density(fixture), 1.5);
        EXPECT_NEAR(world->mass(body), c.mass, 1e-12);

        // A ball rolling through where the shape is must not upset anything.
        const BodyId ball = world->createBody(2, {-40, 0}, 0);
        world->addFixture(ball, plain(circle(8), 1, 1));
        // From -40 the ball covers some 107 px in the five frames, so it crosses the place of the
        // shape completely.
        world->setVelocity(ball, {640, 0});
        world->setDensity(fixture, 2);
        EXPECT_EQ(world->density(fixture), 2);
        for (int frame = 0; frame < 5; ++frame) world->advance();

        // Takes the fixture with it: its density then reads 0 and no longer the 2 set above. The
        // advance that follows runs with the ball still in motion, so anything left behind by the
        // shape would be met there.
        world->destroyBody(body);
        EXPECT_EQ(world->bodyCount(), 1u);
        EXPECT_EQ(world->density(fixture), 0);
        world->advance();
    }
}

// A closed chain is a barrier from both sides, whichever way round it runs.
TEST(PhysicsDegenerate, ChainDropsCoincidentPointsAndStillBlocks) {
    struct Case {
        const char* name;
        double startX;    // the ball's start; it rolls towards the right wall
        double speed;     // px/s along x
        bool reversed;    // points listed the other way round
    };
    // Half the cases come from within the square and half from beyond its right side, each with
    // the points in both orders. An edge that blocked from one side only would fail in two of the
    // four.
    for (const Case& c : {Case{"from inside", 0, 640, false},
                          Case{"from inside, reversed", 0, 640, true},
                          Case{"from outside", 160, -640, false},
                          Case{"from outside, reversed", 160, -640, true}}) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld();
        // A 128 px square with doubled corners and a point a hair from a corner.
        ChainShape square{{{-64, -64}, {-64, -64}, {64, -64}, {64, -64.02},
                           {64, 64}, {64, 64}, {-64, 64}, {-64, -64}}};
        // Reversing the list turns the outline the other way round and leaves the shape the same.
        // The doubled points remain in it, now met in the opposite order.
        if (c.reversed) std::reverse(square.points.begin(), square.points.end());
        const BodyId pen = world->createBody(1, {0, 0}, 0);
        world->addFixture(pen, plain(square, 1, 1));
        EXPECT_EQ(world->mass(pen), 0);
        const BodyId ball = world->createBody(2, {c.startX, 0}, 0);
        world->addFixture(ball, plain(circle(8), 1, 1));
        world->setVelocity(ball, {c.speed, 0});

        bool contact = false;
        for (int frame = 0; frame < 20; ++frame) {
            world->advance();
            contact |= touched(*world, 1, 2);
            const double x = world->position(ball).x;
            // The right side is at x = 64 and the ball's radius is 8, so its centre stays below 56
            // inside and above 72 outside, with 1 px of slack each way.
            if (c.startX < 64)
                EXPECT_LT(x, 64 - 8 + 1);
            else
                EXPECT_GT(x, 64 + 8 - 1);
        }
        EXPECT_TRUE(contact);
        EXPECT_EQ(world->position(pen), (Vec2{0, 0}));
    }
}

// ---------------------------------------------------------------------------
// Bodies and handles

TEST(PhysicsBodies, DestroyedHandlesAreIgnored) {
    auto world = makeWorld();
    const BodyId gone = world->createBody(1, {40, 40}, 30);
    const FixtureId goneFixture = world->addFixture(gone, plain(circle(16), 1));
    world->applyForce(gone, {100, 0}, {40, 40}); // waiting for an advance it never sees
    world->applyForceAtCentre(gone, {100, 0});   // queued, likewise
    world->destroyBody(gone);
    EXPECT_EQ(world->bodyCount(), 0u);

    // Created after the other was destroyed, so that it could take over its place. The handle must
    // still be a new one, or a caller holding the old one would move a stranger's body.
    const BodyId kept = world->createBody(2, {50, 50}, 0);
    world->addFixture(kept, plain(circle(16), 1));
    EXPECT_NE(kept, gone);

    // Every call on the old handles has to do nothing, including a second destroy and the handle
    // 0. addFixture answers 0, its sign that nothing was made.
    world->setPosition(gone, {500, 500});
    world->setAngle(gone, 90);
    world->setVelocity(gone, {100, 100});
    world->applyForce(gone, {100, 0}, {0, 0});
    world->setDensity(goneFixture, 5);
    EXPECT_EQ(world->addFixture(gone, plain(circle(16), 1)), 0u);
    world->destroyBody(gone);
    world->destroyBody(0);
    world->advance();

    // Reads of a body that is gone give zeros, not its last values: it was at (40, 40) and turned
    // by 30 degrees.
    EXPECT_EQ(world->mass(gone), 0);
    EXPECT_EQ(world->position(gone), (Vec2{0, 0}));
    EXPECT_EQ(world->centreOfMass(gone), (Vec2{0, 0}));
    EXPECT_EQ(world->velocity(gone), (Vec2{0, 0}));
    EXPECT_EQ(world->angle(gone), 0);
    EXPECT_EQ(world->density(goneFixture), 0);

    EXPECT_EQ(world->bodyCount(), 1u);
    // The survivor shows whether any of the calls above, or the pushes still waiting when the
    // first body went, landed on it: it has neither moved nor gained speed nor changed its mass of
    // pi/4 kg.
    EXPECT_NEAR(world->position(kept).x, 50, 1e-3);
    EXPECT_NEAR(world->position(kept).y, 50, 1e-3);
    EXPECT_EQ(world->velocity(kept), (Vec2{0, 0}));
    EXPECT_NEAR(world->mass(kept), kPi / 4, 1e-9);
}

// changes() moves with every call that may move a centre of mass or change a
// mass, and with nothing that only reads or pushes.
TEST(PhysicsBodies, ChangesCountWhatMayMoveACentreOrChangeAMass) {
    struct Case {
        const char* name;
        std::function<void(Physics&, BodyId, FixtureId)> call;
        bool counts;
    };
    // Destroying a body does not count, since the centres and masses of those that remain are
    // unchanged. An advance counts even though this body is at rest with no gravity, so the
    // counter says that something may have moved, not that it did.
    const std::vector<Case> cases = {
        {"create a body", [](Physics& w, BodyId, FixtureId) { w.createBody(2, {0, 0}, 0); }, true},
        {"destroy a body", [](Physics& w, BodyId b, FixtureId) { w.destroyBody(b); }, false},
        {"add a fixture", [](Physics& w, BodyId b, FixtureId) { w.addFixture(b, plain(circle(4))); }, true},
        {"set a density", [](Physics& w, BodyId, FixtureId f) { w.setDensity(f, 3); }, true},
        {"set a position", [](Physics& w, BodyId b, FixtureId) { w.setPosition(b, {5, 5}); }, true},
        {"set an angle", [](Physics& w, BodyId b, FixtureId) { w.setAngle(b, 30); }, true},
        {"advance", [](Physics& w, BodyId, FixtureId) { w.advance(); }, true},
        {"read", [](Physics& w, BodyId b, FixtureId) { (void)w.centreOfMass(b), (void)w.mass(b); }, false},
        {"set a velocity", [](Physics& w, BodyId b, FixtureId) { w.setVelocity(b, {3, 0}); }, false},
        {"push", [](Physics& w, BodyId b, FixtureId) { w.applyForceAtCentre(b, {3, 0}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = makeWorld();
        const BodyId body = world->createBody(1, {100, 100}, 0);
        // The offset puts the centre of mass away from the origin, so that setting an angle really
        // does move it.
        const FixtureId fixture = world->addFixture(body, plain(circle(16, {8, 0})));
        // Taken after the set-up, whose own calls already move the counter. The check below asks
        // only whether it changed, not by how much.
        const std::uint64_t before = world->changes();
        c.call(*world, body, fixture);
        EXPECT_EQ(world->changes() != before, c.counts);
    }
}

TEST(PhysicsBodies, CountsLiveBodiesThroughChurn) {
    auto world = makeWorld();
    std::vector<BodyId> live;
    // Each round adds 2000 bodies and then destroys every second one of all that live, old and
    // new, so places are freed and filled again. The counts after the rounds are 1000, 1500 and
    // 1750.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 2000; ++i) {
            const BodyId b = world->createBody(BodyOwner(i + 1), {i * 40.0, round * 40.0}, 0);
            world->addFixture(b, plain(circle(8), 1));
            live.push_back(b);
        }
        world->advance();
        for (std::size_t i = 0; i < live.size(); i += 2) world->destroyBody(live[i]);
        std::vector<BodyId> rest;
        for (std::size_t i = 1; i < live.size(); i += 2) rest.push_back(live[i]);
        live = rest;
        EXPECT_EQ(world->bodyCount(), live.size());
    }
    // A positive mass shows that each remaining handle still finds its body after all the reuse; a
    // stale one would give 0.
    for (BodyId b : live) EXPECT_GT(world->mass(b), 0);
}

TEST(PhysicsBodies, KinematicBodiesMoveOnlyByTheirVelocity) {
    auto world = makeWorld();
    const BodyId platform = world->createBody(1, {100, 0}, 0);
    FixtureDef def = plain(box(64, 16), 1, 1);
    def.kinematic = true;
    world->addFixture(platform, def);
    // The platform is 2 m by 0.5 m at density 1. Its mass is reported as for any body, although no
    // force can act on it.
    EXPECT_NEAR(world->mass(platform), 1, 1e-9);

    // Ignored despite the positive mass: it is the kinematic flag, not a lack of mass, that makes
    // the body deaf to forces.
    world->applyForce(platform, {1000, 0}, {100, 0});
    world->advance();
    EXPECT_EQ(world->velocity(platform), (Vec2{0, 0}));

    // A heavy ball hitting it head-on does not slow it.
    const BodyId ball = world->createBody(2, {300, 0}, 0);
    world->addFixture(ball, plain(circle(16), 10, 1));
    world->setVelocity(ball, {-320, 0});
    world->setVelocity(platform, {64, 0});
    for (int frame = 0; frame < 30; ++frame) world->advance();
    // The ball weighs about 7.9 kg against the platform's 1 kg, so between two ordinary bodies the
    // platform would be thrown back. Here it covers its full 64 px in the second, and the ball
    // ends up moving the platform's way.
    EXPECT_NEAR(world->velocity(platform).x, 64, 1e-3);
    EXPECT_NEAR(world->position(platform).x, 164, 1e-2);
    EXPECT_GT(world->velocity(ball).x, 0);
}

TEST(PhysicsBodies, ASleepingBodyStaysPutUntilAForceWakesIt) {
    auto world = makeWorld(60, {0, 10});
    const BodyId body = world->createBody(1, {0, 0}, 0);
    FixtureDef def = plain(circle(16), 1);
    def.awake = false;
    world->addFixture(body, def);
    for (int frame = 0; frame < 5; ++frame) world->advance();
    // Gravity is on, so staying exactly at the origin shows that the body is asleep and not merely
    // free of forces.
    EXPECT_EQ(world->position(body), (Vec2{0, 0}));

    world->applyForce(body, {1, 0}, {0, 0});
    world->advance();
    // The push is along x alone, so movement in y comes from gravity, which acts again once the
    // body is awake. The push itself must not be lost in the waking, which the x velocity shows.
    EXPECT_GT(world->position(body).y, 0);
    EXPECT_GT(world->velocity(body).x, 0);
}

} // namespace
