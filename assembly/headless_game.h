#pragma once
// The one way to put the whole game together without a window: the scene
// table, a fixed seed, and the headless backends (recorders of what would
// have been drawn, played, vibrated and opened, and scripted input). Any of
// the renderer, the input and the system may be the caller's own instead.
// It links no SDL, so a program that re-simulates a recorded game can use it.
//
//   assembly::HeadlessGame h({.seed = 7, .dataDir = folder, .script = std::move(script)});
//   h.start({.scene = 2});
//   h.run(900);
//   core::dumpState(h.game);

#include "assembly/game_start.h"
#include "core/game.h"
#include "platform/headless/recording.h"
#include "platform/input_script.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace assembly {

struct HeadlessSetup {
    std::optional<std::uint64_t> seed = 1; // nothing: seeded from the clock, not repeatable
    platform::DisplaySize display;
    std::filesystem::path dataDir;   // settings and high scores; must exist
    std::filesystem::path assetsDir; // the manual and the art; empty: none
    platform::InputScript script;    // the input played, unless `OwnBackends::input` is given
};

// Backends of the caller's in place of the headless ones; they outlive the game.
struct OwnBackends {
    platform::Renderer* renderer = nullptr;
    platform::InputSource* input = nullptr;
    platform::System* system = nullptr;
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessSetup setup, OwnBackends own = {});
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Starts at the main menu, arranging for `start` (see startGame).
    void start(const GameStart& start = {}) { startGame(game, start); }
    // Runs up to `frames` frames, fewer when the game ends; returns how many ran.
    long run(long frames);

    // The recorders; the renderer and the system ones see nothing when the
    // caller's own replace them.
    platform::headless::RecordingRenderer renderer;
    platform::ScriptInput scriptInput;
    platform::headless::RecordingAudio audio;
    platform::headless::RecordingHaptics haptics;
    platform::headless::HeadlessSystem system;
    platform::headless::RecordingEffects effects;
    core::Game game;
};

} // namespace assembly
