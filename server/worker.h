#pragma once
// A worker: claims the oldest replay waiting in the store, checks it in a
// child process and stores the verdict, while its claim holds. Any number of
// workers, in this process or others, on this machine or others, share the
// queue.

#include "server/metrics.h"
#include "server/sandbox_check.h"
#include "server/store.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace server {

// Wakes the workers of this process when a submission comes in (workers of
// other processes find it at their next look).
class WorkSignal {
public:
    void notify();
    void waitFor(std::chrono::milliseconds most);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::uint64_t count_ = 0;
};

struct WorkerSettings {
    std::string program; // this program, for its --verify mode
    std::string secret;  // the deployment's daily secret
    CheckLimits limits;
    std::int64_t leaseMs = 0; // 0: the check's wall allowance and a margin
    int maxAttempts = 3;
    bool realTimeCheck = true; // frames may not outnumber the time since the token at 30 a second
    std::int64_t leaseOrDefault() const { return leaseMs > 0 ? leaseMs : (limits.wallSeconds() + 30) * 1000L; }
};

// Runs until `stop`; store outages are waited out.
void runWorker(Store& store, Metrics& metrics, WorkSignal& signal, const WorkerSettings& settings,
               const std::atomic<bool>& stop);

// One claim, check and verdict; false when the queue was empty.
bool checkOne(Store& store, Metrics& metrics, const WorkerSettings& settings);

std::int64_t nowMs();

} // namespace server
