// When the gravity batch goes to the pool: only while the recent batches'
// measured work is well above what waking the workers costs, and only while
// four cores or more are idle; a batch near the line does not switch back
// and forth; the idle cores are counted again now and then, not every frame.

#include "sim/spread_policy.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using sim::SpreadPolicy;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(SpreadPolicy, SpreadsOnlyLargeBatchesWithFourCoresIdle) {
    struct Case {
        const char* what;
        std::optional<double> idle;
        microseconds work;
        bool spread;
    };
    const Case cases[] = {
        {"a large batch, cores idle", 6.0, microseconds(900), true},
        {"a large batch, three and a half cores idle", 3.5, microseconds(900), false},
        {"a large batch, no count of idle cores", std::nullopt, microseconds(900), false},
        {"a small batch, cores idle", 6.0, microseconds(100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpreadPolicy policy([&] { return c.idle; });
        const SpreadPolicy::Clock::time_point t0{};
        EXPECT_FALSE(policy.spread(t0)); // nothing measured yet
        for (int frame = 0; frame < 20; ++frame) policy.record(c.work);
        EXPECT_EQ(policy.spread(t0 + milliseconds(33)), c.spread);
    }
}

TEST(SpreadPolicy, KeepsSpreadingNearTheLineAndStopsWellBelowIt) {
    SpreadPolicy policy([] { return std::optional<double>(8.0); });
    SpreadPolicy::Clock::time_point now{};
    for (int frame = 0; frame < 20; ++frame) policy.record(microseconds(400));
    EXPECT_TRUE(policy.spread(now));
    for (int frame = 0; frame < 40; ++frame) policy.record(microseconds(250)); // below the start, above the stop
    EXPECT_TRUE(policy.spread(now));
    for (int frame = 0; frame < 40; ++frame) policy.record(microseconds(50));
    EXPECT_FALSE(policy.spread(now));
    for (int frame = 0; frame < 40; ++frame) policy.record(microseconds(250)); // not enough to start again
    EXPECT_FALSE(policy.spread(now));
}

TEST(SpreadPolicy, CountsTheIdleCoresAgainOnlyNowAndThen) {
    double idle = 8;
    int counts = 0;
    SpreadPolicy policy([&] {
        ++counts;
        return std::optional<double>(idle);
    });
    for (int frame = 0; frame < 20; ++frame) policy.record(microseconds(900));
    const SpreadPolicy::Clock::time_point t0{};
    EXPECT_TRUE(policy.spread(t0));
    idle = 1; // the machine gets busy
    EXPECT_TRUE(policy.spread(t0 + SpreadPolicy::kCoresEvery / 2)); // not counted yet
    EXPECT_FALSE(policy.spread(t0 + SpreadPolicy::kCoresEvery));
    EXPECT_EQ(counts, 2);
}

} // namespace
