#pragma once
// Starting a Game as the command line or a replay asks: at the main menu,
// entering scene K as the menu's game buttons would (room_select), and
// setting the given globals right after that scene's set-up.

#include "core/game.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace replay {

using GlobalSets = std::vector<std::pair<std::string, double>>;

void startGameAt(core::Game& game, std::optional<int> scene, const GlobalSets& sets);

} // namespace replay
