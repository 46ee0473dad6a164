#pragma once
// The world point from which the "GAME OVER" text starts its flight toward
// world point (100, 200), in 150 equal steps.

#include "core/game_globals.h"
#include "core/geometry.h"

namespace core {

constexpr Vec2 kGameOverTarget{100, 200};
constexpr double kGameOverSteps = 150;

// Sets all four anchor values: the position, the step length and the direction
// from the target to the position.
inline void setGameOverAnchor(GameGlobals& g, Vec2 at) {
    g.gmo_posx = at.x;
    g.gmo_posy = at.y;
    g.gmo_step = pointDistance(kGameOverTarget, at) / kGameOverSteps;
    g.gmo_dir = pointDirection(kGameOverTarget, at);
}

} // namespace core
