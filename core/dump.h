#pragma once
// The state of a running game as JSON: the frame, the scene, every global, the
// view and every live instance with its own fields. Used by --dump, by tests
// and to compare replays.

#include <nlohmann/json.hpp>

namespace core {

class Game;

nlohmann::ordered_json dumpState(Game& game);

} // namespace core
