// The gravity kernels: the vector ones this machine has (AVX2, AVX-512,
// SIMD128) and the portable one give the same bits on the same inputs, and a
// body's sum does not depend on the batch it is taken in (which lane, which
// neighbours, how many bodies).

#include "core/gravity_law.h"
#include "sim/gravity_kernel.h"
#include "tests/sim/gravity_scene.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using sim::KernelPath;
using gravity_test::Scene;

struct Sums {
    std::vector<float> fx, fy;
};

Sums sum(const Scene& s, KernelPath path, std::size_t from, std::size_t count, bool withBits = true) {
    Sums out{std::vector<float>(count), std::vector<float>(count)};
    sim::sumPulls(s.sources(withBits),
                  {s.bx.data() + from, s.by.data() + from, s.gm1.data() + from, s.self.data() + from, out.fx.data(),
                   out.fy.data(), count},
                  path);
    return out;
}

void expectSameBits(const Sums& a, const Sums& b, std::size_t offset = 0) {
    for (std::size_t i = 0; i < a.fx.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.fx[i]), std::bit_cast<std::uint32_t>(b.fx[offset + i]))
            << "body " << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.fy[i]), std::bit_cast<std::uint32_t>(b.fy[offset + i]))
            << "body " << i;
    }
}

// The vector kernels this machine runs: each is compared with the portable
// loop. A path the machine lacks would only run another in its place.
std::vector<KernelPath> vectorPaths() {
    std::vector<KernelPath> paths;
    for (const KernelPath path : {KernelPath::Avx2, KernelPath::Avx512, KernelPath::Simd128})
        if (sim::kernelAvailable(path)) paths.push_back(path);
    return paths;
}

// Every x86-64 machine the game is tested on has AVX2, so the comparisons
// below compare at least two kernels, not one with itself. AVX-512 only some
// have; the log says which were compared.
TEST(GravityKernel, ThisMachineRunsAVectorKernel) {
    std::string compared = "portable";
    for (const KernelPath path : vectorPaths()) compared += std::string(", ") + sim::kernelName(path);
    std::printf("gravity kernels compared here: %s\n", compared.c_str());
    RecordProperty("kernels", compared);
#if defined(__x86_64__)
    EXPECT_TRUE(sim::kernelAvailable(KernelPath::Avx2));
    EXPECT_NE(sim::bestKernelPath(), KernelPath::Portable);
#else
    EXPECT_EQ(sim::bestKernelPath(), KernelPath::Portable);
#endif
}

TEST(GravityKernel, EveryKernelGivesThePortableBits) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const Scene s(seed);
        const Sums portable = sum(s, KernelPath::Portable, 0, s.bx.size());
        for (const KernelPath path : vectorPaths())
            for (const bool withBits : {true, false}) {
                SCOPED_TRACE(testing::Message() << sim::kernelName(path) << (withBits ? "" : ", no slot bitmap"));
                expectSameBits(portable, sum(s, path, 0, s.bx.size(), withBits));
            }
        // The awkward bodies (coincident, nearly coincident, far) came out finite.
        for (std::size_t i = 0; i < s.bx.size(); ++i)
            ASSERT_TRUE(std::isfinite(portable.fx[i]) && std::isfinite(portable.fy[i]));
    }
}

TEST(GravityKernel, ABodysSumIsTheSameInAnyBatch) {
    const Scene s(4);
    const Sums whole = sum(s, KernelPath::Portable, 0, s.bx.size());
    // Alone, in every lane of a batch of sixteen, and in ragged batches that
    // mix the kernels (16 lanes, then 8, then one at a time).
    for (const KernelPath path : vectorPaths()) {
        SCOPED_TRACE(sim::kernelName(path));
        for (std::size_t i = 0; i < 48; ++i) expectSameBits(sum(s, path, i, 1), whole, i);
        for (std::size_t from = 0; from < 8; ++from)
            for (std::size_t count : {3u, 8u, 13u, 16u, 29u, 40u}) {
                SCOPED_TRACE(testing::Message() << "from " << from << ", " << count << " bodies");
                expectSameBits(sum(s, path, from, count), whole, from);
            }
    }
}

// Float sums of float inputs: within a few float roundings of the same sum
// taken in double.
TEST(GravityKernel, TheSumIsTheDoubleSumToFloatPrecision) {
    const Scene s(5, 250, 200);
    const Sums sums = sum(s, KernelPath::Portable, 0, s.bx.size());
    for (std::size_t i = 64; i < s.bx.size(); ++i) { // past the awkward ones
        double fx = 0, fy = 0, scale = 0;
        for (std::size_t j = 0; j < s.sx.size(); ++j) {
            const double dx = double{s.sx[j]} - s.bx[i];
            const double dy = double{s.sy[j]} - s.by[i];
            const double q = core::pullTerm(dx, dy, double{s.gm1[i]}, double{s.sm[j]}).q;
            fx += q * dx;
            fy += q * dy;
            scale += std::abs(q * dx) + std::abs(q * dy);
        }
        EXPECT_NEAR(sums.fx[i], fx, 1e-5 * scale) << "body " << i;
        EXPECT_NEAR(sums.fy[i], fy, 1e-5 * scale) << "body " << i;
    }
}

TEST(GravityKernel, OwnEntriesAndCoincidentSourcesAddNothing) {
    // One source at the body and one elsewhere: the sum is the other's pull.
    const float sx[] = {100, 400};
    const float sy[] = {200, 200};
    const float sm[] = {5, 3};
    const std::uint32_t sid[] = {7, 8};
    const std::uint64_t sidBits = (1u << 7) | (1u << 8);
    for (const std::uint32_t self : {7u, 99u}) { // its own entry, or a stranger at its place
        for (const KernelPath path : {KernelPath::Portable, KernelPath::Avx2, KernelPath::Avx512}) {
            constexpr std::size_t n = 16;
            std::vector<float> bx(n, 100), by(n, 200), gm1(n, 2), fx(n), fy(n);
            const std::vector<std::uint32_t> selfs(n, self);
            sim::sumPulls({sx, sy, sm, sid, 2, &sidBits, 1},
                          {bx.data(), by.data(), gm1.data(), selfs.data(), fx.data(), fy.data(), n}, path);
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_FLOAT_EQ(fx[i], 2.0f * 3 / (300.0f * 300.0f));
                EXPECT_EQ(fy[i], 0);
            }
        }
    }
}

// One source, one term: every kernel adds exactly the law's term (or
// nothing where the law says it pulls nothing), in every lane.
TEST(GravityKernel, OneSourcesPullIsTheLawsTermBitForBit) {
    struct Pair {
        float dx, dy, gm1, m2;
    };
    const Pair pairs[] = {{300, 0, 2, 3},         {-7.25f, 1e-3f, 0.06673f, 130388.37f},
                          {1e-20f, 0, 1, 1},      {0, 0, 1, 1},
                          {3e19f, 3e19f, 5, 5},   {1, 1, 3e38f, 3e38f},
                          {-0.5f, -123456, 20.4f, -9}};
    for (const Pair& p : pairs) {
        const core::PullTerm<float> term = core::pullTerm(p.dx, p.dy, p.gm1, p.m2);
        const float wantX = term.pulls ? 0.0f + term.q * p.dx : 0.0f;
        const float wantY = term.pulls ? 0.0f + term.q * p.dy : 0.0f;
        const float sx[] = {p.dx}, sy[] = {p.dy}, sm[] = {p.m2};
        const std::uint32_t sid[] = {1};
        const std::uint64_t sidBits = 0b10;
        constexpr std::size_t n = 16;
        std::vector<float> bx(n, 0), by(n, 0), gm1(n, p.gm1), fx(n), fy(n);
        const std::vector<std::uint32_t> selfs(n, 40);
        for (const KernelPath path : {KernelPath::Portable, KernelPath::Avx2, KernelPath::Avx512, KernelPath::Simd128}) {
            sim::sumPulls({sx, sy, sm, sid, 1, &sidBits, 1},
                          {bx.data(), by.data(), gm1.data(), selfs.data(), fx.data(), fy.data(), n}, path);
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(fx[i]), std::bit_cast<std::uint32_t>(wantX))
                    << sim::kernelName(path) << " dx " << p.dx << " dy " << p.dy;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(fy[i]), std::bit_cast<std::uint32_t>(wantY))
                    << sim::kernelName(path) << " dx " << p.dx << " dy " << p.dy;
            }
        }
    }
}

// Each term fits a float but their sum does not: infinite in every kernel,
// as the terms are added one at a time.
TEST(GravityKernel, ASumTooLargeForAFloatIsInfinite) {
    const float sx[] = {1, 1, 1};
    const float sy[] = {0, 0, 0};
    const float sm[] = {1, 1, -1};
    const std::uint32_t sid[] = {1, 2, 3};
    const std::uint64_t sidBits = 0b1110;
    constexpr std::size_t n = 16;
    std::vector<float> bx(n, 0), by(n, 0), gm1(n, 3e38f), fx(n), fy(n);
    const std::vector<std::uint32_t> selfs(n, 40);
    for (const KernelPath path : {KernelPath::Portable, KernelPath::Avx2, KernelPath::Avx512}) {
        sim::sumPulls({sx, sy, sm, sid, 3, &sidBits, 1},
                      {bx.data(), by.data(), gm1.data(), selfs.data(), fx.data(), fy.data(), n}, path);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(fx[i], std::numeric_limits<float>::infinity()) << sim::kernelName(path); // -3e38 comes too late
            EXPECT_EQ(fy[i], 0);
        }
    }
}

} // namespace
