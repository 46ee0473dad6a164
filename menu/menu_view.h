#pragma once
// The menu's whole view: the part of its world that the menu opens on and that
// a double tap shows again.
//
// The menu is designed 1280 x 720. On a display of 16:9 or narrower (taller),
// the view is the whole width, W by W times the display's height-to-width
// ratio, and the backdrop fills what lies below the design. On a wider
// display that view would be shorter than the design and cut off its lowest
// controls, so there the view is the whole height, H high and as wide as the
// display's shape makes it, with the design at its left and the backdrop
// filling the band to its right.

#include "platform/renderer.h"

namespace menu {

// `width` by `height`: the menu's world (its design); `ratio`: the display's
// height divided by its width. The view and its port, at (0, 0).
platform::View wholeMenuView(double width, double height, double ratio);

} // namespace menu
