#pragma once
// Per-frame wall-clock samples of one measured part, in seconds, reported in
// milliseconds.

#include <algorithm>
#include <numeric>
#include <vector>

namespace bench {

struct Series {
    const char* name = "";
    std::vector<double> samples;

    double medianMs() const {
        if (samples.empty()) return 0;
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        return 1000 * s[s.size() / 2];
    }
    double meanMs() const {
        return samples.empty() ? 0 : 1000 * std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    }
};

} // namespace bench
