#include "server/site.h"

#include <httplib.h>

#include <system_error>

namespace server {

bool installSite(httplib::Server& http, const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    // cpp-httplib refuses paths that climb out of the mount point, and knows
    // .wasm as application/wasm.
    if (!http.set_mount_point("/", dir.string())) return false;
    http.Get(kSiteMarker, [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_content(R"({"board":"same-origin"})", "application/json");
    });
    return true;
}

} // namespace server
