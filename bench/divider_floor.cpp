/*
 * Chooses the timing loop for a kernel path's vector width and gives its lanes; paths without a
 * case are timed on single floats.
 */
#include "bench/divider_floor.h"

#include "bench/divider_loop.h"

#include <cmath>

namespace bench {

DividerRate measureDivider(sim::KernelPath path) {
    switch (path) {
    case sim::KernelPath::Avx512: return {detail::nsPerPairAvx512(), 16};
    case sim::KernelPath::Avx2: return {detail::nsPerPairAvx2(), 8};
    default:
        return {detail::nsPerPair(2.5f, [](float x) { return std::sqrt(x); }, [](float a, float b) { return a / b; }),
                1};
    }
}

} // namespace bench
