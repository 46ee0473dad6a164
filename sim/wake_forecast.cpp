/*
 * Keeps the latest gaps between events in a ring and forecasts from the shortest.
 */
#include "sim/wake_forecast.h"

#include <algorithm>

namespace sim {

void WakeForecast::record(Clock::time_point at) {
    if (last_) {
        const Clock::duration gap = at - *last_;
        if (gap > kLongestGap) {
            known_ = 0; // the series broke off: start again
            oldest_ = 0;
        } else if (known_ < kHistory) {
            gaps_[known_++] = gap;
        } else {
            // The fifth gap replaces gaps_[0] and moves oldest_ to 1; after index 3 it wraps to 0.
            gaps_[oldest_] = gap;
            oldest_ = (oldest_ + 1) % kHistory;
        }
    }
    last_ = at;
}

std::optional<WakeForecast::Clock::time_point> WakeForecast::next() const {
    if (!last_ || known_ < kHistory) return std::nullopt;
    return *last_ + *std::min_element(gaps_.begin(), gaps_.end());
}

} // namespace sim
