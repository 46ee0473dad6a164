#pragma once
// The bodies the director can bring into the world, by kind code: the kind to
// create, the registry it joins, its spawn health, whether it is an orbit
// centre (raises num_orbitors) and whether the director sets has_score itself.
// The kind code is also the body's obj_num. One row per code, in
// spawn_table.cpp.

#include "core/game_globals.h"

namespace core {
class World;
}
namespace sim {
class HasGravity_PO;
}

namespace director {

struct SpawnRow {
    double kindCode;
    // Creates the body at (x, y); its create handler runs at once.
    sim::HasGravity_PO& (*create)(core::World& world, double x, double y);
    core::IdList core::GameGlobals::*registry;
    double health;
    bool orbitCentre;
    bool setsScore;
};

// The row of `kindCode`, or nullptr when no body has that code.
const SpawnRow* spawnRow(double kindCode);

} // namespace director
