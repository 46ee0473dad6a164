#pragma once
// The timed loop of the divider's floor (divider_floor.h), for one vector
// width: each width's file is built with its own instruction set.

#include <algorithm>
#include <chrono>

namespace bench::detail {

// Eight independent chains: enough to keep the divider busy whatever its
// latency. The empty asm makes each value opaque at every turn, so that
// nothing is hoisted out of the loop.
template <class V, class Sqrt, class Div>
double nsPerPair(V start, Sqrt sqrt, Div div) {
    constexpr int kChains = 8;
    constexpr long kTurns = 200000;
    V v[kChains];
    for (V& x : v) x = start;
    double best = 1e30;
    for (int rep = 0; rep < 5; ++rep) {
        const auto began = std::chrono::steady_clock::now();
        for (long t = 0; t < kTurns; ++t)
            for (V& x : v) {
                asm volatile("" : "+x"(x));
                V d = sqrt(x);
                asm volatile("" : "+x"(d));
                V q = div(x, d);
                asm volatile("" : "+x"(q));
            }
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began).count();
        best = std::min(best, ns / (static_cast<double>(kTurns) * kChains));
    }
    return best;
}

double nsPerPairAvx2();
double nsPerPairAvx512();

} // namespace bench::detail
