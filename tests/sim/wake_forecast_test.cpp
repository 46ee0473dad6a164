// The forecast the pool's alarms are set by: none until the series is known,
// then the last event plus the shortest recent gap, forgetting older gaps and
// starting again after a pause.

#include "sim/wake_forecast.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace {

using sim::WakeForecast;
using std::chrono::milliseconds;

struct Series {
    const char* name;
    std::vector<int> gapsMs; // between events, the first event at 0
    std::optional<int> nextMs; // the forecast after the last event
};

TEST(WakeForecast, ForecastsFromTheShortestRecentGap) {
    const std::vector<Series> cases{
        {"one event", {}, std::nullopt},
        {"three gaps are not enough", {10, 10, 10}, std::nullopt},
        {"steady", {10, 10, 10, 10}, 50},
        {"the shortest of the last four", {12, 9, 11, 10}, 42 + 9},
        {"an older gap is forgotten", {3, 12, 11, 10, 13}, 49 + 10},
        {"a pause starts the series again", {10, 10, 10, 10, 300, 10, 10, 10}, std::nullopt},
        {"and four gaps after it, again", {10, 10, 10, 10, 300, 10, 10, 10, 11}, 381 + 10},
        {"the longest gap kept", {250, 250, 250, 250}, 1250},
    };
    for (const Series& series : cases) {
        SCOPED_TRACE(series.name);
        const WakeForecast::Clock::time_point start{};
        WakeForecast forecast;
        EXPECT_FALSE(forecast.next().has_value()) << "nothing recorded yet";
        WakeForecast::Clock::time_point at = start;
        forecast.record(at);
        for (const int gap : series.gapsMs) forecast.record(at += milliseconds(gap));
        const std::optional<WakeForecast::Clock::time_point> next = forecast.next();
        ASSERT_EQ(next.has_value(), series.nextMs.has_value());
        if (next) {
            EXPECT_EQ(*next - start, milliseconds(*series.nextMs));
        }
    }
}

} // namespace
