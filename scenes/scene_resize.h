#pragma once
// What each scene does when the display changes size while it is shown: it
// is laid out at once as entering it at the new size would lay it out, so
// that nothing is drawn stretched and every control is where it is drawn.

#include "core/game.h"

namespace scenes {

// The main menu: its whole view for the new shape, its zoom limits and the
// vibration box in the view's corner.
void menuResized(core::Game& game, platform::DisplaySize before);

// An arena: the zoom limits for the new shape; the view keeps its centre and
// its zoom (its width against the widest the limits allow) and takes the new
// shape; the overlay takes its size for the shape, the slider bars their
// places on it, and the keypad's view after a game's end stays the overlay's.
void arenaResized(core::Game& game, platform::DisplaySize before);

// The manual and the game pages: the view keeps its place and its width and
// takes the new shape, and so do the zoom limits and the overlay.
void helpScreenResized(core::Game& game, platform::DisplaySize before);

} // namespace scenes
