/*
 * Keeps request, submission and verification totals in atomics and renders them as Prometheus text
 * on demand. The recording methods just add to a counter, and text() loads the counters one after
 * another without a lock, so output produced during traffic can mix values from slightly different
 * moments.
 */
#include "server/metrics.h"

namespace server {
namespace {

// Indexed by the numeric value of Route, so order and length must follow the enum; kOutcomeNames
// depends on Outcome in the same way.
constexpr const char* kRouteNames[] = {"daily", "runs", "submit", "submission", "board", "replay", "healthz", "metrics", "other"};
constexpr const char* kOutcomeNames[] = {"accepted", "verified", "rejected", "unavailable"};

} // namespace

void Metrics::request(Route route, int status) {
    const int group = status / 100;
    // Status 404 gives group 4 and lands in slot 3; a status outside 100 to 599 is dropped because
    // it has no slot.
    if (group >= 1 && group <= 5) requests_[static_cast<std::size_t>(route)][static_cast<std::size_t>(group - 1)]++;
}

void Metrics::verification(double seconds) {
    verifications_++;
    // Whole microseconds let the sum live in an integer atomic: 0.25 s adds 250000, and text()
    // divides by 1e6 again.
    verificationMicros_ += static_cast<std::uint64_t>(seconds * 1e6);
}

std::string Metrics::text() const {
    std::string out = "# HELP whirligo_requests_total HTTP requests answered, by route and status class.\n"
                      "# TYPE whirligo_requests_total counter\n";
    // Pairs still at zero are left out, and slot g is printed as g + 1, so slot 3 appears as
    // "4xx".
    for (std::size_t r = 0; r < kRoutes; ++r)
        for (std::size_t g = 0; g < 5; ++g)
            if (const auto n = requests_[r][g].load())
                out += "whirligo_requests_total{route=\"" + std::string(kRouteNames[r]) + "\",status=\"" +
                       std::to_string(g + 1) + "xx\"} " + std::to_string(n) + "\n";
    out += "# HELP whirligo_submissions_total Submissions by outcome (accepted for checking, verified, rejected).\n"
           "# TYPE whirligo_submissions_total counter\n";
    for (std::size_t o = 0; o < outcomes_.size(); ++o)
        out += "whirligo_submissions_total{outcome=\"" + std::string(kOutcomeNames[o]) + "\"} " +
               std::to_string(outcomes_[o].load()) + "\n";
    out += "# HELP whirligo_verification_seconds Time spent re-simulating replays.\n"
           "# TYPE whirligo_verification_seconds summary\n"
           "whirligo_verification_seconds_sum " + std::to_string(verificationMicros_.load() / 1e6) + "\n"
           "whirligo_verification_seconds_count " + std::to_string(verifications_.load()) + "\n";
    return out;
}

} // namespace server
