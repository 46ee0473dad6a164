#pragma once
// How a game is started as its command line asks: the scene entered from the
// main menu and the globals set once that scene is set up. A replay must
// start the same way as the game it replays, so the window, the headless run
// and anything that re-simulates a recorded game share this.

#include "core/game.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assembly {

struct GameStart {
    std::optional<int> scene;                         // entered from the menu, as its buttons do
    std::vector<std::pair<std::string, double>> sets; // numeric globals by name, set on entering it
};

// Starts the game at the main menu and arranges for `start`. Names in `sets`
// that are no numeric global are ignored (the command line refuses them).
void startGame(core::Game& game, const GameStart& start);

} // namespace assembly
