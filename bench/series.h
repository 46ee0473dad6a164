#pragma once
// Per-frame wall-clock samples of one measured part, in seconds, reported in
// milliseconds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace bench {

struct Series {
    const char* name = "";
    std::vector<double> samples;

    // The q-th quantile (0.5 the median, 1 the largest), nearest rank.
    double quantileMs(double q) const {
        if (samples.empty()) return 0;
        std::vector<double> s = samples;
        const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(s.size())));
        const std::size_t at = std::min(s.size() - 1, rank == 0 ? 0 : rank - 1);
        std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), s.end());
        return 1000 * s[at];
    }
    double medianMs() const { return quantileMs(0.5); }
    double maxMs() const { return samples.empty() ? 0 : 1000 * *std::max_element(samples.begin(), samples.end()); }
    double meanMs() const {
        return samples.empty() ? 0 : 1000 * std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    }
};

} // namespace bench
