/*
 * Takes submissions from the store's queue, has each one checked in a child process and writes the
 * verdict back. runWorker is the loop of one thread, and checkOne is one round of it: claim,
 * judge, finish. An idle thread sleeps on WorkSignal, which a new submission can cut short.
 * Threads need no other coordination here, since the store's claims decide who checks what.
 */
#include "server/worker.h"

#include "server/daily_seed.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace server {

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void WorkSignal::notify() {
    {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    cv_.notify_all();
}

// Only a notify() during the wait ends it early. One that came just before is not seen, so the
// caller must look at the queue again after `most` at the latest.
void WorkSignal::waitFor(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    const auto seen = count_;
    cv_.wait_for(lock, most, [&] { return count_ != seen; });
}

namespace {

Verdict judge(const Claim& claim, const WorkerSettings& settings, Metrics& metrics) {
    const auto start = std::chrono::steady_clock::now();
    const CheckResult check =
        checkInChild(settings.program, claim.replay, dailyGame(settings.secret, claim.day), settings.limits);
    metrics.verification(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!check.verified) return {false, 0, 0, check.reason};
    // A game played as it is shown runs 30 frames a second: more frames than
    // that since the token was issued were not played in real time.
    const std::int64_t elapsedMs = claim.receivedMs - claim.issuedMs;
    // Multiplied out to avoid rounding: 9000 frames need 300 s, so arriving after 290 s gives
    // 9000000 > 8700000 and a rejection, while exactly 300 s passes.
    if (settings.realTimeCheck && static_cast<std::int64_t>(check.frames) * 1000 > elapsedMs * 30)
        return {false, 0, 0,
                "its " + std::to_string(check.frames) + " frames take " + std::to_string(check.frames / 30) +
                    " s at 30 frames a second, but it came " + std::to_string(elapsedMs / 1000) +
                    " s after its run began"};
    return {true, check.score, check.frames, ""};
}

} // namespace

bool checkOne(Store& store, Metrics& metrics, const WorkerSettings& settings) {
    const auto claim = store.claim(nowMs(), settings.leaseOrDefault(), settings.maxAttempts);
    if (!claim) return false;
    const Verdict verdict = judge(*claim, settings, metrics);
    // The verdict is kept even through a store outage: tried again until it
    // is written or the claim has run out (another worker then checks it).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.leaseOrDefault());
    // Pauses double from 50 ms up to 2 s. Only an outage is retried; other exceptions go to the
    // caller.
    for (auto pause = std::chrono::milliseconds(50);; pause = std::min(pause * 2, std::chrono::milliseconds(2000))) {
        try {
            // False means the claim is no longer held: the outcome isn't counted, but the round
            // still returns true because the queue was not empty.
            if (store.finish(*claim, verdict, nowMs()))
                metrics.outcome(verdict.verified ? Outcome::Verified : Outcome::Rejected);
            return true;
        } catch (const StoreUnavailable&) {
            if (std::chrono::steady_clock::now() > giveUp) return true;
            std::this_thread::sleep_for(pause);
        }
    }
}

void runWorker(Store& store, Metrics& metrics, WorkSignal& signal, const WorkerSettings& settings,
               const std::atomic<bool>& stop) {
    auto pause = std::chrono::milliseconds(0);
    // `stop` is read between rounds, so a check under way is finished first.
    while (!stop) {
        try {
            if (checkOne(store, metrics, settings)) {
                pause = std::chrono::milliseconds(0);
                continue;
            }
            // The short limit also finds submissions from other processes and leases that have run
            // out, which nobody signals.
            signal.waitFor(std::chrono::milliseconds(200));
        } catch (const StoreUnavailable& e) {
            // Outage pauses run 100, 200, 400 ms and so on up to 2 s, and start over after a round
            // that claimed something.
            pause = std::min(std::max(pause * 2, std::chrono::milliseconds(100)), std::chrono::milliseconds(2000));
            std::cerr << "whirligo-server: worker: " << e.what() << " (trying again)\n";
            std::this_thread::sleep_for(pause);
        } catch (const std::exception& e) {
            std::cerr << "whirligo-server: worker: " << e.what() << "\n";
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
}

} // namespace server
