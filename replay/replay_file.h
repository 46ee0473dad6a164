#pragma once
// The replay file: everything the headless program needs to play a game again
// from its first frame, in one file that names no other.
//
//   line 1   "whirligo-replay V C\n": V the format's version (1), C how the
//            rest is stored: "json" (as it is) or "zlib" (deflated, RFC 1950)
//   the rest one JSON object (fields below), UTF-8
//
// The writer deflates only when that makes the file smaller; the reader
// takes either. Whatever the reader refuses it refuses with a message that
// says what is wrong, and nothing it accepts can make it allocate more than
// the limits below.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace replay {

inline constexpr int kFormatVersion = 1;

// The largest file accepted, and the most its JSON may inflate to: an input
// script is at most 64 MiB (a recorded hour weighs a few), plus room for the
// data files.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
inline constexpr std::size_t kMaxJsonBytes = 66u << 20;
// Settings and high-score texts, as their own readers limit them.
inline constexpr std::size_t kMaxDataFileBytes = 1u << 20;
inline constexpr int kMaxDisplaySide = 16384; // pixels
inline constexpr std::size_t kMaxDisplayChanges = 100000;
inline constexpr std::size_t kMaxSets = 1000;

// The display's size from `frame` on (the first entry is frame 1's).
struct DisplayChange {
    long frame = 1;
    int width = 1280;
    int height = 720;
    bool operator==(const DisplayChange&) const = default;
};

struct Replay {
    int rules = 0;           // core::kRulesVersion of the game that played it
    std::uint64_t seed = 0;
    std::optional<int> scene; // --scene
    long frames = 0;          // frames played
    std::vector<DisplayChange> display{DisplayChange{}};
    std::vector<std::pair<std::string, double>> sets; // --set, in order
    // The data folder as the game found it: "GameSettings.ini" and
    // "highscores.json" (absent: no such file).
    std::optional<std::string> settings;
    std::optional<std::string> highScores;
    std::string input;            // the input script's text (the --input format)
    std::optional<double> score;  // the score the player's game computed; never trusted
    std::optional<std::string> date; // the daily game's day, YYYY-MM-DD
    bool operator==(const Replay&) const = default;
};

struct ReplayError {
    std::string message;
};

enum class Storage { Smallest, Json, Zlib };

std::string encodeReplay(const Replay& replay, Storage storage = Storage::Smallest);
std::variant<Replay, ReplayError> decodeReplay(const std::string& bytes);

} // namespace replay
