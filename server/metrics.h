#pragma once
// The counters of one server process, in the Prometheus text format
// (GET /metrics): requests by route and status class, submissions by outcome,
// and the time spent verifying.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace server {

enum class Route { Daily, Runs, Submit, Submission, Board, Replay, Health, Metrics, Other, Count };
enum class Outcome { Accepted, Verified, Rejected, Unavailable, Count };

class Metrics {
public:
    void request(Route route, int status);
    void outcome(Outcome outcome) { outcomes_[static_cast<std::size_t>(outcome)]++; }
    void verification(double seconds);
    std::string text() const;

private:
    static constexpr std::size_t kRoutes = static_cast<std::size_t>(Route::Count);
    std::array<std::array<std::atomic<std::uint64_t>, 5>, kRoutes> requests_{}; // by status class 1xx..5xx
    std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(Outcome::Count)> outcomes_{};
    std::atomic<std::uint64_t> verifications_{0};
    std::atomic<std::uint64_t> verificationMicros_{0};
};

} // namespace server
