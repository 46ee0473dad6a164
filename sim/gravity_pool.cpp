#include "sim/gravity_pool.h"

#include <algorithm>

namespace sim {

unsigned defaultGravityThreads() {
    constexpr unsigned kMostThreads = 8;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, kMostThreads);
}

GravityPool::GravityPool(unsigned threads) : threads_(std::max(1u, threads)) {}

GravityPool::~GravityPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void GravityPool::start() {
    workers_.reserve(threads_ - 1);
    for (unsigned i = 1; i < threads_; ++i) workers_.emplace_back([this] { workerLoop(); });
}

void GravityPool::wake() {
    if (threads_ == 1) return;
    if (workers_.empty()) start();
    {
        std::lock_guard lock(mutex_);
        ++wakes_;
    }
    wake_.notify_all();
}

void GravityPool::run(std::size_t tasks, const std::function<void(std::size_t)>& work) {
    if (tasks == 0) return;
    if (threads_ == 1 || tasks == 1) {
        for (std::size_t t = 0; t < tasks; ++t) work(t);
        return;
    }
    if (workers_.empty()) start();
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        tasks_ = tasks;
        finished_ = 0;
        next_.store(0, std::memory_order_relaxed);
        round_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    const std::size_t ran = drain(work, tasks);
    std::unique_lock lock(mutex_);
    finished_ += ran;
    // Every task done, and no worker still holding on to this run's work.
    done_.wait(lock, [&] { return finished_ == tasks && active_ == 0; });
    work_ = nullptr;
    tasks_ = 0;
}

std::size_t GravityPool::drain(const std::function<void(std::size_t)>& work, std::size_t tasks) {
    std::size_t ran = 0;
    for (std::size_t t = next_.fetch_add(1, std::memory_order_relaxed); t < tasks;
         t = next_.fetch_add(1, std::memory_order_relaxed)) {
        work(t);
        ++ran;
    }
    return ran;
}

void GravityPool::spinForRun(std::uint64_t seen) const {
    const auto until = std::chrono::steady_clock::now() + kSpinLimit;
    for (unsigned n = 0;; ++n) {
        if (round_.load(std::memory_order_acquire) != seen || stopping_.load(std::memory_order_relaxed)) return;
        // The clock is read now and then, not on every turn.
        if (n % 64 == 0 && std::chrono::steady_clock::now() > until) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

void GravityPool::workerLoop() {
    std::uint64_t seenRound = 0;
    std::uint64_t seenWakes = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seenRound || wakes_ != seenWakes; });
            if (stopping_) return;
            seenWakes = wakes_;
        }
        spinForRun(seenRound);
        const std::function<void(std::size_t)>* work = nullptr;
        std::size_t tasks = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            if (round_ == seenRound) continue; // woken, but no run came: sleep again
            seenRound = round_;
            if (work_ == nullptr) continue; // that run is over already
            work = work_;
            tasks = tasks_;
            ++active_;
        }
        const std::size_t ran = drain(*work, tasks);
        std::lock_guard lock(mutex_);
        finished_ += ran;
        --active_;
        if (active_ == 0 && finished_ == tasks_) done_.notify_all();
    }
}

} // namespace sim
