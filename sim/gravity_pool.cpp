#include "sim/gravity_pool.h"

#include <algorithm>
#include <cassert>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace sim {
namespace {

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Turns of pause() before a waiting caller gives its core away: some 10-30 us.
constexpr unsigned kSpinTurns = 1024;

} // namespace

unsigned defaultGravityThreads() {
    // A phone's big cores. Each thread beyond the caller costs a wake-up
    // and a sleep every frame, and the late update is bound by the caller's
    // own steps once the sums come a few times faster than it needs them.
    constexpr unsigned kMostThreads = 4;
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The cores this process may run on (taskset), not all the machine's.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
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

void GravityPool::startWorkers() {
    workers_.reserve(threads_ - 1);
    for (unsigned i = 1; i < threads_; ++i) workers_.emplace_back([this] { workerLoop(); });
}

template <class Done>
void GravityPool::waitUntil(Done&& done) {
    for (unsigned n = 0; !done(); ++n) {
        if (n < kSpinTurns)
            pause();
        else
            std::this_thread::yield();
    }
}

void GravityPool::run(std::size_t tasks, const std::function<void(std::size_t)>& work) {
    start(tasks, work);
    finish();
}

void GravityPool::start(std::size_t tasks, const std::function<void(std::size_t)>& work) {
    assert(!running_ && "a run must be finished before the next one starts");
    running_ = true;
    runInline_ = threads_ == 1 || tasks <= 1;
    if (runInline_) {
        for (std::size_t t = 0; t < tasks; ++t) work(t);
        return;
    }
    if (workers_.empty()) startWorkers();
    assert(tasks < kClosed && "a run's tasks must fit below the claim word's closed mark");
    if (tasks > doneCapacity_) {
        // No run is in flight: no worker can be looking at the old flags.
        doneCapacity_ = std::max(tasks, 2 * doneCapacity_);
        doneIn_ = std::make_unique<std::atomic<std::uint64_t>[]>(doneCapacity_);
    }
    const std::uint64_t round = roundOf(claim_.load(std::memory_order_relaxed)) + 1;
    runRound_ = round;
    runTasks_ = tasks;
    runWork_ = &work;
    work_.store(&work, std::memory_order_relaxed);
    tasks_.store(tasks, std::memory_order_relaxed);
    finished_.store(0, std::memory_order_relaxed);
    // Under the lock: a worker's last look at the round before it sleeps is
    // too, so none can miss it.
    {
        std::lock_guard lock(mutex_);
        claim_.store(round << kTaskBits, std::memory_order_release);
    }
    // One worker: waking all seven took the caller some 50 us here, one
    // about 10. The first one up wakes the rest.
    wake_.notify_one();
}

void GravityPool::awaitTask(std::size_t task) {
    if (!running_ || runInline_ || task >= runTasks_) return;
    for (unsigned n = 0; doneIn_[task].load(std::memory_order_acquire) != runRound_; ++n) {
        if (takeOne(runRound_, *runWork_, task + 1)) continue;
        // Being run by a worker.
        waitUntil([&] { return doneIn_[task].load(std::memory_order_acquire) == runRound_; });
    }
}

void GravityPool::finish() {
    if (!running_) return;
    running_ = false;
    if (runInline_) return;
    drain(runRound_, *runWork_, runTasks_);
    waitUntil([&] { return finished_.load(std::memory_order_acquire) >= runTasks_; });
    claim_.store((runRound_ << kTaskBits) | kClosed, std::memory_order_relaxed);
}

void GravityPool::abandon() {
    if (!running_) return;
    running_ = false;
    if (runInline_) return;
    // Closed, no task of the round can be claimed any more; what had been
    // claimed by then is finished soon.
    const std::uint64_t closed = (runRound_ << kTaskBits) | kClosed;
    const std::uint64_t claimed = claim_.exchange(closed, std::memory_order_acq_rel) & kClosed;
    waitUntil([&] { return finished_.load(std::memory_order_acquire) >= claimed; });
}

bool GravityPool::takeOne(std::uint64_t round, const std::function<void(std::size_t)>& work, std::size_t below) {
    std::uint64_t claim = claim_.load(std::memory_order_relaxed);
    for (;;) {
        if (roundOf(claim) != round || (claim & kClosed) >= below) return false;
        if (claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_relaxed)) break;
    }
    const std::size_t task = claim & kClosed;
    work(task);
    doneIn_[task].store(round, std::memory_order_release);
    finished_.fetch_add(1, std::memory_order_release);
    return true;
}

void GravityPool::drain(std::uint64_t round, const std::function<void(std::size_t)>& work, std::size_t below) {
    while (takeOne(round, work, below)) {
    }
}

void GravityPool::workerLoop() {
    std::uint64_t seenRound = 0;
    for (;;) {
        std::uint64_t round;
        bool othersAsleep;
        {
            std::unique_lock lock(mutex_);
            ++sleeping_;
            wake_.wait(lock, [&] {
                return stopping_ || roundOf(claim_.load(std::memory_order_acquire)) != seenRound;
            });
            --sleeping_;
            if (stopping_) return;
            round = roundOf(claim_.load(std::memory_order_acquire));
            othersAsleep = sleeping_ > 0;
        }
        seenRound = round;
        // Passes the run on to those still asleep, unless it is taken already.
        const std::uint64_t claim = claim_.load(std::memory_order_relaxed);
        if (othersAsleep && roundOf(claim) == round && (claim & kClosed) + 1 < tasks_.load(std::memory_order_relaxed))
            wake_.notify_all();
        // Posted before the round: this run's, or a later one's if this run
        // is over already, in which case drain() claims nothing.
        const std::function<void(std::size_t)>* work = work_.load(std::memory_order_relaxed);
        drain(round, *work, tasks_.load(std::memory_order_relaxed));
    }
}

} // namespace sim
