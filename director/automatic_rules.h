#pragma once
// The first game's escalation: as the small planets multiply and the score
// grows, the director throws in comets, large planets, extra-large planets and
// heavy bodies by itself, each on a random point of a circle around the
// world's centre with a small random push.

#include <cstddef>

namespace director {

class RuntimeDataManager;

// Tests the four rules in order; each one that fires writes the whole spawn
// request (so the last to fire wins) and re-arms itself.
void runAutomaticRules(RuntimeDataManager& director, std::size_t smallPlanets);

} // namespace director
