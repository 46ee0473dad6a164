// The server's small readers: names, board queries, options, the day's seed.

#include "server/board_cache.h"
#include "server/daily_seed.h"
#include "server/store.h"
#include "server/requests.h"
#include "server/server_options.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace server;

// Eleven characters pass and twelve do not. Trailing spaces are accepted, but a name of nothing
// but spaces is refused, as are lower case, control characters and letters beyond ASCII.
TEST(BoardNames, AreWhatTheKeypadTypes) {
    for (const char* good : {"A", "ABC", "JOHN.SMITH", "9YZ-%$*", "ABC        ", "12345678901"})
        EXPECT_TRUE(std::holds_alternative<std::string>(parseName(std::string(good)))) << good;
    for (const char* bad : {"", "   ", "abc", "ABCDEFGHIJKL", "A\nB", "A'B", "É", "A\tB", "<b>"})
        EXPECT_TRUE(std::holds_alternative<RequestError>(parseName(std::string(bad)))) << bad;
    EXPECT_TRUE(std::holds_alternative<RequestError>(parseName(std::nullopt)));
}

TEST(BoardQueries, TakeADayAndALimit) {
    // With no date given, the third argument is the day. When a date is given it is not consulted,
    // so the "x" below does no harm.
    const auto q = std::get<BoardQuery>(parseBoardQuery(std::nullopt, std::nullopt, "2027-01-04"));
    EXPECT_EQ(q.day, "2027-01-04");
    EXPECT_EQ(q.limit, kDefaultBoardLimit);
    EXPECT_EQ(std::get<BoardQuery>(parseBoardQuery("2024-02-29", "100", "x")).limit, 100);
    struct Bad {
        std::optional<std::string> date, limit;
    };
    // Each entry has one wrong field and leaves the other out, so the refusal has one cause. 2023
    // has no 29 February, unlike 2024. An empty limit is an error, whereas a missing one means the
    // default.
    for (const Bad& b : {Bad{"2023-02-29", {}}, Bad{"2027-1-04", {}}, Bad{"2027-01-32", {}}, Bad{"x", {}},
                         Bad{{}, "0"}, Bad{{}, "101"}, Bad{{}, "5x"}, Bad{{}, ""}, Bad{{}, "-1"}})
        EXPECT_TRUE(std::holds_alternative<RequestError>(parseBoardQuery(b.date, b.limit, "2027-01-04")))
            << b.date.value_or("-") << " " << b.limit.value_or("-");
}

TEST(DailySeed, DependsOnTheSecretAndTheDayOnly) {
    const auto a = dailyGame("a secret of sixteen+", "2027-01-04");
    EXPECT_EQ(a.seed, dailyGame("a secret of sixteen+", "2027-01-04").seed);
    EXPECT_NE(a.seed, dailyGame("a secret of sixteen+", "2027-01-05").seed);
    EXPECT_NE(a.seed, dailyGame("another secret, too", "2027-01-04").seed);
    EXPECT_EQ(utcDay(0), "1970-01-01");
    // Milliseconds since 1970: 20821 days of 86400000 each, exactly the first instant of 3
    // January.
    EXPECT_EQ(utcDay(1798934400000), "2027-01-03");
}

TEST(ServerOptions, RefuseWhatTheyCannotUse) {
    const auto ok = std::get<ServerOptions>(parseServerOptions({"--listen", "127.0.0.1:0", "--workers", "4",
                                                                 "--db", "postgresql://u@127.0.0.1/db"}));
    EXPECT_EQ(ok.port, 0);
    EXPECT_EQ(ok.workers, 4);
    // Zero workers is tried together with `--worker-only`, which would leave the process nothing
    // to do. The last list ends where an option's value should be.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--listen", "8080"}, {"--db", "mysql://x"}, {"--day", "2027-02-30"},
          {"--workers", "-1"}, {"--worker-only", "--workers", "0"}, {"--bogus"}, {"--check-cpu-seconds"}})
        EXPECT_TRUE(std::holds_alternative<ServerOptionsError>(parseServerOptions(bad))) << bad[0];
}

} // namespace

namespace {

TEST(BoardCache, ReadsTheStoreOncePerTtlAndNotAtAllWithNone) {
    int reads = 0;
    // Numbers its calls, so the text returned tells whether the store was read again.
    auto read = [&] { return "board " + std::to_string(++reads); };
    server::BoardCache cache(std::chrono::milliseconds(60000));
    EXPECT_EQ(cache.get("2027-01-04", 10, read), "board 1");
    EXPECT_EQ(cache.get("2027-01-04", 10, read), "board 1");
    EXPECT_EQ(cache.get("2027-01-04", 5, read), "board 2"); // another query
    server::BoardCache none(std::chrono::milliseconds(0));
    // The count carries on from the first cache, hence 3, and a repeat of the same query reads
    // once more.
    EXPECT_EQ(none.get("2027-01-04", 10, read), "board 3");
    EXPECT_EQ(none.get("2027-01-04", 10, read), "board 4");
}

TEST(BoardCache, AFailedReadIsTriedAgainByTheNext) {
    // A lifetime of 1 ms lets the answer expire while the loop below keeps asking.
    server::BoardCache cache(std::chrono::milliseconds(1));
    EXPECT_EQ(cache.get("d", 1, [] { return std::string("old"); }), "old");
    // Until the answer expires it is served; then the read is tried, fails,
    // and the next asks again.
    bool failed = false;
    // Bounds the loop, so a cache that kept its old answer for good fails the test instead of
    // hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!failed && std::chrono::steady_clock::now() < deadline) {
        try {
            EXPECT_EQ(cache.get("d", 1, []() -> std::string { throw server::StoreUnavailable("down"); }), "old");
        } catch (const server::StoreUnavailable&) {
            failed = true;
        }
    }
    ASSERT_TRUE(failed);
    // The failure was passed on to its caller and not kept: this call reads again, and does not
    // fall back to "old".
    EXPECT_EQ(cache.get("d", 1, [] { return std::string("new"); }), "new");
}

} // namespace
