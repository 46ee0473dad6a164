#pragma once
// The command line of the program (see README: "Running without a window").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;  // stop after this many frames
    std::optional<int> scene;    // enter this scene from the menu
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> input;
    int displayWidth = 1280;
    int displayHeight = 720;
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::pair<std::string, double>> sets; // --set NAME=VALUE
    std::optional<std::filesystem::path> dump;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay; // --replay FILE: watch it (--headless: play it)
    std::optional<std::string> daily;            // --daily URL: that server's daily game
    std::optional<std::filesystem::path> submit; // --submit FILE --board URL --name NAME
    std::optional<std::string> board;            // --board URL: the daily board (else the settings' "board")
    std::optional<std::string> name;
    std::optional<std::pair<long, std::filesystem::path>> screenshot; // frame, PNG file
    // (window) "frame N" on stdout after each game frame, "paused at frame N"
    // and "resumed" as the window loses and regains the focus: what a test
    // driving the window waits for.
    bool progress = false;
    bool help = false;
};

// The values --set takes for one global: within these the game stays finite
// and its memory bounded. Each global that sizes an allocation or counts work
// is held to what the game itself can reach; the others to a span far beyond
// any game's, so that no product of them overflows.
struct SetRange {
    std::string_view name;
    double low;
    double high;
};

// One range per numeric global (core::globalNumbers()), by name.
std::span<const SetRange> setRanges();

struct OptionsError {
    std::string message;
};

std::variant<Options, OptionsError> parseOptions(const std::vector<std::string>& args);

// The shortest text that reads back as exactly `value`.
std::string exactNumber(double value);

extern const char* const kUsage;

} // namespace app
