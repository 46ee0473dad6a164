#pragma once
// The data folder a replayed game finds: a temporary folder holding the
// settings and high-score texts the game was played with, removed with the
// object. A replay never reads or writes the player's own folder.

#include <filesystem>
#include <optional>
#include <string>

namespace replay {

inline constexpr const char* kSettingsFile = "GameSettings.ini";
inline constexpr const char* kHighScoresFile = "highscores.json";

class TemporaryDataFolder {
public:
    // Throws std::runtime_error when no folder can be made or written.
    TemporaryDataFolder(const std::optional<std::string>& settings, const std::optional<std::string>& highScores);
    ~TemporaryDataFolder();
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The settings and high-score texts of a data folder, as a recorded game
// found them (absent files: nothing). Throws std::runtime_error when one is
// there but cannot be read.
struct DataTexts {
    std::optional<std::string> settings;
    std::optional<std::string> highScores;
};
DataTexts readDataTexts(const std::filesystem::path& folder);

} // namespace replay
