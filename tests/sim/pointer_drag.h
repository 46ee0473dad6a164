#pragma once
// Scripted drags of pointer 0, in window pixels, one frame per step.

#include "tests/support/headless_game.h"

namespace test {

// Press at `from`, hold `heldFrames` frames in all (the press frame included)
// moving evenly to `last`, then release at `release` in the next frame.
inline void drag(HeadlessGame& h, core::Vec2 from, core::Vec2 last, int heldFrames, core::Vec2 release) {
    h.input.press(0, from.x, from.y);
    h.run();
    for (int f = 1; f < heldFrames; ++f) {
        const double t = static_cast<double>(f) / (heldFrames - 1);
        h.input.move(0, from.x + (last.x - from.x) * t, from.y + (last.y - from.y) * t);
        h.run();
    }
    h.input.release(0, release.x, release.y);
    h.run();
}

} // namespace test
