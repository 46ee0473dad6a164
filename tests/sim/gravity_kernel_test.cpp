// The gravity kernels: the AVX2 one and the portable one give the same bits on
// the same inputs, and a body's sum does not depend on the batch it is taken
// in (which lane, which neighbours, how many bodies).

#include "sim/gravity_kernel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using sim::KernelPath;

// Sources and bodies over a wide range of scales, with the awkward cases
// mixed in: bodies that are sources themselves (once or twice), coincident
// centres, massless and negative-mass sources, sources far away and very near.
struct Scene {
    std::vector<double> sx, sy, sm;
    std::vector<std::uint64_t> sid;
    std::vector<double> bx, by, gm1;
    std::vector<std::uint64_t> self;

    explicit Scene(std::uint64_t seed, std::size_t sources = 257, std::size_t bodies = 1003) {
        std::mt19937_64 r(seed);
        std::uniform_real_distribution<double> place(-70000, 70000), unit(0, 1);
        for (std::size_t j = 0; j < sources; ++j) {
            sx.push_back(place(r));
            sy.push_back(place(r));
            sm.push_back(std::pow(10.0, 8 * unit(r) - 1));
            sid.push_back(1000 + j);
        }
        sm[3] = 0;
        sm[5] = -250;
        sx[7] = 1e12; // very far
        sid[11] = sid[10]; // one handle listed twice
        for (std::size_t i = 0; i < bodies; ++i) {
            bx.push_back(place(r));
            by.push_back(place(r));
            gm1.push_back(std::pow(10.0, 6 * unit(r) - 2));
            self.push_back(5000 + i);
        }
        // Bodies that are sources: their own entries must drop out.
        for (std::size_t i = 0; i < 40; ++i) {
            const std::size_t j = (i * 37) % sources;
            bx[i] = sx[j];
            by[i] = sy[j];
            self[i] = sid[j];
        }
        self[41] = sid[10]; // listed twice
        bx[42] = sx[20]; // coincident with a source that is not itself
        by[42] = sy[20];
        bx[43] = sx[21] + 1e-150; // nearly so: the pull is not finite
        by[43] = sy[21];
        bx[44] = sx[22] + 1e-3; // very near
        by[44] = sy[22];
    }
    sim::SourceArrays sources() const { return {sx.data(), sy.data(), sm.data(), sid.data(), sx.size()}; }
};

struct Sums {
    std::vector<double> fx, fy;
};

Sums sum(const Scene& s, KernelPath path, std::size_t from, std::size_t count) {
    Sums out{std::vector<double>(count), std::vector<double>(count)};
    sim::sumPulls(s.sources(),
                  {s.bx.data() + from, s.by.data() + from, s.gm1.data() + from, s.self.data() + from, out.fx.data(),
                   out.fy.data(), count},
                  path);
    return out;
}

void expectSameBits(const Sums& a, const Sums& b, std::size_t offset = 0) {
    for (std::size_t i = 0; i < a.fx.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.fx[i]), std::bit_cast<std::uint64_t>(b.fx[offset + i]))
            << "body " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.fy[i]), std::bit_cast<std::uint64_t>(b.fy[offset + i]))
            << "body " << i;
    }
}

TEST(GravityKernel, ThisMachineRunsTheAvx2Kernel) {
#if defined(__x86_64__)
    EXPECT_TRUE(sim::avx2Available());
    EXPECT_EQ(sim::bestKernelPath(), KernelPath::Avx2);
#else
    EXPECT_EQ(sim::bestKernelPath(), KernelPath::Portable);
#endif
}

TEST(GravityKernel, Avx2AndPortableGiveTheSameBits) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const Scene s(seed);
        const Sums portable = sum(s, KernelPath::Portable, 0, s.bx.size());
        const Sums avx2 = sum(s, KernelPath::Avx2, 0, s.bx.size());
        expectSameBits(portable, avx2);
        // The awkward bodies (coincident, nearly coincident, far) came out finite.
        for (std::size_t i = 0; i < s.bx.size(); ++i)
            ASSERT_TRUE(std::isfinite(portable.fx[i]) && std::isfinite(portable.fy[i]));
    }
}

TEST(GravityKernel, ABodysSumIsTheSameInAnyBatch) {
    const Scene s(4);
    const Sums whole = sum(s, KernelPath::Avx2, 0, s.bx.size());
    // Alone, in every lane of a batch of four, and in ragged batches.
    for (std::size_t i = 0; i < 48; ++i) expectSameBits(sum(s, KernelPath::Avx2, i, 1), whole, i);
    for (std::size_t from = 0; from < 8; ++from)
        for (std::size_t count : {3u, 4u, 5u, 13u}) {
            SCOPED_TRACE(testing::Message() << "from " << from << ", " << count << " bodies");
            expectSameBits(sum(s, KernelPath::Avx2, from, count), whole, from);
            expectSameBits(sum(s, KernelPath::Portable, from, count), whole, from);
        }
}

TEST(GravityKernel, OwnEntriesAndCoincidentSourcesAddNothing) {
    // One source at the body and one elsewhere: the sum is the other's pull.
    const double sx[] = {100, 400};
    const double sy[] = {200, 200};
    const double sm[] = {5, 3};
    const std::uint64_t sid[] = {7, 8};
    for (const std::uint64_t self :
         {std::uint64_t{7}, std::uint64_t{99}}) { // its own entry, or a stranger at its place
        for (const KernelPath path : {KernelPath::Portable, KernelPath::Avx2}) {
            const double bx[] = {100, 100, 100, 100}, by[] = {200, 200, 200, 200}, gm1[] = {2, 2, 2, 2};
            const std::uint64_t selfs[] = {self, self, self, self};
            double fx[4], fy[4];
            sim::sumPulls({sx, sy, sm, sid, 2}, {bx, by, gm1, selfs, fx, fy, 4}, path);
            for (int i = 0; i < 4; ++i) {
                EXPECT_DOUBLE_EQ(fx[i], 2.0 * 3 / (300.0 * 300.0));
                EXPECT_EQ(fy[i], 0);
            }
        }
    }
}

} // namespace
