#pragma once
// Reading a replay file for --replay (headless or in the window).

#include "replay/replay_file.h"

#include <filesystem>
#include <optional>

namespace app {

// The replay, or nothing (with the reason on stderr). Warns when it was
// recorded under other rules.
std::optional<replay::Replay> loadReplayFile(const std::filesystem::path& file);

} // namespace app
