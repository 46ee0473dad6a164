// The gravity pool: every task of a run runs once, whether the workers are
// asleep when it comes, still busy with the run before or never get to it; a
// split run's tasks can be read as each is awaited, and an abandoned one
// leaves no task running; and a pool ends in any of these states.

#include "sim/gravity_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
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

TEST(GravityPool, RunsEveryTaskOnceWhetherTheWorkersSleptOrNot) {
    GravityPool pool(4);
    expectEveryTaskOnce(pool, 300); // the first run starts the workers
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // Every other run comes after a pause, when every worker sleeps.
        if (round % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        expectEveryTaskOnce(pool, 1 + round * 7);
    }
}

// Runs that follow each other at once, most of them too small for every
// worker to get a task: a worker that comes late from one run must neither
// take a task of the next nor run one twice. (Under the sanitizers, running an
// ended run's work would also touch freed memory.)
TEST(GravityPool, BackToBackRunsNeverShareATask) {
    GravityPool pool(8);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        expectEveryTaskOnce(pool, 2 + round % 9);
    }
}

// A pool that did not end would hang the test: ended with its workers
// asleep, never started, or just handed a run.
TEST(GravityPool, EndsInAnyState) {
    for (int i = 0; i < 20; ++i) {
        GravityPool pool(6);
        if (i % 2) expectEveryTaskOnce(pool, 10);
    }
}

// A split run: what a task wrote (plain memory) can be read once its await
// returns, in order or not, whether the workers were woken ahead or are
// still asleep (the caller then takes the tasks itself); and a run that is
// only finished, never awaited, still does every task once.
TEST(GravityPool, ASplitRunsTasksCanBeReadOnceAwaited) {
    for (const unsigned threads : {1u, 3u, 8u}) {
        GravityPool pool(threads);
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(testing::Message() << threads << " threads, round " << round);
            const std::size_t tasks = 1 + round % 40;
            std::vector<long> out(tasks, -1);
            const std::function<void(std::size_t)> work = [&](std::size_t t) { out[t] = 1000L * round + t; };
            pool.start(tasks, work);
            if (round % 4 != 3) {
                const bool backwards = round % 2 == 1;
                for (std::size_t k = 0; k < tasks; ++k) {
                    const std::size_t t = backwards ? tasks - 1 - k : k;
                    pool.awaitTask(t);
                    ASSERT_EQ(out[t], 1000L * round + static_cast<long>(t)) << "task " << t;
                }
            }
            pool.finish();
            for (std::size_t t = 0; t < tasks; ++t) ASSERT_EQ(out[t], 1000L * round + static_cast<long>(t));
        }
    }
}

// A split run abandoned part-way: the tasks awaited have run, no task runs
// twice, none runs once abandon() has returned, and the next run does every
// task once.
TEST(GravityPool, AnAbandonedRunEndsWithTheTasksBegun) {
    for (const unsigned threads : {1u, 4u}) {
        GravityPool pool(threads);
        for (int round = 0; round < 100; ++round) {
            SCOPED_TRACE(testing::Message() << threads << " threads, round " << round);
            constexpr std::size_t kTasks = 400;
            std::vector<std::atomic<int>> ran(kTasks);
            std::atomic<bool> abandoned{false};
            std::atomic<int> ranAfter{0};
            const std::function<void(std::size_t)> work = [&](std::size_t t) {
                if (abandoned.load()) ranAfter.fetch_add(1);
                const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(2);
                while (std::chrono::steady_clock::now() < until) {
                }
                ran[t].fetch_add(1);
            };
            pool.start(kTasks, work);
            const std::size_t awaited = static_cast<std::size_t>(round) % 50;
            pool.awaitTask(awaited);
            pool.abandon();
            abandoned = true;
            for (std::size_t t = 0; t < kTasks; ++t) {
                ASSERT_LE(ran[t].load(), 1) << "task " << t;
                if (t <= awaited) {
                    ASSERT_EQ(ran[t].load(), 1) << "task " << t;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50)); // a straggler would run now
            ASSERT_EQ(ranAfter.load(), 0);
            expectEveryTaskOnce(pool, 100);
        }
    }
}

TEST(GravityPool, OneThreadRunsOnTheCaller) {
    GravityPool pool(1);
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    pool.run(50, [&](std::size_t) { elsewhere = elsewhere || std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

} // namespace
