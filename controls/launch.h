#pragma once
// Launching by drag: pointer 0 pressed, dragged and lifted over the world
// brings a body of the kind chosen on the palette bar into play where the
// finger was lifted, pushed along the drag (press point to last held point),
// the harder the faster and longer the drag and the heavier the kind.

#include <array>
#include <optional>

namespace core {
class Instance;
}

namespace controls {

// A spawn request in the director's layout: kind code, world x, world y,
// force x, force y (screen axes). -1 five times when no launch completes.
using SpawnRequest = std::array<double, 5>;
inline constexpr SpawnRequest kNoRequest{-1, -1, -1, -1, -1};

// Called once a frame by the director (`caller`). Samples pointer 0 into the
// drag globals unless the input latch ticker2 is set or no credits are left;
// on the release it returns the request, sets the latch and sets the
// caller's alarm 1 to 90 frames. A selection that is no launchable kind
// samples nothing and changes no global.
SpawnRequest touchDirection_x_y_(core::Instance& caller);

// The mass a launch of kind code `selected` is computed with (the kind's
// mass global); none when that code is not launchable.
std::optional<double> launchMass(const core::Instance& caller, double selected);

} // namespace controls
