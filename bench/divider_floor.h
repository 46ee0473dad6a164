#pragma once
// The least time the gravity kernel could take on this machine: every term
// of a sum needs one square root and one division, which share the divider,
// so a batch of `terms` body-source terms takes at least terms / lanes times
// what one square root and one division of the kernel's width take back to
// back at full throughput (timed here, on independent values).

#include "sim/gravity_kernel.h"

#include <cstddef>

namespace bench {

// Nanoseconds that one square root and one division of `path`'s width take
// at full throughput, and the lanes of that width.
struct DividerRate {
    double nsPerVector = 0;
    std::size_t lanes = 1;
};
DividerRate measureDivider(sim::KernelPath path);

inline double dividerFloorMs(const DividerRate& rate, std::size_t terms) {
    return 1e-6 * rate.nsPerVector * static_cast<double>(terms) / static_cast<double>(rate.lanes);
}

} // namespace bench
