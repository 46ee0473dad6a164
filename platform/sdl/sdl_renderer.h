#pragma once
// The window's drawing: the game's commands, drawn as they come through one
// batch (draw_batch.h), in the order background colour, first background
// layer, effects below, world commands, effects above, overlay commands.

#include "platform/renderer.h"
#include "platform/sdl/draw_batch.h"
#include "platform/sdl/particles.h"
#include "platform/sdl/space_map.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"

#include <SDL2/SDL.h>

#include <array>
#include <filesystem>

namespace platform::sdl {

class SdlRenderer final : public Renderer {
public:
    // Base size of text at scale 1, in units of its space.
    static constexpr double kTextUnits = 14;

    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& spritesDir, const std::filesystem::path& fontFile,
                const Particles& particles);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const FrameSetup& setup) override;
    void endFrame() override;

    void sprite(Space space, const SpriteDraw& draw) override;
    void spriteStretched(Space space, const SpriteStretchedDraw& draw) override;
    void text(Space space, const TextDraw& draw) override;
    void rectangle(Space space, Rect rect, const std::array<Colour, 4>& corners, bool outline) override;
    void circle(Space space, Vec2 centre, double radius, Colour colour, bool outline) override;
    void line(Space space, Vec2 from, Vec2 to, double width, Colour colourFrom, Colour colourTo) override;
    void arrow(Space space, Vec2 from, Vec2 to, double tipSize, Colour colour) override;
    void highScores(Space space, Rect rect, const std::vector<HighScoreRow>& rows, Colour colour) override;

private:
    // A rectangle of a space's units, turned about `at`: the corners of
    // (left, top)-(right, bottom) relative to `at`, before the turn.
    struct LocalBox {
        double left, top, right, bottom;
    };
    const SpaceMap& map(Space space);
    // Corners in window pixels, top-left, top-right, bottom-right, bottom-left.
    std::array<SDL_FPoint, 4> corners(const SpaceMap& m, Vec2 at, LocalBox box, double angleDeg) const;
    bool offScreen(const std::array<SDL_FPoint, 4>& p) const;
    // A swipe barrier in the world, never thinner than its least size.
    void barrier(const SpriteDraw& draw);
    void spriteQuad(Space space, SpriteId id, int frame, Vec2 at, LocalBox box, double angleDeg, double pixelsPerUnit,
                    Colour tint, double alpha);
    // A band `width` pixels wide from a to b, shading from ca to cb.
    void thickLine(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color ca, SDL_Color cb);
    // The first background layer: stretched over the world, or tiled.
    void drawBackgroundLayer();
    // One level of the tiled layer: tiles `tileUnits` world pixels wide.
    void tileLayer(SpriteId id, double tileUnits, double alpha);
    // The particles drawn below the instances, or those above them.
    void drawParticles(bool below);
    // The soft round spot every particle is drawn with, made once.
    SDL_Texture* glowTexture();

    SDL_Renderer* renderer_;
    SpriteCache sprites_;
    TextCache texts_;
    const Particles& particles_;
    DrawBatch batch_;
    FrameSetup setup_;
    SpaceMap world_;
    SpaceMap overlay_;
    int pixelsWide_ = 1;
    int pixelsHigh_ = 1;
    bool aboveDrawn_ = false;
    long frame_ = 0;
    SDL_Texture* glow_ = nullptr;
};

} // namespace platform::sdl
