#pragma once
// The physics seam: a 2D rigid-body world that speaks pixels, pixels per second
// and degrees. The only implementation wraps Box2D 2.4 (physics_box2d.cpp); no
// Box2D type leaves it.

#include "platform/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace platform {

// Who owns a body: the packed value of the game's instance handle. The physics
// world never interprets it; it hands it back in contacts and filter queries.
using BodyOwner = std::uint64_t;

// Handles of the physics world's own objects. 0 names nothing.
using BodyId = std::uint32_t;
using FixtureId = std::uint32_t;

struct PhysicsWorldDef {
    double pixelsPerMetre = 32;
    Vec2 gravity{0, 0};        // metres per second squared
    int iterations = 10;       // velocity and position iterations per update
    int updatesPerSecond = 60; // physics updates per second of game time
    int framesPerSecond = 30;  // game frames per second; one advance per frame
};

// Shapes are in the owner's own coordinates, in pixels, relative to its origin.
struct CircleShape {
    double radius = 16;
    Vec2 offset{};
};
struct PolygonShape {
    std::vector<Vec2> points; // convex, in order
};
struct ChainShape {
    std::vector<Vec2> points; // a closed loop through these points
};
using Shape = std::variant<CircleShape, PolygonShape, ChainShape>;

// A fixture template. Density is kept exactly as set, also at 0 or below; the
// reported mass is density times area in square metres.
struct FixtureDef {
    Shape shape = CircleShape{};
    double density = 0.5;
    double restitution = 0.1;
    double friction = 0.2;
    double linearDamping = 0.1;
    double angularDamping = 0.1;
    int group = 0;          // same positive group: always collide; same negative: never
    bool kinematic = false; // the body moves only by its velocity
    bool sensor = false;    // detects contacts, no collision response
    bool awake = true;
};

// A pair of owners whose fixtures touched during the last advance.
struct ContactPair {
    BodyOwner a = 0;
    BodyOwner b = 0;
};

class Physics {
public:
    // Asked for fixture pairs whose groups decide nothing: should these two
    // owners' bodies collide? Must not change the physics world.
    using CollisionFilter = std::function<bool(BodyOwner, BodyOwner)>;

    virtual ~Physics() = default;

    virtual void setCollisionFilter(CollisionFilter filter) = 0;

    // Creates a body at a position (pixels) and rotation (degrees, clockwise on
    // the screen). Its type follows its fixtures (see FixtureDef).
    virtual BodyId createBody(BodyOwner owner, Vec2 position, double angleDeg) = 0;
    virtual void destroyBody(BodyId body) = 0;

    // Binds a fixture built from the template; the template may be discarded.
    // A degenerate shape gives a fixture with no collision but a valid id.
    virtual FixtureId addFixture(BodyId body, const FixtureDef& def) = 0;
    virtual double density(FixtureId fixture) const = 0;
    virtual void setDensity(FixtureId fixture, double density) = 0;

    virtual double mass(BodyId body) const = 0;        // kg: sum of density * area (m^2)
    virtual Vec2 centreOfMass(BodyId body) const = 0;  // world pixels
    virtual Vec2 position(BodyId body) const = 0;      // world pixels
    virtual void setPosition(BodyId body, Vec2 position) = 0;
    virtual double angle(BodyId body) const = 0; // degrees, clockwise on the screen
    virtual void setAngle(BodyId body, double angleDeg) = 0;
    virtual Vec2 velocity(BodyId body) const = 0; // pixels per second
    // Where a body is and what it weighs, in one call: what position(),
    // angle(), centreOfMass() and mass() give. The two points come first,
    // each on its own 16 bytes: laid out point, angle, point, the second
    // point straddled what the callee wrote as two stores, and the reader's
    // one load of it waited for both at every body.
    struct BodyState {
        Vec2 position;
        Vec2 centreOfMass;
        double angleDeg = 0;
        double mass = 0;
    };
    virtual BodyState state(BodyId body) const = 0;
    virtual void setVelocity(BodyId body, Vec2 velocity) = 0;

    // A force in newtons at a world point (pixels). The forces a body gets
    // before an advance are summed and handed over at its start as one
    // impulse, sum * the advance's time (off the centre of mass, with its
    // angular impulse); the advance's updates then only drift. The velocity
    // change is the one the force held through the advance would give.
    virtual void applyForce(BodyId body, Vec2 force, Vec2 point) = 0;
    // The same at the body's centre of mass: no turn.
    virtual void applyForceAtCentre(BodyId body, Vec2 force) = 0;

    // One game frame: updatesPerSecond / framesPerSecond updates.
    virtual void advance() = 0;
    // Every pair that touched during any update of the last advance, once each.
    virtual const std::vector<ContactPair>& contacts() const = 0;

    virtual std::size_t bodyCount() const = 0;

    // Counts the calls that may move a centre of mass or change a mass
    // (creating a body, adding a fixture, setting a density, a position or an
    // angle, an advance). While it stands still, every body's centre of mass
    // and mass read as they did: a reader may keep what it read. Destroying a
    // body is not counted: no other body moves, and the destroyed one's
    // handle names nothing any more (its owner must forget it), so a game
    // whose asteroids die by the dozen keeps what it read of the rest.
    // Not virtual: thousands of readers look at it every frame.
    std::uint64_t changes() const { return changes_; }

protected:
    // Every implementation calls this in each call that changes() counts.
    void countChange() { ++changes_; }

private:
    std::uint64_t changes_ = 0;
};

std::unique_ptr<Physics> makeBox2dPhysics(const PhysicsWorldDef& def);

} // namespace platform
