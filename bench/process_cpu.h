#pragma once
// CPU seconds this process has used so far, on all of its threads (user and
// system): over a stretch of wall-clock time, their difference says how many
// cores the game kept busy.

#include <sys/resource.h>

namespace bench {

inline double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace bench
