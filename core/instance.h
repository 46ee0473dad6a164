#pragma once
// The base of every kind. An instance has a position, a sprite state, twelve
// alarms and, optionally, a physics body; its kind's behaviour lives in the
// virtual phase handlers, which default to doing nothing (the main draw
// defaults to drawing the current sprite). A kind's parent kind is its C++ base
// class, so a kind inherits every handler it does not define.

#include "core/instance_id.h"
#include "core/kind.h"
#include "platform/physics.h"
#include "platform/sprites.h"
#include "platform/types.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace core {

class Canvas;
class FieldWriter;
class Game;
class World;
struct GameGlobals;

using platform::Colour;
using platform::SpriteId;
using platform::Vec2;

class Instance;

// Instances of one kind that stand next to one another in the world's
// creation order, for a late update that takes them in one loop. Looked up
// in the order afresh at every access: the instances a handler creates are
// appended to the order, which may move it.
class InstanceRun {
public:
    std::size_t size() const { return to_ - from_; }
    Instance& operator[](std::size_t k) const { return *(*order_)[from_ + k]; }
    // Where run[k] stands in the world's lists (World::listedAt).
    std::size_t listedIndex(std::size_t k) const { return from_ + k; }
    // Asks early for the instance a few places after k (see prefetchInstance).
    [[gnu::always_inline]] void askAhead(std::size_t k) const;

private:
    friend class World;
    InstanceRun(const std::vector<Instance*>& order, std::size_t from, std::size_t to)
        : order_(&order), from_(from), to_(to) {}
    const std::vector<Instance*>* order_;
    std::size_t from_, to_;
};

// Aligned to cache lines so that the fields the per-frame walks read fall on
// as few lines as possible: the second and third of every instance (see the
// fields below).
class alignas(64) Instance {
public:
    static constexpr int kAlarmCount = 12;
    // The lines of an instance that the walks after the physics advance read.
    static constexpr std::size_t kHotFrom = 64, kHotLines = 2;
    // The lines from the first that a late update step reads (see prefetchForStep).
    static constexpr std::size_t kStepLines = 4;

    Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    virtual ~Instance() = default;

    // The root of the kind chain: no kind of its own (see core/kind.h).
    static constexpr Kind kKind = nullptr;
    using KindClass = Instance;
    virtual Kind kind() const = 0;

    InstanceId id() const { return id_; }
    bool alive() const { return alive_; }
    // Position in the creation order of the world (lower runs first).
    std::uint64_t creationOrder() const { return order_; }

    World& world() const { return *world_; }
    Game& game() const;
    GameGlobals& g() const;
    Canvas& canvas() const;

    // Destroys this instance: its destroy handler runs at once; afterwards it
    // takes part in nothing. Destroying it again does nothing.
    void destroy();

    // Alarms: set to k >= 1 in frame f, the alarm runs in the alarm phase of
    // frame f + k. Setting it again restarts the count; k <= 0 leaves it idle.
    void setAlarm(int alarm, double frames);
    // Frames left (0 when idle).
    int alarm(int alarm) const;

    // Sprite state. Setting a sprite shows it from its first frame.
    void setSprite(SpriteId sprite);
    SpriteId sprite() const { return sprite_index; }

    // ---- physics body (present once a fixture is bound) ----
    bool hasBody() const { return body_ != 0; }
    // Binds a fixture built from `def` (creating the body at the instance's
    // position on first use) and returns it; the template may be discarded.
    platform::FixtureId bindFixture(const platform::FixtureDef& def);
    double fixtureDensity(platform::FixtureId fixture) const;
    void setFixtureDensity(platform::FixtureId fixture, double density);
    double mass() const;         // 0 without a body
    Vec2 centreOfMass() const;   // the position without a body
    // Both at once (one look at the physics world's change count).
    struct CentreAndMass {
        Vec2 centre;
        double mass = 0;
    };
    CentreAndMass centreAndMass() const;
    // The same, for a walk over thousands of bodies that has read the physics
    // world's changes() itself: while the position sync's reading is
    // current, inline, with no call and no result passed through memory.
    CentreAndMass centreAndMassAsOf(std::uint64_t physicsChanges) const {
        if (body_ != 0 && bodyRead_.changes == physicsChanges) return {bodyRead_.centreOfMass, bodyRead_.mass};
        return centreAndMass();
    }
    Vec2 velocity() const;       // pixels per second
    void setVelocity(Vec2 velocity);
    double speed() const;        // pixels per second
    double physicsRotation() const; // degrees, clockwise on the screen
    void setPhysicsRotation(double degrees);
    void setPhysicsPosition(Vec2 position); // moves the body and the instance
    // A force in newtons at a world point. The forces of a frame are summed
    // and given to the body as one impulse (sum x the frame's time) at the
    // start of the next advance, whose updates then only drift.
    void applyForce(Vec2 force, Vec2 point);
    void applyForceAtCentre(Vec2 force); // adds no turn

    // ---- phase handlers ----
    virtual void onCreate() {}
    virtual void onDestroy() {}
    virtual void onEarlyUpdate() {}
    virtual void onAlarm(int /*alarm*/) {}
    virtual void onKeyDown(int /*code*/) {}
    virtual void onKeyUp(int /*code*/) {}
    virtual void onUpdate() {}
    // Whether this kind has a contact handler for `other`'s kind. A pair of
    // kinds collides physically when either answers yes. Must depend on the
    // kinds only: the world caches the answer per pair of kinds.
    virtual bool hasContactHandlerFor(Kind /*other*/) const { return false; }
    // Runs in every frame in which this instance touches `other`.
    virtual void onContact(Instance& /*other*/) {}
    virtual void onLateUpdate() {}
    // The late updates of `run`, which begins with this instance: the same
    // as onLateUpdate() on each one still alive when its turn comes, in
    // order. A kind of which there are thousands overrides it to take them
    // in one loop; the world then hands it every run of its instances.
    virtual void onLateUpdateRun(const InstanceRun& run);
    virtual void onBackDraw() {}
    virtual void onDraw() { drawSelf(); }
    virtual void onFrontDraw() {}
    virtual void onOverlayDraw() {}
    virtual void onOverlayFrontDraw() {}

    // The kind's own fields by name, for the state dump.
    virtual void writeFields(FieldWriter& /*out*/) const {}

    // Draws the current sprite at the position with the current look.
    void drawSelf();

    // The fields lie in two groups (see the class's alignment): first what
    // only drawing and the rarer calls read, then, from the second cache
    // line on, what the walks over thousands of instances after the physics
    // advance read or write (the position sync, the late update), with a
    // kind's first fields right after them.

    // Look. Angles are degrees counter-clockwise on the screen.
    double image_index = 0; // current frame (advances by image_speed per frame)
    double image_speed = 1;
    double image_xscale = 1;
    double image_yscale = 1;
    double image_alpha = 1;

private:
    friend class World;

    struct Alarm {
        int count = 0;
        long setInFrame = 0;
    };
    // Made when an alarm is first set. Few instances ever set one, and held
    // here the twelve alarms would take 192 bytes.
    std::unique_ptr<std::array<Alarm, kAlarmCount>> alarms_;

public:
    SpriteId sprite_index = SpriteId::None;

private:
    // Bit a set while alarm a counts down. An instance that arms one joins
    // the world's list of armed instances, which is all the alarm phase
    // visits: most instances never set an alarm.
    std::uint16_t armed_ = 0;

public:
    Colour image_blend = platform::kNoTint;

    // The second line: all that the position sync reads and writes.
    // Position (world pixels). For an instance with a body the engine copies the
    // body's position here after every physics advance.
    alignas(64) double x = 0;
    double y = 0;
    double image_angle = 0;

private:
    // The body's centre of mass and mass as the position sync read them, and
    // the physics world's changes() then: while that count stands, they are
    // what the physics world would give (and reading them here spares the
    // late update's thousands of reads a trip to the physics records).
    struct BodyRead {
        Vec2 centreOfMass;
        double mass = 0;
        std::uint64_t changes = ~std::uint64_t{0};
    };
    BodyRead bodyRead_;
    platform::BodyId body_ = 0;
    std::uint16_t kindSlot_ = 0; // the world's dense index of kind()
    bool alive_ = true;
    bool listedArmed_ = false; // in the world's list of armed instances

    // The third line.
    World* world_ = nullptr;
    InstanceId id_;
    std::uint64_t order_ = 0;
    // (A kind's own fields follow here, in what the base leaves of its
    // last line.)
};

// Asks early for the lines of an instance where the engine's per-frame
// fields and a kind's first fields lie: for the walks over thousands of
// instances that come after the physics advance has pushed them out of the
// near caches.
//
// Always inlined, as is every helper that calls it: GCC finds that a
// function which only prefetches has no effects, and drops the calls to it
// (prefetches and all) before it would inline them.
[[gnu::always_inline]] inline void prefetchInstance(const Instance* instance) {
    const char* at = reinterpret_cast<const char*>(instance);
    for (std::size_t line = 0; line < Instance::kHotLines; ++line)
        __builtin_prefetch(at + Instance::kHotFrom + 64 * line);
}

// The same for the lines that a late update step of one instance reads: the
// first (its table, for the call), the engine's per-frame fields and a kind's
// first fields (where a scoring body's flags are lies on its fourth).
[[gnu::always_inline]] inline void prefetchForStep(const Instance* instance) {
    const char* at = reinterpret_cast<const char*>(instance);
    for (std::size_t line = 0; line < Instance::kStepLines; ++line) __builtin_prefetch(at + 64 * line);
}

[[gnu::always_inline]] inline void InstanceRun::askAhead(std::size_t k) const {
    constexpr std::size_t kAhead = 32;
    if (from_ + k + kAhead < to_) prefetchInstance((*order_)[from_ + k + kAhead]);
}

// Pointer 0 strictly inside the instance's sprite box (from its position, the
// sprite's width and height) grown by `margin` on every side.
bool BoundaryCheck(const Instance& instance, double margin);

} // namespace core
