#pragma once
// The camera is the view. Pinch zoom and two-finger pan (ZoomNscroll), the
// double-tap flag (CheckDoubleTap), the three-step double-tap zoom and one-
// finger vertical scrolling (ScrollVert). Pointer positions are read in world
// coordinates through the view as it is at each read, so the world points
// under the fingers stay under them.

#include "platform/types.h"

namespace core {
class Game;
class Instance;
} // namespace core

namespace controls {

// Pinch zoom and pan while pointer 1 is down; sets the input latch and, on a
// release of either pointer, alarm 1 of `caller` to 10 frames.
void ZoomNscroll(core::Instance& caller);

// d_tap = 1 when pointer 0 was double-tapped in this frame, else 0.
void CheckDoubleTap(core::Game& game);

// One step of the three-step double-tap zoom (in a frame with d_tap set).
void doubleTapZoom(core::Game& game);

// One-finger vertical scrolling with a short glide.
void ScrollVert(core::Game& game);

// The desktop's mouse wheel: zooms by `notches` (positive zooms in) about the
// cursor at `windowAt` (window pixels), so the world point under it stays
// there. The width stays within [view_wmin, 2 * view_wmax] and the height
// keeps the display's ratio.
void wheelZoom(core::Game& game, double notches, platform::Vec2 windowAt);

} // namespace controls
