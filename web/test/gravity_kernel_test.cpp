// The browser build's gravity kernel (SIMD128) gives the portable loop's bits,
// under node: bodies that are sources (at their entries and away from them),
// strangers at a source's centre, bodies so near one that the pull is not
// finite, a NaN and an infinite position, a sum that overflows; with the
// sources' slot bitmap and without it. Exits 1 on any difference.

#include "sim/gravity_kernel.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using sim::KernelPath;

int main() {
    if (sim::bestKernelPath() != KernelPath::Simd128) {
        std::printf("the SIMD128 kernel is not this build's best path (%s)\n", sim::kernelName(sim::bestKernelPath()));
        return 1;
    }
    constexpr std::size_t kSources = 257, kBodies = 1003;
    int differences = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::mt19937 r(seed);
        std::uniform_real_distribution<float> place(-70000, 70000), unit(0, 1);
        std::vector<float> sx(kSources), sy(kSources), sm(kSources), bx(kBodies), by(kBodies), gm1(kBodies);
        std::vector<std::uint32_t> sid(kSources), self(kBodies);
        for (std::size_t j = 0; j < kSources; ++j) {
            sx[j] = place(r);
            sy[j] = place(r);
            sm[j] = std::pow(10.0f, 8 * unit(r) - 1);
            sid[j] = 1000 + j;
        }
        sm[3] = 0;
        sm[5] = -250;
        sx[7] = 1e12f;
        sid[11] = sid[10];
        for (std::size_t i = 0; i < kBodies; ++i) {
            bx[i] = place(r);
            by[i] = place(r);
            gm1[i] = std::pow(10.0f, 6 * unit(r) - 2);
            self[i] = 5000 + i;
        }
        for (std::size_t i = 0; i < 40; ++i) { // sources, at their entries
            const std::size_t j = (i * 37) % kSources;
            bx[i] = sx[j];
            by[i] = sy[j];
            self[i] = sid[j];
        }
        self[41] = sid[10];
        self[49] = sid[31]; // a source away from its entry, among strangers
        bx[57] = sx[23];    // a stranger at a source's centre
        by[57] = sy[23];
        bx[58] = sx[24] + 1e-3f; // so near that the pull is not finite, or nearly
        by[58] = sy[24];
        bx[101] = NAN;
        by[203] = INFINITY;
        gm1[305] = 3e38f; // its sum overflows
        std::vector<std::uint64_t> bits;
        sim::markSlots(sid, bits);
        for (const bool withBits : {true, false}) {
            const sim::SourceArrays s{sx.data(), sy.data(), sm.data(), sid.data(), kSources,
                                      withBits ? bits.data() : nullptr, withBits ? bits.size() : 0};
            std::vector<float> fx(kBodies), fy(kBodies), vx(kBodies), vy(kBodies);
            sim::sumPulls(s, {bx.data(), by.data(), gm1.data(), self.data(), fx.data(), fy.data(), kBodies},
                          KernelPath::Portable);
            sim::sumPulls(s, {bx.data(), by.data(), gm1.data(), self.data(), vx.data(), vy.data(), kBodies},
                          KernelPath::Simd128);
            for (std::size_t i = 0; i < kBodies; ++i) {
                const bool bothNaN = std::isnan(fx[i]) && std::isnan(vx[i]) && std::isnan(fy[i]) && std::isnan(vy[i]);
                if (bothNaN || (std::memcmp(&fx[i], &vx[i], 4) == 0 && std::memcmp(&fy[i], &vy[i], 4) == 0)) continue;
                if (++differences <= 5)
                    std::printf("seed %u, body %zu%s: portable %a %a, SIMD128 %a %a\n", seed, i,
                                withBits ? "" : " (no bitmap)", fx[i], fy[i], vx[i], vy[i]);
            }
        }
    }

    // For the log: both paths on 250 sources and 8192 bodies.
    constexpr std::size_t kManySources = 250, kManyBodies = 8192;
    std::mt19937 r(1);
    std::uniform_real_distribution<float> place(0, 20000);
    std::vector<float> sx(kManySources), sy(kManySources), sm(kManySources, 1000), bx(kManyBodies), by(kManyBodies),
        gm1(kManyBodies, 0.5f), fx(kManyBodies), fy(kManyBodies);
    std::vector<std::uint32_t> sid(kManySources), self(kManyBodies);
    for (std::size_t j = 0; j < kManySources; ++j) sx[j] = place(r), sy[j] = place(r), sid[j] = j;
    for (std::size_t i = 0; i < kManyBodies; ++i) bx[i] = place(r), by[i] = place(r), self[i] = 100000 + i;
    std::vector<std::uint64_t> bits;
    sim::markSlots(sid, bits);
    const sim::SourceArrays s{sx.data(), sy.data(), sm.data(), sid.data(), kManySources, bits.data(), bits.size()};
    for (const KernelPath path : {KernelPath::Portable, KernelPath::Simd128}) {
        double best = 1e9;
        for (int k = 0; k < 5; ++k) {
            const auto start = std::chrono::steady_clock::now();
            sim::sumPulls(s, {bx.data(), by.data(), gm1.data(), self.data(), fx.data(), fy.data(), kManyBodies}, path);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("%s: %.2f ms for %zu sources and %zu bodies\n", sim::kernelName(path), 1000 * best, kManySources,
                    kManyBodies);
    }
    std::printf("%d differences\n", differences);
    return differences == 0 ? 0 : 1;
}
