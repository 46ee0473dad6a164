// The gravity pool: every task of a run runs once, whether the workers were
// woken ahead (and are spinning), have given up spinning and sleep again, or
// were never woken; and a pool ends in any of these states.

#include "sim/gravity_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using sim::GravityPool;

// Runs `tasks` tasks and checks each ran exactly once.
void expectEveryTaskOnce(GravityPool& pool, std::size_t tasks) {
    std::vector<std::atomic<int>> ran(tasks);
    pool.run(tasks, [&](std::size_t t) { ran[t].fetch_add(1); });
    for (std::size_t t = 0; t < tasks; ++t) ASSERT_EQ(ran[t].load(), 1) << "task " << t;
}

TEST(GravityPool, RunsEveryTaskOnceWokenAheadOrNot) {
    GravityPool pool(4);
    expectEveryTaskOnce(pool, 300); // the first run starts the workers
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        if (round % 2 == 0) pool.wake();
        expectEveryTaskOnce(pool, 1 + round * 7);
    }
    // Woken, then left spinning past the limit: the workers sleep again and
    // still take the next run.
    pool.wake();
    std::this_thread::sleep_for(GravityPool::kSpinLimit * 3);
    expectEveryTaskOnce(pool, 200);
}

// Runs that follow each other at once, most of them too small for every
// worker to get a task: a worker that comes late from one run must neither
// take a task of the next nor run one twice. (Under the sanitizers, running an
// ended run's work would also touch freed memory.)
TEST(GravityPool, BackToBackRunsNeverShareATask) {
    GravityPool pool(8);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        if (round % 100 == 0) pool.wake();
        expectEveryTaskOnce(pool, 2 + round % 9);
    }
}

// A pool that did not end would hang the test.
TEST(GravityPool, EndsWhileItsWorkersSpin) {
    for (int i = 0; i < 20; ++i) {
        GravityPool pool(6);
        pool.wake();
        if (i % 2) expectEveryTaskOnce(pool, 10);
        pool.wake();
    }
}

TEST(GravityPool, OneThreadRunsOnTheCaller) {
    GravityPool pool(1);
    pool.wake(); // starts nothing
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    pool.run(50, [&](std::size_t) { elsewhere = elsewhere || std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

} // namespace
