/*
 * Puts a Game and the backends it needs into one object that a benchmark can create with just a
 * data folder. The game draws into NullRenderer, which keeps nothing but a count, and reads
 * NoInput, which returns an empty frame each time. BenchGame constructs the game without starting
 * it; starting it and running frames is up to the user of the struct.
 */
#pragma once
// A Game on backends that cost nothing: drawing commands are dropped, no input
// arrives, sounds and effects are recorded by the headless backends. What the
// benchmark times is then the game's own work.

#include "core/game.h"
#include "platform/headless/recording.h"
#include "scenes/scene_table.h"

#include <filesystem>

namespace bench {

// commands counts drawing calls over the renderer's whole life and is not reset by beginFrame, so
// the figure for one frame is the difference of two readings.
class NullRenderer final : public platform::Renderer {
public:
    void beginFrame(const platform::FrameSetup&) override {}
    void endFrame() override {}
    void sprite(platform::Space, const platform::SpriteDraw&) override { ++commands; }
    void spriteStretched(platform::Space, const platform::SpriteStretchedDraw&) override { ++commands; }
    void text(platform::Space, const platform::TextDraw&) override { ++commands; }
    void rectangle(platform::Space, platform::Rect, const std::array<platform::Colour, 4>&, bool) override { ++commands; }
    void circle(platform::Space, platform::Vec2, double, platform::Colour, bool) override { ++commands; }
    void line(platform::Space, platform::Vec2, platform::Vec2, double, platform::Colour, platform::Colour) override {
        ++commands;
    }
    void arrow(platform::Space, platform::Vec2, platform::Vec2, double, platform::Colour) override { ++commands; }
    void highScores(platform::Space, platform::Rect, const std::vector<platform::HighScoreRow>&, platform::Colour) override {
        ++commands;
    }
    long commands = 0;
};

class NoInput final : public platform::InputSource {
public:
    platform::InputFrame next(long) override { return {}; }
};

struct BenchGame {
    // The fixed seed 1 gives each run the same random seed.
    explicit BenchGame(const std::filesystem::path& dataDir)
        : game({.renderer = renderer,
                .input = input,
                .audio = audio,
                .haptics = haptics,
                .system = system,
                .effects = effects,
                .dataDir = dataDir,
                .assetsDir = {}},
               scenes::sceneTable(), 1) {}

    // Members are built in the order declared, so the backends must stay above game, which is
    // handed them in its constructor and is destroyed first.
    NullRenderer renderer;
    NoInput input;
    platform::headless::RecordingAudio audio;
    platform::headless::RecordingHaptics haptics;
    platform::headless::HeadlessSystem system;
    platform::headless::RecordingEffects effects;
    core::Game game;
};

} // namespace bench
