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
        ++round_;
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

void GravityPool::workerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(std::size_t)>* work = nullptr;
        std::size_t tasks = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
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
