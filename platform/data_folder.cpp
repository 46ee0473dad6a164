/*
 * Picks the folder for saved data, creates it if needed and clears leftover temporaries before
 * handing it back. A chosen folder ends the search at once; otherwise the candidates are tried in
 * turn, and one that cannot be created gives way to the next.
 */
#include "platform/data_folder.h"

#include "platform/atomic_write.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "whirligo: ";
constexpr const char* kFolderName = "whirligo";

bool makeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories also returns false when the folder already exists, so the error code
    // decides, not the result.
    if (ec) {
        std::cerr << kTag << "cannot create the data folder " << folder.string() << " (" << ec.message() << ")\n";
        return false;
    }
    return true;
}

fs::path tidy(const fs::path& folder) {
    if (const std::size_t removed = removeStaleTemporaries(folder); removed > 0)
        std::cerr << kTag << "removed " << removed << " temporary file" << (removed == 1 ? "" : "s")
                  << " left in " << folder.string() << " by a run that was stopped while saving\n";
    return folder;
}

} // namespace

std::optional<fs::path> xdgDataFolder() {
    // The XDG rule takes only an absolute XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kFolderName;
    // An empty HOME is refused because it would give the relative path .local/share, which lies
    // under the working directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / kFolderName;
    return std::nullopt;
}

fs::path prepareDataFolder(const std::optional<fs::path>& chosen, const std::optional<fs::path>& system) {
    if (chosen) {
        makeFolder(*chosen); // asked for by name: used even if it fails, saves report it
        return tidy(*chosen);
    }
    for (const auto& folder : {system, xdgDataFolder()})
        if (folder && makeFolder(*folder)) return tidy(*folder);
    // Reached when each candidate was absent or could not be created.
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    if (ec) here = ".";
    std::cerr << kTag << "keeping settings and high scores in " << here.string() << "\n";
    return tidy(here);
}

} // namespace platform
