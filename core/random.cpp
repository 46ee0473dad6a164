/*
 * Draws whole numbers evenly from a range that includes both ends.
 */
#include "core/random.h"

#include <cmath>
#include <utility>

namespace core {

long Random::irandomRange(double a, double b) {
    long lo = std::lround(a);
    long hi = std::lround(b);
    // Bounds may come in either order: (2.5, 0) rounds to 3 and 0, giving 0 to 3.
    if (lo > hi) std::swap(lo, hi);
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r = engine_();
    while (r >= limit) r = engine_();
    return lo + static_cast<long>(r % span);
}

} // namespace core
