#pragma once
// The daily game: one seed a day, the same settings for every player, the
// first game (scene 2) entered from the menu, no global set by hand. The
// server says which day, seed and settings (GET /v1/daily); the game plays
// it in a data folder holding only the settings file written from them, so
// the replay carries exactly the text dailySettingsText gives.

#include "replay/replay_file.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace replay {

inline constexpr int kDailyScene = 2;

struct DailyGame {
    std::string date; // YYYY-MM-DD, UTC
    std::uint64_t seed = 0;
    // Keys of the settings file's section, in the order written.
    std::vector<std::pair<std::string, double>> settings;
};

// Easy, the normal world: the menu's defaults, written out.
std::vector<std::pair<std::string, double>> defaultDailySettings();

std::string dailySettingsText(const DailyGame& daily);

nlohmann::ordered_json dailyJson(const DailyGame& daily);
std::variant<DailyGame, ReplayError> dailyFromJson(const nlohmann::json& json);

// Why `replay` is not `daily`'s game (another day, seed, settings, scene,
// rules version, or globals set by hand); nothing when it is.
std::optional<std::string> notTheDailyGame(const Replay& replay, const DailyGame& daily);

} // namespace replay
