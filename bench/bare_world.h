#pragma once
// The same bodies as a game world, stepped by Box2D alone: the yardstick for
// what a game frame costs on top of the physics it needs. Every body with a
// physics body is copied (circle, density, damping, restitution, friction,
// position, velocity); each frame the stars' pull is applied (untimed) and the
// world takes as many updates as the scene's physics does.

#include "platform/physics.h"

#include <memory>

namespace core {
class World;
}

namespace bench {

class BareWorld {
public:
    BareWorld(core::World& game, const platform::PhysicsWorldDef& def);
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    // The stars' pull on every other body, as forces held for the next step.
    void applyStarPull();
    // One game frame of physics: updatesPerSecond / framesPerSecond updates.
    // Returns the wall-clock seconds the updates took.
    double step();
    std::size_t bodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace bench
