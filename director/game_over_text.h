#pragma once
// Where the "GAME OVER" text stands once its flight is over. The flight ends
// where the anchor's last step puts it, which may be under the name keypad or
// past the window's edge; from then on the view is the overlay's rectangle
// (so the keypad lines up with its keys), and the text is drawn level in the
// room beside the keypad, or in the middle when no keypad opens, sized to fit
// inside the window. Drawing only: the flight's fields keep their values.

#include "core/geometry.h"

namespace director {

// The name keypad's top-left corner and its size at a key scale of 1 (the
// keypad's own figures: 160 x 220), in overlay units.
inline constexpr core::Vec2 kNamePadAt{50, 50};
inline constexpr core::Vec2 kNamePadSize{160, 220};

struct GameOverPlacement {
    core::Vec2 at; // top-left of the text, overlay (= world) units
    double scale;  // of the game's text size
};

// `overlay`: the overlay's size; `padScale`: the keypad's key scale, or 0
// when no keypad opens.
GameOverPlacement gameOverAfterFlight(core::Vec2 overlay, double padScale);

} // namespace director
