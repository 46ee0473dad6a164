/*
 * Settles the board's URL and builds the network for it, two independent steps that the caller
 * joins.
 */
#include "app/board_address.h"

#include "app/fetch_network.h"
#include "platform/ini_file.h"

#ifndef __EMSCRIPTEN__
#include "app/http_worker.h"
#endif

namespace app {

std::string boardAddress(const Options& options, const std::filesystem::path& dataDir) {
    // A given option wins even when its text is empty, and the settings file is then not opened.
    if (options.board) return *options.board;
    platform::IniFile settings(dataDir / "GameSettings.ini");
    settings.open();
    return settings.readText("config", kBoardKey, "");
}

std::unique_ptr<platform::Network> openNetwork(const std::string& boardUrl) {
#ifdef __EMSCRIPTEN__
    return std::make_unique<FetchNetwork>(boardUrl);
#else
    return std::make_unique<HttpWorker>(boardUrl);
#endif
}

} // namespace app
