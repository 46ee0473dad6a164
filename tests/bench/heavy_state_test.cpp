// The benchmark's states are the states they name: built through the settings
// file and the menu as a player reaches them, with the counts the benchmark
// checks; and the heavy state plays out the same, bit for bit, with one
// gravity thread or many and with either kernel.

#include "bench/bench_game.h"
#include "bench/heavy_state.h"
#include "core/dump.h"
#include "sim/gravity_sources.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

namespace {

struct Heavy {
    test::TempDir data;
    bench::BenchGame b{data.path()};
    bool built = bench::buildHeavyState(b.game, {});
};

TEST(HeavyState, IsTheSandboxInAMassiveWorldOnCrazyWithEveryStar) {
    Heavy heavy;
    ASSERT_TRUE(heavy.built);
    const core::GameGlobals& g = heavy.b.game.globals();
    EXPECT_EQ(heavy.b.game.scene(), core::SceneId::Areana04);
    EXPECT_EQ(heavy.b.game.world().width, 61440);
    EXPECT_EQ(g.massive_world, 1);
    EXPECT_EQ(g.max_asteroids, 8000);
    EXPECT_EQ(g.num_asteroids, 30);
    const bench::StateCounts counts = bench::countState(heavy.b.game);
    EXPECT_EQ(counts.stars, 50u);
    EXPECT_GT(counts.asteroids, 7800u);
    EXPECT_LE(counts.asteroids, 8000u);
    EXPECT_GE(counts.bodies, 195u);
    EXPECT_EQ(counts.physicsBodies, counts.stars + counts.asteroids + counts.bodies);
    EXPECT_TRUE(bench::mismatches(counts, bench::heavyStateExpectation({})).empty());
}

TEST(HeavyState, BurstWaveBurstsHalfTheStarsIntoThousandsOfTouchingAsteroids) {
    Heavy heavy;
    ASSERT_TRUE(heavy.built);
    const std::size_t before = bench::countState(heavy.b.game).asteroids;
    EXPECT_EQ(bench::primeBurstWave(heavy.b.game), 25u);
    heavy.b.game.runFrame();
    bench::StateCounts counts = bench::countState(heavy.b.game);
    EXPECT_EQ(counts.stars, 25u);
    EXPECT_GE(counts.asteroids, before + 2500 - 100); // a few may have gone their own way meanwhile
    heavy.b.game.runFrame();
    counts.touchingPairs = bench::countState(heavy.b.game).touchingPairs;
    EXPECT_GT(counts.touchingPairs, 2500u);
    EXPECT_TRUE(bench::mismatches(counts, bench::burstWaveExpectation({})).empty());
}

TEST(HeavyState, AMismatchIsNamed) {
    bench::StateCounts counts{.stars = 1, .asteroids = 183, .bodies = 3, .physicsBodies = 187, .touchingPairs = 0};
    const auto wrong = bench::mismatches(counts, bench::heavyStateExpectation({}));
    ASSERT_EQ(wrong.size(), 3u);
    EXPECT_NE(wrong[0].find("stars: 1"), std::string::npos);
    EXPECT_NE(wrong[1].find("asteroids: 183"), std::string::npos);
    EXPECT_NE(wrong[2].find("bodies: 3"), std::string::npos);
}

// Twenty frames of the heavy state under a gravity set-up: the dump.
std::string playHeavy(unsigned threads, sim::KernelPath path) {
    Heavy heavy;
    EXPECT_TRUE(heavy.built);
    sim::setGravityOptions(heavy.b.game.world(), {.threads = threads, .path = path});
    for (int i = 0; i < 20; ++i) heavy.b.game.runFrame();
    return core::dumpState(heavy.b.game).dump();
}

TEST(HeavyState, PlaysTheSameWithAnyThreadsAndAnyKernel) {
    const std::string reference = playHeavy(1, sim::KernelPath::Portable);
    EXPECT_TRUE(playHeavy(8, sim::KernelPath::Avx512) == reference);
    EXPECT_TRUE(playHeavy(8, sim::KernelPath::Avx2) == reference);
    EXPECT_TRUE(playHeavy(3, sim::KernelPath::Portable) == reference);
}

} // namespace
