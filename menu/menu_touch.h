#pragma once
// The main menu's controls as a thumb meets them: a control whose art is
// smaller than the touch size (core/touch_reach.h) answers a tap on its
// label and a little around it, up to where a neighbour is nearer. A tap on
// a control's art is as the rules' hit test with margin 0 says.

#include "core/instance.h"
#include "core/touch_reach.h"

#include <vector>

namespace menu {

// Every menu control that answers pointer 0, in creation order, with its art
// and its reach (art and label) in world units.
struct MenuTargets {
    std::vector<const core::Instance*> owners;
    std::vector<core::TouchTarget> targets;
};
MenuTargets menuTouchTargets(core::World& world);

// The touch size in world units, through the world's view as it is now.
platform::Vec2 touchSizeInWorld(core::World& world);

// Whether pointer 0, where it is this frame, is on `control` or within its
// reach.
bool tapReaches(const core::Instance& control);

} // namespace menu
