#pragma once
// What the menu's round buttons share when pressed: a green label and a green
// ring about the middle of their 128 x 128 image.

#include "platform/types.h"

namespace menu {

constexpr platform::Colour kPressedGreen = platform::makeColour(0, 255, 0);
constexpr double kRingCentre = 64; // from the button's top-left corner
constexpr double kRingRadius = 64;

} // namespace menu
