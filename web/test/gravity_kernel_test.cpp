// The browser build's gravity kernel (SIMD128) gives the portable loop's bits,
// under node: on the desktop suite's scene (bodies that are sources, at their
// entries and away from them, strangers at a source's centre, bodies so near
// one that the pull is not finite) with a NaN and an infinite position and a
// sum that overflows added; with the sources' slot bitmap and without it.
// Exits 1 on any difference. Built by web/CMakeLists.txt, run by web/test/run.

#include "sim/gravity_kernel.h"
#include "tests/sim/gravity_scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using sim::KernelPath;

namespace {

// Bodies whose portable and SIMD128 sums differ in `scene`.
int differences(const gravity_test::Scene& scene, unsigned seed) {
    int found = 0;
    const std::size_t n = scene.bx.size();
    for (const bool withBits : {true, false}) {
        std::vector<float> fx(n), fy(n), vx(n), vy(n);
        const sim::SourceArrays sources = scene.sources(withBits);
        const auto bodies = [&](std::vector<float>& outX, std::vector<float>& outY) {
            return sim::BodyBatch{scene.bx.data(), scene.by.data(), scene.gm1.data(), scene.self.data(),
                                  outX.data(),     outY.data(),     n};
        };
        sim::sumPulls(sources, bodies(fx, fy), KernelPath::Portable);
        sim::sumPulls(sources, bodies(vx, vy), KernelPath::Simd128);
        for (std::size_t i = 0; i < n; ++i) {
            const bool bothNaN = std::isnan(fx[i]) && std::isnan(vx[i]) && std::isnan(fy[i]) && std::isnan(vy[i]);
            if (bothNaN || (std::memcmp(&fx[i], &vx[i], 4) == 0 && std::memcmp(&fy[i], &vy[i], 4) == 0)) continue;
            if (++found <= 5)
                std::printf("seed %u, body %zu%s: portable %a %a, SIMD128 %a %a\n", seed, i,
                            withBits ? "" : " (no bitmap)", fx[i], fy[i], vx[i], vy[i]);
        }
    }
    return found;
}

// For the log: both paths on 250 sources and 8192 bodies, the best of five.
void timeBothPaths() {
    constexpr std::size_t kSources = 250, kBodies = 8192;
    std::mt19937 r(1);
    std::uniform_real_distribution<float> place(0, 20000);
    std::vector<float> sx(kSources), sy(kSources), sm(kSources, 1000), bx(kBodies), by(kBodies), gm1(kBodies, 0.5f),
        fx(kBodies), fy(kBodies);
    std::vector<std::uint32_t> sid(kSources), self(kBodies);
    for (std::size_t j = 0; j < kSources; ++j) sx[j] = place(r), sy[j] = place(r), sid[j] = j;
    for (std::size_t i = 0; i < kBodies; ++i) bx[i] = place(r), by[i] = place(r), self[i] = 100000 + i;
    std::vector<std::uint64_t> bits;
    sim::markSlots(sid, bits);
    const sim::SourceArrays s{sx.data(), sy.data(), sm.data(), sid.data(), kSources, bits.data(), bits.size()};
    for (const KernelPath path : {KernelPath::Portable, KernelPath::Simd128}) {
        double best = 1e9;
        for (int k = 0; k < 5; ++k) {
            const auto start = std::chrono::steady_clock::now();
            sim::sumPulls(s, {bx.data(), by.data(), gm1.data(), self.data(), fx.data(), fy.data(), kBodies}, path);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("%s: %.2f ms for %zu sources and %zu bodies\n", sim::kernelName(path), 1000 * best, kSources,
                    kBodies);
    }
}

} // namespace

int main() {
    if (sim::bestKernelPath() != KernelPath::Simd128) {
        std::printf("the SIMD128 kernel is not this build's best path (%s)\n", sim::kernelName(sim::bestKernelPath()));
        return 1;
    }
    int found = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        gravity_test::Scene scene(seed);
        scene.bx[101] = NAN;
        scene.by[203] = INFINITY;
        scene.gm1[305] = 3e38f; // its sum overflows
        found += differences(scene, seed);
    }
    timeBothPaths();
    std::printf("%d differences\n", found);
    return found == 0 ? 0 : 1;
}
