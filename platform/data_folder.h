#pragma once
// The folder where the settings and the high scores live. Which folder is
// the user's data folder is the backend's to say (it differs from system to
// system); this unit only makes sure the chosen one is there and tidy.

#include <filesystem>
#include <optional>

namespace platform {

// The data folder, created if missing: `chosen` (--data-dir) when given, else
// `system` (the backend's folder for this user, when it knows one), else the
// XDG rule ($XDG_DATA_HOME/whirligo, or ~/.local/share/whirligo), else the
// working directory. Temporaries left in it by a killed run are removed.
std::filesystem::path prepareDataFolder(const std::optional<std::filesystem::path>& chosen,
                                        const std::optional<std::filesystem::path>& system);

// The XDG rule alone, without creating anything; nothing without a home.
std::optional<std::filesystem::path> xdgDataFolder();

} // namespace platform
