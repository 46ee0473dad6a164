/*
 * Carries a daily game's description between JSON and a DailyGame, and tells whether a replay was
 * recorded under that same description. dailyFromJson takes what dailyJson writes and refuses it
 * at the first mismatch. notTheDailyGame compares settings as text, so dailySettingsText fixes key
 * order, spacing and number format for whoever records a replay.
 */
#include "replay/daily_game.h"

#include "replay/rules_version.h"

#include <charconv>
#include <cmath>

namespace replay {
namespace {

constexpr std::size_t kMostSettings = 64;

// Keys go unescaped into dailySettingsText, so this alphabet keeps out "=", brackets and line
// breaks, which would change the lines there.
bool isSettingKey(const std::string& key) {
    if (key.empty() || key.size() > 32) return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Shortest form that reads back as the same double, whatever the locale: 1 gives "1", 0.5 gives
// "0.5". That never needs more than 24 characters, so the result is not checked for an error.
std::string exact(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

} // namespace

std::vector<std::pair<std::string, double>> defaultDailySettings() {
    return {{"easy", 1}, {"hard", 0}, {"Vhard", 0}, {"small", 1}, {"medium", 0}, {"large", 0}};
}

std::string dailySettingsText(const DailyGame& daily) {
    std::string text = "[config]\n";
    for (const auto& [key, value] : daily.settings) text += key + " = " + exact(value) + "\n";
    return text;
}

nlohmann::ordered_json dailyJson(const DailyGame& daily) {
    nlohmann::ordered_json settings = nlohmann::ordered_json::array();
    // Pairs in a list keep their order; nlohmann::json sorts object keys, so "easy", "hard",
    // "Vhard" would come back with "Vhard" first and give another settings text.
    for (const auto& [key, value] : daily.settings) settings.push_back({key, value});
    return {{"date", daily.date}, {"seed", std::to_string(daily.seed)}, {"rules", kRulesVersion},
            {"scene", kDailyScene}, {"settings", settings}};
}

std::variant<DailyGame, ReplayError> dailyFromJson(const nlohmann::json& j) {
    DailyGame daily;
    // On a const json, [] with an absent key is undefined, so each contains must come before its
    // lookup.
    if (!j.is_object() || !j.contains("date") || !j["date"].is_string() || !j.contains("seed") ||
        !j["seed"].is_string() || !j.contains("settings") || !j["settings"].is_array() || !j.contains("rules") ||
        !j["rules"].is_number_integer())
        return ReplayError{"the daily game's description lacks date, seed, rules or settings"};
    if (j["rules"].get<long long>() != kRulesVersion)
        return ReplayError{"the server's daily game is for rules version " + std::to_string(j["rules"].get<long long>()) +
                           ", this game plays version " + std::to_string(kRulesVersion)};
    daily.date = j["date"].get<std::string>();
    if (daily.date.size() != 10) return ReplayError{"the daily game's date is not YYYY-MM-DD"};
    const std::string seed = j["seed"].get<std::string>();
    const auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), daily.seed);
    // The whole string must be used up: "12x" stops at the x and is refused, as are an empty
    // string and a number out of range.
    if (ec != std::errc{} || end != seed.data() + seed.size()) return ReplayError{"the daily game's seed is not a number"};
    if (j["settings"].size() > kMostSettings) return ReplayError{"the daily game has too many settings"};
    for (const auto& entry : j["settings"]) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_number() ||
            !isSettingKey(entry[0].get<std::string>()) || !std::isfinite(entry[1].get<double>()))
            return ReplayError{"a setting of the daily game is not [key, number]"};
        daily.settings.emplace_back(entry[0].get<std::string>(), entry[1].get<double>());
    }
    return daily;
}

// Gives the reason for refusal, or nullopt when the replay matches.
std::optional<std::string> notTheDailyGame(const Replay& r, const DailyGame& daily) {
    if (r.rules != kRulesVersion)
        return "recorded under rules version " + std::to_string(r.rules) + ", the server plays version " +
               std::to_string(kRulesVersion);
    // A replay without a date never equals the day's, so it is refused here as "no day".
    if (r.date != daily.date) return "not today's game (recorded for " + r.date.value_or("no day") + ", today is " + daily.date + ")";
    if (r.seed != daily.seed) return "another seed than the day's";
    if (r.scene != kDailyScene) return "not the daily game's scene";
    // Exact text: "easy = 1.0" is refused where the day has "easy = 1".
    if (r.settings != dailySettingsText(daily) || r.highScores) return "other settings than the day's";
    if (!r.sets.empty()) return "globals set by hand";
    return std::nullopt;
}

} // namespace replay
