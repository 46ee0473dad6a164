/*
 * Keeps a frame's draw calls as data instead of painting them. beginFrame stores the setup and
 * empties the list; each drawing call then appends one DrawnItem, so the list is in call order.
 * The shapes share one item type, so some fields change meaning with the type, and fields a call
 * does not name keep their defaults. Read texts before the next beginFrame, which drops the items.
 */
#include "platform/headless/recording.h"

namespace platform::headless {

void RecordingRenderer::beginFrame(const FrameSetup& setup) {
    setup_ = setup;
    items_.clear();
}

void RecordingRenderer::sprite(Space space, const SpriteDraw& d) {
    items_.push_back({.type = DrawnItem::Type::Sprite,
                      .space = space,
                      .sprite = d.sprite,
                      .frame = d.frame,
                      .position = d.position,
                      .xscale = d.xscale,
                      .yscale = d.yscale,
                      .angleDeg = d.angleDeg,
                      .colour = d.tint});
}

// Here end holds the width and height, not a corner: a 40 by 20 sprite at (100, 50) is stored with
// end (40, 20), while a rectangle over that area has end (140, 70).
void RecordingRenderer::spriteStretched(Space space, const SpriteStretchedDraw& d) {
    items_.push_back({.type = DrawnItem::Type::SpriteStretched,
                      .space = space,
                      .sprite = d.sprite,
                      .frame = d.frame,
                      .position = d.position,
                      .end = {d.width, d.height},
                      .colour = d.tint});
}

void RecordingRenderer::text(Space space, const TextDraw& d) {
    items_.push_back({.type = DrawnItem::Type::Text,
                      .space = space,
                      .position = d.position,
                      .xscale = d.xscale,
                      .yscale = d.yscale,
                      .angleDeg = d.angleDeg,
                      .colour = d.colour,
                      .text = d.text});
}

// Only corners 0 and 3 are kept: red, red, black, black is recorded as red and black, and a change
// in corner 1 or 2 leaves no trace.
void RecordingRenderer::rectangle(Space space, Rect r, const std::array<Colour, 4>& corners, bool outline) {
    items_.push_back({.type = DrawnItem::Type::Rectangle,
                      .space = space,
                      .position = {r.x1, r.y1},
                      .end = {r.x2, r.y2},
                      .colour = corners[0],
                      .colour2 = corners[3],
                      .outline = outline});
}

// The radius is stored in xscale, and end is not set.
void RecordingRenderer::circle(Space space, Vec2 centre, double radius, Colour colour, bool outline) {
    items_.push_back({.type = DrawnItem::Type::Circle,
                      .space = space,
                      .position = centre,
                      .xscale = radius,
                      .colour = colour,
                      .outline = outline});
}

// For a line, xscale holds its width.
void RecordingRenderer::line(Space space, Vec2 from, Vec2 to, double width, Colour colourFrom, Colour colourTo) {
    items_.push_back({.type = DrawnItem::Type::Line,
                      .space = space,
                      .position = from,
                      .end = to,
                      .xscale = width,
                      .colour = colourFrom,
                      .colour2 = colourTo});
}

// For an arrow, xscale holds the tip size.
void RecordingRenderer::arrow(Space space, Vec2 from, Vec2 to, double tipSize, Colour colour) {
    items_.push_back({.type = DrawnItem::Type::Arrow,
                      .space = space,
                      .position = from,
                      .end = to,
                      .xscale = tipSize,
                      .colour = colour});
}

void RecordingRenderer::highScores(Space space, Rect r, const std::vector<HighScoreRow>& rows, Colour colour) {
    // Only the names are recorded, each followed by a line break, so no rows give an empty text.
    std::string text;
    for (const auto& row : rows) text += row.name + "\n";
    items_.push_back({.type = DrawnItem::Type::HighScores,
                      .space = space,
                      .position = {r.x1, r.y1},
                      .end = {r.x2, r.y2},
                      .colour = colour,
                      .text = text});
}

std::vector<std::string> RecordingRenderer::texts() const {
    std::vector<std::string> out;
    // High-score names are left out: their items also fill the text field but have another type.
    for (const auto& item : items_)
        if (item.type == DrawnItem::Type::Text) out.push_back(item.text);
    return out;
}

} // namespace platform::headless
