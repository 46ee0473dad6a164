#pragma once
// The aim preview: while a launch is being dragged, the path that the body
// would take if the finger were lifted now, for the next few seconds.
//
// It is computed from the same push as the launch and the same gravity law
// and step as the game, over a snapshot of the gravity sources taken in the
// drawing phase: the sources stand still in the prediction, and nothing of
// the game's state or its random numbers is read for writing or drawn from.
//
// The step is the one the physics adapter takes: a frame's summed force is
// handed over as one impulse at the start of the next advance (velocity +=
// force / mass x frame time), and the advance's updates then only drift
// (position += velocity x update time, with the body's linear damping and the
// engine's cap on one update's translation). A launch is pushed in the frame
// of its release; its first pull is measured after that frame's advance.

#include "platform/types.h"

#include <span>
#include <vector>

namespace core {
class Instance;
class World;
} // namespace core

namespace controls {

using platform::Vec2;

// A star or registered body as the prediction sees it: where its centre of
// mass is, its mass, and how near a path may come before it ends there.
struct GravitySource {
    Vec2 at;
    double mass = 0;
    double radius = 0;
};

struct PreviewStep {
    double frameSeconds = 1.0 / 30;
    int updatesPerFrame = 1;  // the scene's physics updates per game frame
    double linearDamping = 0; // per second, as the engine applies it
    double gravityConstant = 0.06673;
    // Forces are the engine's (newtons on its kilograms), so force / mass is
    // in metres per second squared: this many pixels to the metre.
    double pixelsPerMetre = 32;
};

// The launched body's centre after each of `frames` frames, from `start`
// with `push` (the launch's force, in the engine's units) on a body of
// `mass` (the engine's). The path stops early
// where it reaches a source or its numbers stop being finite. A mass of 0 or
// less cannot be pushed: the path is empty.
std::vector<Vec2> predictLaunchPath(Vec2 start, Vec2 push, double mass, std::span<const GravitySource> sources,
                                    const PreviewStep& step, int frames);

// The stars and the live registered bodies that pull a body, as they stand.
std::vector<GravitySource> gravitySnapshot(const core::World& world);

// Draws the preview in the world while the "AIM" setting is on and a launch
// is being dragged; does nothing otherwise. `drawer` is the instance whose
// draw handler calls it.
void drawAimPreview(core::Instance& drawer);

} // namespace controls
