#pragma once
// The aim preview: while a launch is being dragged, the path that the body
// would take if the finger were lifted now, for the next few seconds.
//
// It is computed from the same push as the launch, the game's gravity law
// (core/gravity_law.h) and the physics adapter's step
// (platform/physics_step.h), over a snapshot of the gravity sources taken
// in the drawing phase: the sources stand still in the prediction, and
// nothing of the game's state or its random numbers is read for writing or
// drawn from. A launch is pushed in the frame of its release; its first pull
// is measured after that frame's advance.

#include "platform/physics_step.h"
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

// The adapter's step (platform/physics_step.h) and the law's constant.
struct PreviewStep {
    platform::AdvanceStep advance;
    double gravityConstant = 0.06673;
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
