#pragma once
// The motion the physics adapter gives a free body, stated for code that
// predicts it (the aim preview) and checked against the engine by the
// adapter's tests. The forces of a frame reach the engine as one impulse at
// the start of the next advance (see PhysicsWorld::applyForce); the
// advance's updates then only drift: each damps the velocity as Box2D does,
// v / (1 + h c), caps it to the engine's longest move in one update, and
// moves by v h. Nothing else (contacts, world gravity) is modelled.

#include "platform/types.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Box2D's b2_maxTranslation: the farthest a body moves in one update (64 px
// at 32 px/m, i.e. 3840 px/s at 60 updates a second).
inline constexpr double kMaxUpdateTranslationMetres = 2;

struct AdvanceStep {
    double frameSeconds = 1.0 / 30; // one advance
    int updatesPerFrame = 1;        // updates per advance
    double linearDamping = 0;       // per second, the body's fixture's
    double pixelsPerMetre = 32;
};

// The velocity change, in pixels per second, of `force` (newtons, the
// engine's) held on `mass` (the engine's) through `seconds`.
inline Vec2 impulseVelocity(Vec2 force, double mass, double seconds, double pixelsPerMetre) {
    return force * (seconds * pixelsPerMetre / mass);
}

// One advance's updates from `at` with `velocity` (pixels, pixels per
// second), nothing acting: the new position; `velocity` is left as the last
// update leaves it.
inline Vec2 driftThroughAdvance(Vec2 at, Vec2& velocity, const AdvanceStep& step) {
    const int n = std::max(step.updatesPerFrame, 1);
    const double h = step.frameSeconds / n;
    const double longest = kMaxUpdateTranslationMetres * step.pixelsPerMetre;
    for (int i = 0; i < n; ++i) {
        velocity = velocity * (1 / (1 + h * step.linearDamping));
        const double travel = std::hypot(velocity.x, velocity.y) * h;
        if (travel > longest) velocity = velocity * (longest / travel);
        at = at + velocity * h;
    }
    return at;
}

} // namespace platform
