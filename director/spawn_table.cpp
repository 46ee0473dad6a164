/*
 * Maps a kind code to the row that tells how to create and register that body. The rows are
 * constant and live for the whole run, so a caller may keep the pointer it gets.
 */
#include "director/spawn_table.h"

#include "core/world.h"
#include "sim/bodies.h"
#include "sim/commet.h"

#include <array>

namespace director {
namespace {

using core::GameGlobals;

// Gives each kind the same signature, returning the common base, so one table column can hold them
// all.
template <class Body>
sim::HasGravity_PO& spawn(core::World& world, double x, double y) {
    return world.create<Body>(x, y);
}

constexpr auto kSpawnRows = std::to_array<SpawnRow>({
    {0, &spawn<sim::Object01_CO>, &GameGlobals::obj1List, 1, false, false},
    {1, &spawn<sim::Object02_CO>, &GameGlobals::obj2List, 3, false, false},
    {2, &spawn<sim::Object03_CO>, &GameGlobals::obj3List, 25, true, false},
    {3, &spawn<sim::Object04_CO>, &GameGlobals::obj4List, 9, true, false},
    {8, &spawn<sim::Satelite_CO>, &GameGlobals::obj5List, 12, false, true},
    {9, &spawn<sim::Commet_CO>, &GameGlobals::commetList, 2, false, true},
    // The comet joins as {9, &spawn<sim::Commet_CO>, &GameGlobals::commetList, 2, false, true}.
});

} // namespace

// Exact comparison; the "none pending" code -1 matches no row.
const SpawnRow* spawnRow(double kindCode) {
    for (const SpawnRow& row : kSpawnRows)
        if (row.kindCode == kindCode) return &row;
    return nullptr;
}

} // namespace director
