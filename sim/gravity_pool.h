#pragma once
// A small fork-join pool for the gravity sums: run(tasks, work) calls
// work(t) once for every t in [0, tasks), spread over the pool's threads and
// the calling thread, and returns when all are done. Owned by whoever owns the
// sums (the world's GravitySources), never shared between games; its threads
// start on the first run that needs them and end with the pool.
//
// Between runs the workers sleep on a condition variable: they use no CPU
// while the game does other work. A run wakes one of them (the caller pays
// for one wake-up, a few microseconds) and that one wakes the rest. A woken
// thread takes some 0.05-0.1 ms to get going, so the caller does not wait
// for them: it takes tasks itself, in order, as it needs their results, and
// the workers take the later ones as they come up.
//
// Which thread runs which task is left to chance, so a task must write only
// what is its own; the gravity sums are, body by body.
//
// A run may also be split: start() posts it and returns at once, the caller
// goes on with other work and takes each task's results once awaitTask()
// says it is done, and finish() ends the run. The late update's steps so
// begin while the later bodies are still being summed.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

class GravityPool {
public:
    // `threads` counts the calling thread; 1 runs everything on the caller.
    explicit GravityPool(unsigned threads);
    ~GravityPool();
    GravityPool(const GravityPool&) = delete;
    GravityPool& operator=(const GravityPool&) = delete;

    unsigned threads() const { return threads_; }
    void run(std::size_t tasks, const std::function<void(std::size_t)>& work);

    // The same run, split. `work` must outlive the run, and every start()
    // needs its finish() before the next one. awaitTask(t) returns once task
    // t is done (and what it wrote can be read); while t waits to be taken,
    // the caller takes the tasks up to it itself, so a run ends even if no
    // worker comes. finish() does the rest and waits for the last tasks.
    void start(std::size_t tasks, const std::function<void(std::size_t)>& work);
    void awaitTask(std::size_t task);
    void finish();
    // Ends the run without the tasks nobody has taken yet (they never run),
    // once those being run are done: for a run whose results are no longer
    // wanted.
    void abandon();

private:
    // A run's tasks are claimed from `claim_`: its high half is the run's
    // round, its low half the next task. A claim raises the low half only
    // while the high half is still the claimer's round, so a worker that
    // comes late from one run can never take a task of the next one (nor run
    // it with the wrong work). A finished run is closed (low half kClosed).
    static constexpr std::uint64_t kTaskBits = 32;
    static constexpr std::uint64_t kClosed = (std::uint64_t{1} << kTaskBits) - 1;
    static std::uint64_t roundOf(std::uint64_t claim) { return claim >> kTaskBits; }

    void startWorkers();
    void workerLoop();
    // Takes tasks of run `round` below `below` until none are left.
    void drain(std::uint64_t round, const std::function<void(std::size_t)>& work, std::size_t below);
    // Takes the next task of run `round` if it is below `below` and runs it.
    bool takeOne(std::uint64_t round, const std::function<void(std::size_t)>& work, std::size_t below);
    // Waits until `done` holds: briefly on the spot (a task takes
    // microseconds), then giving the core away, in case the thread running
    // the task was put off it.
    template <class Done>
    static void waitUntil(Done&& done);

    const unsigned threads_;
    std::vector<std::thread> workers_;

    std::mutex mutex_; // guards sleeping and waking only
    std::condition_variable wake_;
    std::size_t sleeping_ = 0; // workers waiting on wake_, under the mutex
    // The current run: its work and task count, posted before its round
    // appears in claim_.
    std::atomic<const std::function<void(std::size_t)>*> work_{nullptr};
    std::atomic<std::size_t> tasks_{0};
    std::atomic<std::uint64_t> claim_{kClosed};
    std::atomic<std::size_t> finished_{0}; // tasks of the current run done
    // By task: the round in which it was last done (rounds start at 1).
    std::unique_ptr<std::atomic<std::uint64_t>[]> doneIn_;
    std::size_t doneCapacity_ = 0;
    std::atomic<bool> stopping_{false};
    // The caller's view of its split run (only the caller touches these).
    bool running_ = false;
    bool runInline_ = false; // run on the caller at start(): nothing to await
    std::uint64_t runRound_ = 0;
    std::size_t runTasks_ = 0;
    const std::function<void(std::size_t)>* runWork_ = nullptr;
};

// The most threads the gravity sums may use: the cores this process may run
// on (its affinity), at most 4. Whether they are used at all is decided
// frame by frame (see SpreadPolicy).
unsigned defaultGravityThreads();

} // namespace sim
