#include "director/game_over_text.h"

#include <algorithm>

namespace director {
namespace {

// The text's size at scale 1 in units (the drawing's text height), its width
// in those heights ("GAME OVER" in DejaVu Sans is about 6.1 em wide) and its
// line's height in them.
constexpr double kTextUnits = 14;
constexpr double kWidthInHeights = 6.3;
constexpr double kLineInHeights = 1.2;
// The scale of the flight, which the text keeps where it has room.
constexpr double kFlightScale = 5;
// Room kept free on every side, units.
constexpr double kMargin = 16;

} // namespace

GameOverPlacement gameOverAfterFlight(core::Vec2 overlay, double padScale) {
    const double left = padScale > 0 ? kNamePadAt.x + kNamePadSize.x * padScale + kMargin : kMargin;
    const double top = padScale > 0 ? kNamePadAt.y : kMargin;
    const double bottom = padScale > 0 ? kNamePadAt.y + kNamePadSize.y * padScale : overlay.y - kMargin;
    const double room = std::max(0.0, overlay.x - kMargin - left);
    const double scale = std::clamp(room / (kWidthInHeights * kTextUnits), 0.0, kFlightScale);
    const double width = scale * kWidthInHeights * kTextUnits;
    const double height = scale * kLineInHeights * kTextUnits;
    return {{left + (room - width) / 2, top + std::max(0.0, (bottom - top - height) / 2)}, scale};
}

} // namespace director
