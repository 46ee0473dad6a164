#pragma once
// --site DIR: the browser build's page (build-web/site/) served from the
// board's own address, so that one address is the page and its board. The
// page asks for kSiteMarker: only a board that serves it answers, and the
// page then uses its own origin as the board.

#include <filesystem>

namespace httplib {
class Server;
}

namespace server {

inline constexpr const char* kSiteMarker = "/whirligo-board.json";

// Static files under `dir` (never outside it), and the marker. False when
// `dir` is not a folder.
bool installSite(httplib::Server& http, const std::filesystem::path& dir);

} // namespace server
