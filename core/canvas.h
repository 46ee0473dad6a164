#pragma once
// The game's drawing state: the current drawing colour, which stays set across
// instances and frames until something sets another, and the space (world or
// overlay) of the phase being drawn. Texts, arrows and outlines use the current
// colour; commands go to the platform renderer.

#include "platform/renderer.h"

#include <string>

namespace core {

using platform::Colour;
using platform::SpriteId;
using platform::Vec2;

class Canvas {
public:
    explicit Canvas(platform::Renderer& renderer) : renderer_(renderer) {}

    void setSpace(platform::Space space) { space_ = space; }
    platform::Space space() const { return space_; }

    void setColour(Colour colour) { colour_ = colour; }
    Colour colour() const { return colour_; }

    void sprite(SpriteId sprite, int frame, Vec2 at, double xscale = 1, double yscale = 1,
                double angleDeg = 0, Colour tint = platform::kNoTint, double alpha = 1);
    // A sprite shown whole inside the window, moved in from its edge as far as
    // needed (a marker of something outside the view).
    void spriteOnScreen(SpriteId sprite, int frame, Vec2 at);
    void spriteStretched(SpriteId sprite, int frame, Vec2 at, double width, double height,
                         Colour tint = platform::kNoTint, double alpha = 1);
    // Text in the current colour.
    void text(Vec2 at, const std::string& text, double xscale = 1, double yscale = 1, double angleDeg = 0);
    // Text in a given colour; the current colour is left as it was.
    void textColoured(Vec2 at, const std::string& text, Colour colour, double xscale = 1, double yscale = 1,
                      double angleDeg = 0);
    void rectangleOutline(Vec2 from, Vec2 to); // current colour
    void rectangleOutline(Vec2 from, Vec2 to, Colour colour);
    void rectangleFilled(Vec2 from, Vec2 to, Colour colour);
    // Corners top-left, top-right, bottom-right, bottom-left.
    void rectangleFilled(Vec2 from, Vec2 to, Colour c1, Colour c2, Colour c3, Colour c4);
    void circleOutline(Vec2 centre, double radius, Colour colour);
    void circleOutline(Vec2 centre, double radius) { circleOutline(centre, radius, colour_); }
    void line(Vec2 from, Vec2 to, double width, Colour colourFrom, Colour colourTo);
    void arrow(Vec2 from, Vec2 to, double tipSize); // current colour
    void highScores(Vec2 from, Vec2 to, const std::vector<platform::HighScoreRow>& rows); // current colour

    platform::Renderer& renderer() { return renderer_; }

private:
    platform::Renderer& renderer_;
    platform::Space space_ = platform::Space::World;
    Colour colour_ = platform::kWhite;
};

} // namespace core
