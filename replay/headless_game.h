#pragma once
// A Game with the headless backends, assembled in one place: the replay,
// the recorder and the score server's check all run their games through
// assembleHeadlessGame.

#include "core/game.h"
#include "platform/headless/recording.h"
#include "platform/input_script.h"
#include "replay/game_start.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace replay {

struct HeadlessSetup {
    std::optional<std::uint64_t> seed;
    std::optional<int> scene;
    GlobalSets sets;
    platform::DisplaySize display{1280, 720};
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    platform::InputScript script;
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessSetup setup);
    core::Game& game() { return game_; }
    // The display from the next frame on (a window resized between frames).
    void setDisplay(platform::DisplaySize display) { system_.setDisplaySize(display); }

private:
    platform::headless::RecordingRenderer renderer_;
    platform::ScriptInput input_;
    platform::headless::RecordingAudio audio_;
    platform::headless::RecordingHaptics haptics_;
    platform::headless::HeadlessSystem system_;
    platform::headless::RecordingEffects effects_;
    core::Game game_;
};

// The game set up and started (at the main menu, entering setup.scene).
std::unique_ptr<HeadlessGame> assembleHeadlessGame(HeadlessSetup setup);

} // namespace replay
