#include "sim/spread_policy.h"

#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace sim {

std::optional<double> IdleCores::sinceLast() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    std::ifstream stat("/proc/stat");
    if (!stat) return std::nullopt;
    // "cpuN user nice system idle iowait irq softirq steal ...", in ticks.
    unsigned long long idle = 0, total = 0;
    std::string line;
    while (std::getline(stat, line)) {
        if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
        std::istringstream fields(line.substr(3));
        int cpu = -1;
        fields >> cpu;
        if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &allowed)) continue;
        unsigned long long value = 0;
        for (int f = 0; f < 8 && fields >> value; ++f) {
            total += value;
            if (f == 3 || f == 4) idle += value; // idle, iowait
        }
    }
    const std::optional<unsigned long long> lastIdle = lastIdle_, lastTotal = lastTotal_;
    lastIdle_ = idle;
    lastTotal_ = total;
    if (!lastIdle || total <= *lastTotal) return std::nullopt;
    const int cores = CPU_COUNT(&allowed);
    return cores * static_cast<double>(idle - *lastIdle) / static_cast<double>(total - *lastTotal);
#else
    return std::nullopt;
#endif
}

SpreadPolicy::SpreadPolicy(std::function<std::optional<double>()> freeCores) : freeCores_(std::move(freeCores)) {
    if (!freeCores_) freeCores_ = [this] { return idle_.sinceLast(); };
}

void SpreadPolicy::record(Clock::duration work) {
    const double us = std::chrono::duration<double, std::micro>(work).count();
    // Over about eight batches: one slow batch (a worker put off its core)
    // does not move it far.
    workUs_ = known_ ? workUs_ + (us - workUs_) / 8 : us;
    known_ = true;
}

bool SpreadPolicy::spread(Clock::time_point now) {
    if (!coresAt_ || now - *coresAt_ >= kCoresEvery) {
        // The first count only starts the counters: until the next one,
        // no core counts as free.
        const std::optional<double> idle = freeCores_();
        coresFree_ = idle && *idle >= kLeastFreeCores;
        coresAt_ = now;
    }
    const double line = std::chrono::duration<double, std::micro>(spreading_ ? kStopsBelow : kPaysFrom).count();
    spreading_ = coresFree_ && known_ && workUs_ >= line;
    return spreading_;
}

} // namespace sim
