#pragma once
// How far a tap reaches for a small control. A control whose art is smaller
// than a thumb answers a tap a little outside it: its box (art and label)
// grows about its centre to the touch size, but never past the point where a
// neighbour is nearer. A tap on any control's art is that control's alone,
// exactly as the art's own edges say; the reach only decides taps that land
// on no art at all.

#include "platform/system.h"
#include "platform/types.h"

#include <span>

namespace core {

// The least side of a touch target, in display units (CSS pixels in a
// browser, the window's own units on a desktop): 7 mm on a phone. That is 44
// CSS pixels, or a tenth of the display's shorter side, which on a phone held
// in landscape is some 65 to 70 mm; whichever is more. A window does not know
// how large its pixels are (a desktop's, a phone's, a virtual display's), so
// the tenth is what makes a phone-sized window behave as that phone. From the
// display's size alone, so that a replay finds the same reach.
inline constexpr double kTouchTargetCssPixels = 44;
inline constexpr double kTouchTargetShortSideShare = 0.1;
double touchTargetSize(platform::DisplaySize display);

// A control as the reach sees it, in one coordinate space (world or overlay).
struct TouchTarget {
    platform::Rect art;   // what the control's own hit test covers
    platform::Rect reach; // art and label together: where the control is
    bool grows = true;    // false: the control keeps its art's edges
};

// `box` grown about its centre so that it is at least `width` x `height`.
platform::Rect grownTo(const platform::Rect& box, double width, double height);
// Distance from `p` to `box` (0 inside or on the edge).
double distanceTo(const platform::Rect& box, platform::Vec2 p);
// The smallest box holding both.
platform::Rect unite(const platform::Rect& a, const platform::Rect& b);

// Whether a tap at `p` hits target `self` of `targets`: inside its art
// always; on another's art never; otherwise when `p` is inside its reach
// grown to `least` (width and height in the same units as the boxes) and no
// other growing target whose grown reach holds `p` is nearer (on a tie the
// earlier target wins).
bool touchHits(std::span<const TouchTarget> targets, std::size_t self, platform::Vec2 p, platform::Vec2 least);

// The target a tap at `p` hits, by the same rule, when exactly one art holds
// it or none does: the first whose art holds `p`, else the nearest reach.
// -1 when none.
int touchedTarget(std::span<const TouchTarget> targets, platform::Vec2 p, platform::Vec2 least);

} // namespace core
