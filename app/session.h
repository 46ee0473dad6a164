#pragma once
// What the headless run and the window share: starting a Game as the command
// line asks (the scene to enter, the globals to set) and writing its dump.

#include "app/options.h"
#include "core/game.h"
#include "platform/input_script.h"

#include <optional>

namespace app {

// Starts the game at the main menu and arranges for --scene and --set.
void startGame(core::Game& game, const Options& options);

// The script of --input (empty without one), or nothing when it cannot be
// read or parsed (the message naming the line is on stderr).
std::optional<platform::InputScript> readInputScript(const Options& options);

// The data folder: --data-dir, else the user's data folder as the window's
// backend (SDL) knows it, in a headless run too, so that a replay reads the
// settings the game was played with. Made ready for use (see
// platform::prepareDataFolder).
std::filesystem::path dataFolder(const Options& options);

// Writes the state dump; false (with a message on stderr) on failure.
bool writeDump(core::Game& game, const std::filesystem::path& path);

int runHeadless(const Options& options);
int runWindowed(const Options& options);
// --submit: exit status 0 verified, 3 rejected, 4 not checked in time, 1 and 2 errors.
int runSubmit(const Options& options);

} // namespace app
