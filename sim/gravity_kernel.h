#pragma once
// The hot loop of the gravity field: the summed pull of many sources on one
// body, over plain arrays so the compiler can vectorise it. Built with its
// own flags (CMakeLists.txt): OpenMP simd directives only (no threads) and
// sqrt without errno, and, on x86-64, in a second copy for AVX2 machines
// chosen at load time.

#include <cstddef>

namespace sim {

struct PullSum {
    double x = 0;
    double y = 0;
};

// Sum over i in [0, n) of the pull of a source of mass m[i] at (x[i], y[i])
// on a body at (bx, by): gm1 * m[i] / d^2 along the unit vector toward the
// source, with gm1 = G_Const * the body's mass and d in pixels. A source at
// d = 0, or one whose pull would not be finite, adds nothing. The terms are
// summed in a few interleaved partial sums (vector lanes), so the total may
// differ from a strictly ordered sum in the last bits.
PullSum sumPulls(const double* x, const double* y, const double* m, std::size_t n, double gm1, double bx,
                 double by);

} // namespace sim
