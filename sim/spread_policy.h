#pragma once
// Whether a late update's gravity batch goes to the pool or stays on the
// calling thread. The pool's workers sleep between frames, and waking them
// costs: a few microseconds of the caller's, and on each worker a wake-up
// (some 0.05-0.1 ms before it runs) and its system calls. So the batch is
// spread only while the work of the recent batches, measured, is well above
// what the wake-ups cost, and only while at least kLeastFreeCores cores are
// free (idle) besides the one the game runs on: on a busy machine a worker
// waits for a core, and a step that waits for that worker's piece waits with
// it. Otherwise one thread takes it all.
//
// Which thread sums a body never changes its bits, so the policy changes
// only how long a frame takes.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

namespace sim {

// Cores that were idle, summed over the cores this process may run on, since
// the last call (a fraction each), from the system's counters; nothing where
// it keeps none (then the pool is never used by this policy).
class IdleCores {
public:
    std::optional<double> sinceLast();

private:
    std::optional<unsigned long long> lastIdle_, lastTotal_;
};

class SpreadPolicy {
public:
    using Clock = std::chrono::steady_clock;
    // Below this much work a batch stays on one thread: waking the workers
    // and the pieces' cold caches cost about as much as they save.
    static constexpr std::chrono::microseconds kPaysFrom{300};
    // Spread batches go back to one thread only below this (so that a batch
    // near the line does not switch at every frame).
    static constexpr std::chrono::microseconds kStopsBelow{200};
    static constexpr double kLeastFreeCores = 4;
    // How often the free cores are counted again.
    static constexpr std::chrono::milliseconds kCoresEvery{500};

    // `freeCores` tells the idle cores since its last call (the system's,
    // unless a test gives its own).
    explicit SpreadPolicy(std::function<std::optional<double>()> freeCores = {});

    // A batch took `work` of thread time in all (its pieces' times summed).
    void record(Clock::duration work);
    // Whether the next batch goes to the pool, as of `now`.
    bool spread(Clock::time_point now);

private:
    std::function<std::optional<double>()> freeCores_;
    IdleCores idle_;
    double workUs_ = 0; // a running mean of the recent batches' work
    bool known_ = false;
    bool spreading_ = false;
    bool coresFree_ = false;
    std::optional<Clock::time_point> coresAt_;
};

} // namespace sim
