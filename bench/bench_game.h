#pragma once
// The headless game on a renderer that costs nothing: drawing commands are
// counted and dropped; sounds and effects are recorded by the headless
// backends. What the benchmark times is then the game's own work.

#include "assembly/headless_game.h"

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

// Made before the game that draws on it.
struct NullDrawing {
    NullRenderer nullRenderer;
};

// Seed 1, a 1280x720 display, the input of `script` (none by default).
struct BenchGame : NullDrawing, assembly::HeadlessGame {
    explicit BenchGame(const std::filesystem::path& dataDir, platform::InputScript script = {},
                       const std::filesystem::path& assetsDir = {})
        : assembly::HeadlessGame({.dataDir = dataDir, .assetsDir = assetsDir, .script = std::move(script)},
                                 {.renderer = &nullRenderer}) {}
};

} // namespace bench
