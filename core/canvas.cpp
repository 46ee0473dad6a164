/*
 * Each drawing call becomes one renderer command, tagged with the space the canvas holds at that
 * moment. Calls that take no colour of their own, such as plain text, arrows and the high score
 * list, pick up the current colour in the same way, so setSpace and setColour have to come before
 * the call they are meant for. The short overloads forward to the full ones, and none of them
 * changes the current colour.
 */
#include "core/canvas.h"

namespace core {

void Canvas::sprite(SpriteId sprite, int frame, Vec2 at, double xscale, double yscale, double angleDeg,
                    Colour tint, double alpha) {
    renderer_.sprite(space_, {.sprite = sprite,
                              .frame = frame,
                              .position = at,
                              .xscale = xscale,
                              .yscale = yscale,
                              .angleDeg = angleDeg,
                              .tint = tint,
                              .alpha = alpha});
}

// Scale, angle, tint and alpha are not set here, so they keep the defaults of the renderer's
// command struct.
void Canvas::spriteOnScreen(SpriteId sprite, int frame, Vec2 at) {
    renderer_.sprite(space_, {.sprite = sprite, .frame = frame, .position = at, .keepOnScreen = true});
}

void Canvas::spriteStretched(SpriteId sprite, int frame, Vec2 at, double width, double height, Colour tint,
                             double alpha) {
    renderer_.spriteStretched(space_, {.sprite = sprite,
                                       .frame = frame,
                                       .position = at,
                                       .width = width,
                                       .height = height,
                                       .tint = tint,
                                       .alpha = alpha});
}

void Canvas::text(Vec2 at, const std::string& text, double xscale, double yscale, double angleDeg) {
    textColoured(at, text, colour_, xscale, yscale, angleDeg);
}

void Canvas::textColoured(Vec2 at, const std::string& text, Colour colour, double xscale, double yscale,
                          double angleDeg) {
    renderer_.text(space_, {.text = text,
                            .position = at,
                            .xscale = xscale,
                            .yscale = yscale,
                            .angleDeg = angleDeg,
                            .colour = colour});
}

void Canvas::rectangleOutline(Vec2 from, Vec2 to) { rectangleOutline(from, to, colour_); }

void Canvas::rectangleOutline(Vec2 from, Vec2 to, Colour colour) {
    // The renderer takes one colour per corner, so a plain outline repeats the same colour four
    // times; the trailing true selects the outline, false the fill.
    renderer_.rectangle(space_, {from.x, from.y, to.x, to.y}, {colour, colour, colour, colour}, true);
}

void Canvas::rectangleFilled(Vec2 from, Vec2 to, Colour colour) {
    rectangleFilled(from, to, colour, colour, colour, colour);
}

void Canvas::rectangleFilled(Vec2 from, Vec2 to, Colour c1, Colour c2, Colour c3, Colour c4) {
    // The rectangle is passed as two corners, not as a corner and a size, and they are not sorted:
    // the colours land on the corners named in the header only when from is the top-left one.
    renderer_.rectangle(space_, {from.x, from.y, to.x, to.y}, {c1, c2, c3, c4}, false);
}

void Canvas::circleOutline(Vec2 centre, double radius, Colour colour) {
    renderer_.circle(space_, centre, radius, colour, true);
}

void Canvas::line(Vec2 from, Vec2 to, double width, Colour colourFrom, Colour colourTo) {
    renderer_.line(space_, from, to, width, colourFrom, colourTo);
}

void Canvas::arrow(Vec2 from, Vec2 to, double tipSize) { renderer_.arrow(space_, from, to, tipSize, colour_); }

void Canvas::highScores(Vec2 from, Vec2 to, const std::vector<platform::HighScoreRow>& rows) {
    renderer_.highScores(space_, {from.x, from.y, to.x, to.y}, rows, colour_);
}

} // namespace core
