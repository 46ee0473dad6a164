#pragma once
// Where the daily board is: --board URL, else the "board" text of the
// settings file's section "config" (empty by default; a file without it reads
// as empty). Empty: no board, and the game never touches the network. The
// browser's page passes its own origin as --board when the server that
// serves it is the board.

#include "app/options.h"
#include "platform/network.h"

#include <filesystem>
#include <memory>
#include <string>

namespace app {

inline constexpr const char* kBoardKey = "board";

std::string boardAddress(const Options& options, const std::filesystem::path& dataDir);

// This build's network: a worker thread on the desktop, the page's fetch in a browser.
std::unique_ptr<platform::Network> openNetwork(const std::string& boardUrl);

} // namespace app
