#include "sim/gravity_kernel.h"

#include <cfloat>
#include <cmath>

namespace sim {

bool avx2Available() {
#if defined(__x86_64__) && defined(__GNUC__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

KernelPath bestKernelPath() { return avx2Available() ? KernelPath::Avx2 : KernelPath::Portable; }

namespace detail {

// One term at a time, in order. The AVX2 kernel does exactly these
// operations, in this order, in each lane.
void sumPullsPortable(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const double bx = b.x[i];
        const double by = b.y[i];
        const double gm1 = b.gm1[i];
        const std::uint64_t self = b.self[i];
        double fx = 0;
        double fy = 0;
        for (std::size_t j = 0; j < s.count; ++j) {
            const double dx = s.x[j] - bx;
            const double dy = s.y[j] - by;
            const double d2 = dx * dx + dy * dy;
            const double d = std::sqrt(d2);
            const double q = gm1 * s.m[j] / (d2 * d);
            if (s.id[j] != self && d2 > 0 && std::fabs(q) <= DBL_MAX) {
                fx = fx + q * dx;
                fy = fy + q * dy;
            }
        }
        b.fx[i] = fx;
        b.fy[i] = fy;
    }
}

} // namespace detail

void sumPulls(const SourceArrays& sources, const BodyBatch& bodies, KernelPath path) {
    std::size_t done = 0;
    if (path == KernelPath::Avx2 && avx2Available()) {
        done = bodies.count - bodies.count % 4;
        detail::sumPullsAvx2(sources, bodies, 0, done);
    }
    detail::sumPullsPortable(sources, bodies, done, bodies.count);
}

} // namespace sim
