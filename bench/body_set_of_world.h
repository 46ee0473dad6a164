#pragma once
// The bodies of a game world as a BodySet: every instance with a round
// physics body (stars and the orbiting bodies), with its fixture's properties
// and its position and velocity now.

#include "bench/body_set.h"
#include "platform/physics.h"

namespace core {
class World;
}

namespace bench {

BodySet bodySetOf(core::World& world, const platform::PhysicsWorldDef& def);

} // namespace bench
