#pragma once
// When the next of a steady series of events is due, from the times of the
// last few: the gravity pool's workers set their alarms by it, so that they
// are up when the frame's gravity run comes rather than a wake-up (tens to
// hundreds of microseconds, more on a phone) after being called for it.
//
// The forecast is the last event plus the shortest of the last kHistory
// gaps: early rather than late, since an early worker only spins a little
// longer, while a late one leaves its share to the caller. A gap longer
// than kLongestGap (a pause, a menu) says nothing about the next frame; it
// is not kept, and until kHistory gaps are known there is no forecast.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

namespace sim {

class WakeForecast {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kHistory = 4;
    static constexpr Clock::duration kLongestGap = std::chrono::milliseconds(250);

    // An event happened at `at` (events come in order).
    void record(Clock::time_point at);
    // When the next one is due, if the series is steady enough to say.
    std::optional<Clock::time_point> next() const;

private:
    std::optional<Clock::time_point> last_;
    std::array<Clock::duration, kHistory> gaps_{};
    std::size_t known_ = 0; // gaps kept, at most kHistory
    std::size_t oldest_ = 0; // where the next gap goes once all are known
};

} // namespace sim
