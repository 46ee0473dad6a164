#pragma once
// The user's data folder as SDL knows it for this system
// ($XDG_DATA_HOME/whirligo or ~/.local/share/whirligo on Linux, the
// application-data folder elsewhere). Needs no SDL_Init.

#include <filesystem>
#include <optional>

namespace platform::sdl {

// The folder (created by SDL), or nothing (with a message on stderr).
std::optional<std::filesystem::path> userDataFolder();

} // namespace platform::sdl
