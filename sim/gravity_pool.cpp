#include "sim/gravity_pool.h"

#include <algorithm>
#include <cassert>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif

namespace sim {
namespace {

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// A worker's alarm rings when it is set for, not up to the system's usual
// 50 us later (on Linux: a thread's timer slack).
void ringAlarmsOnTime() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

} // namespace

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
        forecast_.record(WakeForecast::Clock::now());
        if (const auto due = forecast_.next()) {
            alarm_ = *due - kAlarmLead;
            ++alarms_;
        }
    }
    // One worker only: waking a thread costs the waker a system call and a
    // signal to another core, so the caller pays for one wake-up, not for
    // all of them. The first worker up wakes the rest.
    wake_.notify_one();
}

void GravityPool::wakeSleepers() {
    bool anyAsleep;
    {
        std::lock_guard lock(mutex_);
        anyAsleep = sleeping_ > 0;
    }
    if (anyAsleep) wake_.notify_all();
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
    if (workers_.empty()) start();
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
    claim_.store(round << kTaskBits, std::memory_order_release);
    // Spinning workers see the round at once, and the first to take it
    // wakes those still asleep. Only when all are asleep does this thread
    // wake one: waking a sleeping thread costs the waker a system call, and
    // when the advance was too short for the workers to get up, waking them
    // all would delay the late update by one such call per worker. The lock
    // orders this after any worker's last look before it sleeps.
    bool allAsleep;
    {
        std::lock_guard lock(mutex_);
        allAsleep = sleeping_ == workers_.size();
    }
    if (allAsleep) wake_.notify_one();
}

void GravityPool::awaitTask(std::size_t task) {
    if (!running_ || runInline_ || task >= runTasks_) return;
    while (doneIn_[task].load(std::memory_order_acquire) != runRound_)
        if (!takeOne(runRound_, *runWork_, task + 1)) pause();
}

void GravityPool::finish() {
    if (!running_) return;
    running_ = false;
    if (runInline_) return;
    drain(runRound_, *runWork_, runTasks_);
    // The last tasks are short: wait for them without sleeping.
    while (finished_.load(std::memory_order_acquire) < runTasks_) pause();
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
    while (finished_.load(std::memory_order_acquire) < claimed) pause();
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

void GravityPool::spinForRun(std::uint64_t seen) const {
    const auto until = std::chrono::steady_clock::now() + kSpinLimit;
    for (unsigned n = 0;; ++n) {
        if (roundOf(claim_.load(std::memory_order_acquire)) != seen || stopping_.load(std::memory_order_relaxed))
            return;
        // The clock is read now and then, not on every turn.
        if (n % 64 == 0 && std::chrono::steady_clock::now() > until) return;
        pause();
    }
}

void GravityPool::workerLoop() {
    ringAlarmsOnTime();
    std::uint64_t seenRound = 0;
    std::uint64_t seenWakes = 0;
    std::uint64_t seenAlarms = 0;
    bool tookRun = false;
    for (;;) {
        bool woken = false;
        {
            std::unique_lock lock(mutex_);
            // A wake() that came before the run just taken was for that run.
            if (tookRun) seenWakes = wakes_;
            ++sleeping_;
            const auto called = [&] {
                return stopping_ || roundOf(claim_.load(std::memory_order_acquire)) != seenRound ||
                       wakes_ != seenWakes;
            };
            // The alarm is set once a frame, and rings once (and not at all
            // when this worker comes to sleep after its time).
            if (alarms_ != seenAlarms && WakeForecast::Clock::now() < alarm_) {
                seenAlarms = alarms_;
                wake_.wait_until(lock, alarm_, called);
            } else {
                wake_.wait(lock, called);
            }
            --sleeping_;
            if (stopping_) return;
            woken = wakes_ != seenWakes;
            seenWakes = wakes_;
        }
        tookRun = false;
        if (woken) wakeSleepers(); // passes wake() on
        spinForRun(seenRound);
        if (stopping_) return;
        const std::uint64_t round = roundOf(claim_.load(std::memory_order_acquire));
        if (round == seenRound) continue; // woken, but no run came: sleep again
        seenRound = round;
        tookRun = true;
        wakeSleepers(); // passes the run on to those still asleep
        // Posted before the round: this run's, or a later one's if this run
        // is over already, in which case drain() claims nothing.
        const std::function<void(std::size_t)>* work = work_.load(std::memory_order_relaxed);
        drain(round, *work, tasks_.load(std::memory_order_relaxed));
    }
}

} // namespace sim
