#include "sim/gravity_kernel.h"

#include <cfloat>
#include <cmath>

namespace sim {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
PullSum sumPulls(const double* __restrict x, const double* __restrict y, const double* __restrict m, std::size_t n,
                 double gm1, double bx, double by) {
    double fx = 0;
    double fy = 0;
    // No branch in the body: a select keeps it one straight vector loop.
#pragma omp simd reduction(+ : fx, fy)
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = x[i] - bx;
        const double dy = y[i] - by;
        const double d2 = dx * dx + dy * dy;
        const double d = std::sqrt(d2);
        // F / d, so that F * (dx / d) is q * dx.
        const double q = gm1 * m[i] / (d2 * d);
        const double w = (d2 > 0) & (std::fabs(q) <= DBL_MAX) ? q : 0.0;
        fx += w * dx;
        fy += w * dy;
    }
    return {fx, fy};
}

} // namespace sim
