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
        next_ = 0;
        finished_ = 0;
        ++round_;
    }
    wake_.notify_all();
    const std::size_t ran = drain();
    std::unique_lock lock(mutex_);
    finished_ += ran;
    done_.wait(lock, [this] { return finished_ == tasks_; });
    work_ = nullptr;
    tasks_ = 0;
}

std::size_t GravityPool::drain() {
    std::size_t ran = 0;
    for (;;) {
        std::size_t task;
        const std::function<void(std::size_t)>* work;
        {
            std::lock_guard lock(mutex_);
            if (work_ == nullptr || next_ >= tasks_) return ran;
            task = next_++;
            work = work_;
        }
        (*work)(task);
        ++ran;
    }
}

void GravityPool::workerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
        }
        const std::size_t ran = drain();
        if (ran == 0) continue;
        std::lock_guard lock(mutex_);
        finished_ += ran;
        if (finished_ == tasks_) done_.notify_all();
    }
}

} // namespace sim
