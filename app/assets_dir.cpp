#include "app/assets_dir.h"

#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace app {
namespace {

fs::path programFolder() {
    std::error_code ec;
    // Linux names the running program here; elsewhere the working folder.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    return fs::current_path(ec);
}

} // namespace

fs::path assetsDirectory() {
#ifdef WHIRLIGO_ASSETS_DIR
    // The browser build packs the assets at a fixed place of its own.
    return WHIRLIGO_ASSETS_DIR;
#endif
    const fs::path home = programFolder();
    for (const fs::path& candidate : {home / "assets", home / ".." / "share" / "whirligo" / "assets"}) {
        std::error_code ec;
        if (fs::is_directory(candidate / "sprites", ec)) return candidate.lexically_normal();
    }
    std::cerr << "whirligo: no assets folder next to the program in " << home.string()
              << "; the manual and the art will be missing\n";
    return home / "assets";
}

} // namespace app
