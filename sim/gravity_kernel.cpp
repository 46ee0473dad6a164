/*
 * Splits a batch of bodies among the kernels this machine can run. sumPulls settles on a path,
 * gives the vector kernels whole groups and leaves the remaining bodies to the portable loop. Each
 * kernel writes the results of its own range [from, to), so together the ranges must cover every
 * body. markSlots separately builds the bitmap that mayBeSources reads.
 */
#include "sim/gravity_kernel.h"

#include "core/gravity_law.h"

#include <initializer_list>

namespace sim {

bool kernelAvailable(KernelPath path) {
    switch (path) {
    case KernelPath::Portable:
        return true;
#if defined(__x86_64__) && defined(__GNUC__)
    case KernelPath::Avx2:
        return __builtin_cpu_supports("avx2");
    case KernelPath::Avx512:
        return __builtin_cpu_supports("avx512f");
#else
    case KernelPath::Avx2:
    case KernelPath::Avx512:
        return false;
#endif
    case KernelPath::Simd128:
        return detail::simd128Built();
    }
    return false;
}

KernelPath bestKernelPath() {
    for (const KernelPath path : {KernelPath::Avx512, KernelPath::Avx2, KernelPath::Simd128})
        if (kernelAvailable(path)) return path;
    return KernelPath::Portable;
}

const char* kernelName(KernelPath path) {
    switch (path) {
    case KernelPath::Portable:
        return "portable";
    case KernelPath::Avx2:
        return "AVX2";
    case KernelPath::Avx512:
        return "AVX-512";
    case KernelPath::Simd128:
        return "SIMD128";
    }
    return "?";
}

void markSlots(std::span<const std::uint32_t> slots, std::vector<std::uint64_t>& bits) {
    bits.clear();
    for (const std::uint32_t slot : slots) {
        // The bitmap reaches only to the highest slot's word: slots 3 and 130 give three words,
        // with bit 3 set in word 0 and bit 2 in word 2. A repeated slot changes nothing.
        if (slot / 64 >= bits.size()) bits.resize(slot / 64 + 1);
        bits[slot / 64] |= std::uint64_t{1} << (slot % 64);
    }
}

namespace detail {

// The law (core/gravity_law.h) one term at a time, in order. The vector
// kernels do exactly these operations, in this order, in each lane.
void sumPullsPortable(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const float bx = b.x[i];
        const float by = b.y[i];
        const float gm1 = b.gm1[i];
        const std::uint32_t self = b.self[i];
        float fx = 0;
        float fy = 0;
        for (std::size_t j = 0; j < s.count; ++j) {
            const float dx = s.x[j] - bx;
            const float dy = s.y[j] - by;
            const core::PullTerm<float> term = core::pullTerm(dx, dy, gm1, s.m[j]);
            // A rejected term must be skipped, not added: an infinite or NaN q would spoil every
            // later partial sum.
            if (s.slot[j] != self && term.pulls) {
                fx = fx + term.q * dx;
                fy = fy + term.q * dy;
            }
        }
        b.fx[i] = fx;
        b.fy[i] = fy;
    }
}

} // namespace detail

void sumPulls(const SourceArrays& sources, const BodyBatch& bodies, KernelPath path) {
    if (!kernelAvailable(path)) path = bestKernelPath();
    std::size_t done = 0;
    if (path == KernelPath::Avx512) {
        done = bodies.count - bodies.count % 16;
        detail::sumPullsAvx512(sources, bodies, 0, done);
    }
    // This also takes what AVX-512 left: 30 bodies go as 16, then 8, then 6 to the portable loop.
    if (path != KernelPath::Portable && kernelAvailable(KernelPath::Avx2)) {
        const std::size_t to = done + (bodies.count - done) / 8 * 8;
        detail::sumPullsAvx2(sources, bodies, done, to);
        done = to;
    }
    if (path == KernelPath::Simd128) {
        // Starting from 0 is right, as a WebAssembly build has no AVX2 and nothing was summed
        // above.
        done = bodies.count - bodies.count % 4;
        detail::sumPullsSimd128(sources, bodies, 0, done);
    }
    detail::sumPullsPortable(sources, bodies, done, bodies.count);
}

} // namespace sim
