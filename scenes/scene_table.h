#pragma once
// The game's scene table: every scene's number, name, world size, physics
// world and set-up. The set-ups are the composition root of the game: they
// place the controllers of each scene in the order the game's rules give, and
// this is the one folder that knows every kind.

#include "core/game_globals.h"
#include "core/scene.h"

#include <vector>

namespace scenes {

core::SceneTable sceneTable();
const core::SceneInfo& sceneInfo(core::SceneId id);

// Where the first game places its stars, by the world-size flags: one star in a
// small world, three in a large one, five in a massive one.
std::vector<platform::Vec2> starPositions(const core::GameGlobals& g, double width, double height);

} // namespace scenes
