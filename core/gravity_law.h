#pragma once
// The gravity law, stated once: the pull of one source on one body. The
// field's kernels (sim/gravity_kernel*.cpp) take it in single precision,
// the portable one through this function and the vector ones as its lane by
// lane form, tested bit for bit against it; the polar form of the rules
// (sim::GravityAB) and the aim preview (controls/) take it in double.
//
// A source of mass m2 at (dx, dy) from a body pulls it with G m1 m2 / d^2
// along the unit vector toward the source, d = |(dx, dy)| in pixels, masses
// and force in the physics engine's units: the force is q (dx, dy) with
// q = G m1 m2 / (d^2 d). Coincident centres (d = 0), or a q that is not
// finite, pull nothing, rather than put a NaN or an infinity into the
// physics world.

#include <cmath>
#include <concepts>
#include <limits>

namespace core {

template <std::floating_point T>
struct PullTerm {
    T q = 0;            // the force over (dx, dy)
    T d = 0;            // the distance
    bool pulls = false; // false: the term adds nothing
};

// The term of a source of mass `m2` at (dx, dy) from a body, `gm1` being
// G times the body's mass (G alone for the acceleration). Only +, -, *, /
// and sqrt, each rounded once (the build fuses no multiply and add), so the
// bits are the same on every machine and in every vector lane.
template <std::floating_point T>
inline PullTerm<T> pullTerm(T dx, T dy, T gm1, T m2) {
    const T d2 = dx * dx + dy * dy;
    const T d = std::sqrt(d2);
    const T q = gm1 * m2 / (d2 * d);
    return {.q = q, .d = d, .pulls = d2 > 0 && std::fabs(q) <= std::numeric_limits<T>::max()};
}

} // namespace core
