#pragma once
// What a game played in the window leaves in the data folder so that it can
// come back after the program was killed (a phone kills what it puts in the
// background): the input the game has seen from frame 1, in the --input
// format, with the seed, the display size, the scene asked for with --scene
// and the settings file as it was when the program began. Replaying that
// input from frame 1 gives the same game to the frame, exactly as a headless
// replay of a record does. The file is an input script itself: its header is
// comments, so `--input resume.input` replays it too.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct ResumePoint {
    long frame = 0; // frames played when it was written
    std::uint64_t seed = 0;
    int displayWidth = 0;
    int displayHeight = 0;
    std::optional<int> scene;             // --scene of the run
    std::optional<std::string> settings;  // GameSettings.ini at the start; none: there was none
    std::string events;                   // input-script lines of frames 1..frame
};

// The file in the data folder.
std::filesystem::path resumePath(const std::filesystem::path& dataDir);

std::string formatResume(const ResumePoint& point);
// Nothing when the text is not a resume point this program wrote.
std::optional<ResumePoint> parseResume(const std::string& text);

// Written atomically (the old point stays whole if this fails); false with a
// message on stderr on failure.
bool writeResume(const std::filesystem::path& dataDir, const ResumePoint& point);
// The point in the data folder, if there is a sound one (a damaged one is
// reported and removed).
std::optional<ResumePoint> readResume(const std::filesystem::path& dataDir);
void clearResume(const std::filesystem::path& dataDir);

// GameSettings.ini of the data folder as it is now (none when absent).
std::optional<std::string> settingsText(const std::filesystem::path& dataDir);
// Puts it back as a resume point holds it, before the game is replayed from
// frame 1 (whose menu reads it); false with a message on failure.
bool restoreSettings(const std::filesystem::path& dataDir, const std::optional<std::string>& settings);

} // namespace app
