#pragma once
// Launching by drag: pointer 0 pressed, dragged and lifted over the world
// brings a body of the kind chosen on the palette bar into play where the
// finger was lifted, pushed along the drag (press point to last held point),
// the harder the faster and longer the drag and the heavier the kind.

#include "platform/types.h"

#include <array>
#include <optional>

namespace core {
class Game;
class Instance;
struct GameGlobals;
} // namespace core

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
std::optional<double> launchMass(const core::GameGlobals& g, double selected);

// The push of a drag from `from` to `to` (world pixels) over `samples`
// frames on a body of `mass`, in screen axes: along the drag, F = 5 m a with
// a = 2 sqrt(2 v) / t, v = distance / t and t = samples / 30 seconds.
platform::Vec2 launchPush(double mass, platform::Vec2 from, platform::Vec2 to, double samples);

// The launch that lifting pointer 0 now would make, read from the drag
// globals without changing any: where the body would appear, its push and
// the mass the push was computed with. None while no launch is being dragged
// (pointer 0 not held, the latch set, no credits, no launchable kind, a
// double-tap frame, a finished game, or an arena that does not launch).
struct PendingLaunch {
    double selected = 0;
    platform::Vec2 at;
    platform::Vec2 force;
    double mass = 0;
};
std::optional<PendingLaunch> pendingLaunch(core::Game& game);

} // namespace controls
