#pragma once
// The drawing seam. The game issues drawing commands during its drawing phases;
// a backend shows them (sdl/) or records them (headless/). Every command names
// its space: World coordinates go through the frame's view, Overlay coordinates
// are stretched from the overlay's size over the whole window. Colours are
// explicit here; the game's "current drawing colour" lives in core's Canvas.

#include "platform/sprites.h"
#include "platform/types.h"

#include <array>
#include <string>
#include <vector>

namespace platform {

enum class Space { World, Overlay };

// The part of the world shown over the whole window, and the port the game
// asked for (kept for the record; the view always fills the window).
struct View {
    double x = 0;
    double y = 0;
    double width = 1280;
    double height = 720;
    double portWidth = 1280;
    double portHeight = 720;
};

// What a frame's picture is made of besides the commands.
struct FrameSetup {
    View view;
    double overlayWidth = 1280;
    double overlayHeight = 720;
    Colour background = kBlack;
    // The first background layer: an image over the scene's world, tiled, or
    // placed at its own size from the world's top-left corner (a backdrop
    // larger than the world fills views that reach past it), at an opacity
    // (0 hides it).
    SpriteId backgroundLayer = SpriteId::None;
    bool backgroundTiled = true;
    double backgroundLayerAlpha = 0;
    double worldWidth = 0;
    double worldHeight = 0;
};

struct SpriteDraw {
    SpriteId sprite = SpriteId::None;
    int frame = 0;
    Vec2 position;          // where the sprite's origin goes
    double xscale = 1;
    double yscale = 1;
    double angleDeg = 0;    // counter-clockwise on the screen
    Colour tint = kNoTint;
    double alpha = 1;
    // Moved as little as needed to show it whole inside the window (the
    // markers of what lies outside the view).
    bool keepOnScreen = false;
};

// A sprite stretched so that its frame covers (x, y) to (x + width, y + height).
struct SpriteStretchedDraw {
    SpriteId sprite = SpriteId::None;
    int frame = 0;
    Vec2 position;
    double width = 0;
    double height = 0;
    Colour tint = kNoTint;
    double alpha = 1;
};

struct TextDraw {
    std::string text; // may hold line breaks
    Vec2 position;    // top-left of the first line
    double xscale = 1;
    double yscale = 1;
    double angleDeg = 0; // counter-clockwise, about the position
    Colour colour = kWhite;
};

struct HighScoreRow {
    std::string name;
    double score = 0;
    std::string note; // drawn before the score ("#2 today"); empty for none
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const FrameSetup& setup) = 0;
    virtual void endFrame() = 0;

    virtual void sprite(Space space, const SpriteDraw& draw) = 0;
    virtual void spriteStretched(Space space, const SpriteStretchedDraw& draw) = 0;
    virtual void text(Space space, const TextDraw& draw) = 0;
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    virtual void rectangle(Space space, Rect rect, const std::array<Colour, 4>& corners, bool outline) = 0;
    virtual void circle(Space space, Vec2 centre, double radius, Colour colour, bool outline) = 0;
    // A line `width` wide shading from colourFrom at `from` to colourTo at `to`.
    virtual void line(Space space, Vec2 from, Vec2 to, double width, Colour colourFrom, Colour colourTo) = 0;
    virtual void arrow(Space space, Vec2 from, Vec2 to, double tipSize, Colour colour) = 0;
    // The high-score table, name and score per row, inside the rectangle.
    virtual void highScores(Space space, Rect rect, const std::vector<HighScoreRow>& rows, Colour colour) = 0;
};

} // namespace platform
