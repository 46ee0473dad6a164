// The store's behaviour, the same suite for both backends: SQLite in a
// temporary file and the PostgreSQL that the test fixture started (its URL
// in WHIRLIGO_TEST_POSTGRES; the PostgreSQL cases fail without it).

#include "server/store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <pqxx/pqxx>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

using namespace server;

struct Backend {
    std::string name;
    // A new store object (its own connection) on the same database.
    std::function<std::unique_ptr<Store>()> open;
};

// Each case runs once per backend, with the parameter naming it. SetUp prepares an empty database
// and stores in open_ how to reach it. The cases use store_ and call open_ again when they need a
// second connection.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            // The process id separates test programs running side by side, and the counter
            // separates cases within one process.
            dir_ = std::filesystem::temp_directory_path() / ("whirligo-store-" + std::to_string(getpid()) + "-" +
                                                             std::to_string(++counter_));
            std::filesystem::create_directories(dir_);
            const std::string file = (dir_ / "board.sqlite3").string();
            open_ = [file] { return openSqliteStore(file); };
        } else {
            const char* url = std::getenv("WHIRLIGO_TEST_POSTGRES");
            // A failed ASSERT leaves SetUp here, before the null pointer could reach a connection
            // or a std::string. TearDown still runs then and copes with a null store_.
            ASSERT_TRUE(url && *url) << "WHIRLIGO_TEST_POSTGRES names no PostgreSQL (ctest starts one)";
            // Each case starts from an empty schema.
            pqxx::connection c(url);
            pqxx::work w(c);
            // The version table goes too, so that migrate() in SetUp builds the schema anew.
            // Without the commit the drop would be rolled back.
            w.exec("DROP TABLE IF EXISTS submissions, runs, schema_version");
            w.commit();
            const std::string u = url;
            open_ = [u] { return openPostgresStore(u, 4); };
        }
        store_ = open_();
        store_->migrate();
    }
    void TearDown() override {
        // The store is closed before its directory is deleted. dir_ stays empty for PostgreSQL, so
        // nothing is removed there.
        store_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // A queued submission of a fresh run; its id.
    std::string queue(const std::string& id, std::int64_t at, const std::string& replay = "R") {
        // A token takes one submission only, so each id gets a token of its own. The run is issued
        // 1000 ms before the submission, a gap the claim test checks.
        const std::string token = "t" + id;
        store_->createRun(token, "2027-01-04", at - 1000);
        EXPECT_EQ(store_->submit(token, id, "ABC", replay, at), SubmitStatus::Accepted);
        return id;
    }

    std::function<std::unique_ptr<Store>()> open_;
    std::unique_ptr<Store> store_;
    std::filesystem::path dir_;
    static inline int counter_ = 0;
};

// SetUp has already migrated once, so these are the second and third runs, the last over a new
// connection.
TEST_P(StoreTest, MigratesOnceAndAgainWithoutHarm) {
    store_->migrate();
    auto other = open_();
    other->migrate();
    EXPECT_EQ(other->counts().queued, 0);
}

// The refused second submission is still stored under its own id, while one with an unknown token
// leaves no row. Hence the counts of one queued and one rejected.
TEST_P(StoreTest, ATokenTakesOneSubmissionAndKeepsTheSecondAsRejected) {
    store_->createRun("tok", "2027-01-04", 1000);
    EXPECT_EQ(store_->submit("tok", "a1", "ABC", "replay", 5000), SubmitStatus::Accepted);
    EXPECT_EQ(store_->submit("tok", "a2", "ABC", "replay", 6000), SubmitStatus::TokenUsed);
    EXPECT_EQ(store_->submit("nosuch", "a3", "ABC", "replay", 6000), SubmitStatus::UnknownToken);
    const auto first = store_->submission("a1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->state, "queued");
    EXPECT_EQ(first->day, "2027-01-04");
    const auto second = store_->submission("a2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->state, "rejected");
    EXPECT_EQ(second->reason, kRejectedTokenUsed);
    EXPECT_FALSE(store_->submission("a3"));
    const auto c = store_->counts();
    EXPECT_EQ(c.queued, 1);
    EXPECT_EQ(c.rejected, 1);
}

TEST_P(StoreTest, KeepsAnyBytesAndTextsAsGiven) {
    // The explicit length keeps the zero bytes; without it the string would end at the first byte.
    const std::string bytes("\0\x01\xff whirligo-replay 1 zlib\n\0\0", 29);
    const std::string name = "'; DROP TABLE runs; --";
    store_->createRun("t", "2027-01-04", 0);
    ASSERT_EQ(store_->submit("t", "b1", name, bytes, 10), SubmitStatus::Accepted);
    EXPECT_EQ(store_->replay("b1"), bytes);
    EXPECT_EQ(store_->submission("b1")->name, name);
    EXPECT_FALSE(store_->replay("'' OR 1=1"));
    store_->createRun("t2", "2027-01-04", 0); // the runs table is still there
}

TEST_P(StoreTest, ClaimsOldestFirstAndBoardsTheVerdicts) {
    // Queued out of time order, so that a store handing out rows by insertion would fail.
    queue("c2", 2000);
    queue("c1", 1000);
    queue("c3", 3000);
    std::vector<std::string> order;
    // The arguments are the current time, the lease length and the attempt limit. Each pass
    // finishes its claim, so the loop ends when the queue is empty.
    while (auto claim = store_->claim(10000, 60000, 3)) {
        order.push_back(claim->id);
        EXPECT_EQ(claim->issuedMs, claim->receivedMs - 1000);
        EXPECT_EQ(claim->attempts, 1);
        EXPECT_EQ(claim->replay, "R");
        // The ranking (c2, c3, c1) differs from the claim order, and the board's limit of 2 cuts
        // off c1.
        const double score = claim->id == "c1" ? 10 : claim->id == "c2" ? 30 : 20;
        EXPECT_TRUE(store_->finish(*claim, {true, score, 900, ""}, 11000));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"c1", "c2", "c3"}));
    const auto board = store_->board("2027-01-04", 2);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].id, "c2");
    EXPECT_EQ(board[0].rank, 1);
    EXPECT_EQ(board[1].id, "c3");
    EXPECT_TRUE(store_->board("2027-01-05", 10).empty());
    EXPECT_EQ(store_->submission("c1")->frames, 900);
}

TEST_P(StoreTest, ALapsedClaimIsTakenAgainAndCountsOnce) {
    queue("d1", 1000);
    // This lease runs from 2000 to 2100: a claim at 2050 gets nothing, one at 2200 gets the same
    // submission.
    const auto first = store_->claim(2000, 100, 3);
    ASSERT_TRUE(first);
    EXPECT_FALSE(store_->claim(2050, 100, 3)) << "the lease still holds";
    const auto second = store_->claim(2200, 100, 3); // the first worker died
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, "d1");
    EXPECT_EQ(second->attempts, 2);
    EXPECT_FALSE(store_->finish(*first, {true, 99, 1, ""}, 2300)) << "a lapsed claim may not count";
    // The second lease ends at 2200 + 100 = 2300, and a verdict at exactly that time is still
    // accepted.
    EXPECT_TRUE(store_->finish(*second, {true, 7, 1, ""}, 2300));
    EXPECT_FALSE(store_->finish(*second, {true, 7, 1, ""}, 2400)) << "nor one verdict twice";
    EXPECT_EQ(store_->submission("d1")->score, 7);
    EXPECT_EQ(store_->counts().verified, 1);
}

TEST_P(StoreTest, GivesUpOnAReplayWhoseChecksKeepDying) {
    queue("e1", 1000);
    // Neither claim is finished and both leases last 10 ms, so by 4000 the two allowed attempts
    // are spent.
    ASSERT_TRUE(store_->claim(2000, 10, 2));
    ASSERT_TRUE(store_->claim(3000, 10, 2));
    EXPECT_FALSE(store_->claim(4000, 10, 2));
    const auto s = store_->submission("e1");
    EXPECT_EQ(s->state, "rejected");
    EXPECT_EQ(s->reason, checkGaveUp(2));
}

// Workers of their own connections claiming side by side: every submission
// is claimed exactly once.
TEST_P(StoreTest, ConcurrentWorkersNeverShareAClaim) {
    constexpr int kSubmissions = 120;
    for (int i = 0; i < kSubmissions; ++i) queue("f" + std::to_string(1000 + i), 1000 + i);
    std::mutex mutex;
    // A multiset keeps duplicates: a submission claimed twice would push its size above 120, while
    // the set built from it below counts distinct ids.
    std::multiset<std::string> claimed;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            auto store = open_();
            // Time stands still at 50000, so no lease can lapse and a repeated claim could only
            // come from a race.
            while (auto claim = store->claim(50000, 600000, 3)) {
                EXPECT_TRUE(store->finish(*claim, {true, 1, 1, ""}, 50001));
                // Taken after the store calls, so the lock guards the shared set without making
                // the workers take turns at the database.
                std::lock_guard lock(mutex);
                claimed.insert(claim->id);
            }
        });
    // Joining first lets the checks below read the set without the lock.
    for (auto& t : workers) t.join();
    EXPECT_EQ(claimed.size(), static_cast<std::size_t>(kSubmissions));
    EXPECT_EQ(std::set<std::string>(claimed.begin(), claimed.end()).size(), static_cast<std::size_t>(kSubmissions));
    EXPECT_EQ(store_->counts().verified, kSubmissions);
}

// The parameter also serves as the case's name suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace
