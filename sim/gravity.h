#pragma once
// The gravity field. The physics world has no gravity of its own: every frame
// each orbiting body sums the Newtonian pull of every star and of every body
// in the registries of kinds 0, 1, 2, 3 and 8, and hands the sum to the
// physics engine as one force at its centre of mass. Distances are in pixels,
// masses and forces in the engine's units.
//
// GravityAB (one pair) and gravityStep (one body, all sources) are kept apart
// so the step's loop can be reworked for speed without touching the law.

#include "core/instance.h"

#include <array>
#include <optional>

namespace sim {

class HasGravity_PO;

// The pull of `source` on a body of `mass1` whose centre of mass is at
// (x1, y1), in the polar form of the rules: {F, theta}, F = G_Const * mass1
// * m2 / d^2 as the law gives it (core/gravity_law.h) and theta the direction
// from the body to the source in radians (counter-clockwise on the screen).
// In screen axes the force is (F cos theta, -F sin theta).
//
// Coincident centres (d = 0), or any pair whose F would not be finite, give
// {0, 0}: no pull rather than a NaN or an infinity in the physics world.
// The caller tests that the source exists.
std::array<double, 2> GravityAB(double mass1, double x1, double y1, const core::Instance& source);

// The force part of GravityAB in screen axes (x right, y down).
core::Vec2 pullComponents(const std::array<double, 2>& pull);

// The last step of a body's late update: sums the pulls in the order stars,
// obj1List, obj2List, obj3List, obj4List, obj5List, makes the scoring calls in
// the same order, and applies the sum once at the body's centre of mass. Does
// nothing at all when the six lists are empty; dead entries and the body
// itself are skipped but keep their list positions (scoring slots).
// Returns the force applied (screen axes), or nothing when none was.
//
// The sum runs over plain arrays of every source (GravitySources), one term
// at a time in the sources' order, in single precision (the physics engine's
// own); each term is the pull GravityAB gives, to within float round-off. The sums of a late update are taken ahead on the
// world's threads (see GravitySources), bit for bit the same as one by one.
std::optional<core::Vec2> gravityStep(HasGravity_PO& body);

} // namespace sim
