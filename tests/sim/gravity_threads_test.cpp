// The gravity sums are the same bits with one thread or many and with either
// kernel, so a game plays out the same whatever machine runs it: a long game
// with launches, played under several combinations, leaves the same dump.

#include "core/dump.h"
#include "scenes/scene_table.h"
#include "sim/gravity_sources.h"
#include "sim/has_gravity.h"
#include "tests/sim/pointer_drag.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

using sim::KernelPath;

struct Config {
    unsigned threads;
    KernelPath path;
};

struct Played {
    std::string dump;
    std::size_t mostBodies = 0; // orbiting bodies at the busiest frame
    std::uint64_t sums = 0;     // a hash of the bits of every sum of every frame
};

// Hashes the gravity sums of the late update that has just run: the force
// reaches the physics engine in single precision, so a game's dump alone
// would hardly ever show a difference in the last bits of a sum.
struct SumProbe : public core::KindOf<SumProbe, core::Instance, "SumProbe"> {
    std::uint64_t* hash = nullptr;
    std::size_t* summed = nullptr;
    void onDraw() override {
        const sim::GravitySources& sources = world().scratch<sim::GravitySources>();
        world().forEach<sim::HasGravity_PO>([&](sim::HasGravity_PO& body) {
            const auto sum = sources.summedAhead(body);
            if (!sum) return;
            ++*summed;
            for (const double v : {sum->x, sum->y})
                *hash = (*hash ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001b3ULL;
        });
    }
};

// Scene 1 on CRAZY (its asteroid field tops itself up to 150) for about
// `frames` frames, with a launch drag every 120 frames. The pool takes every
// batch (no lower limit), so several threads share even small ones.
Played play(Config config, int frames) {
    test::HeadlessGame h(11);
    std::ofstream(h.dataDir / "GameSettings.ini") << "[config]\neasy=0\nhard=0\nVhard=1\n";
    h.game.setSceneEnteredHook([config](core::Game& game, core::SceneId scene) {
        if (scenes::sceneInfo(scene).physics)
            sim::setGravityOptions(game.world(), {.threads = config.threads, .path = config.path, .spread = sim::Spread::Always});
    });
    h.startIn(core::SceneId::Areana01);
    Played out;
    std::size_t summed = 0;
    auto& probe = h.world().create<SumProbe>(0, 0);
    probe.hash = &out.sums;
    probe.summed = &summed;
    for (int f = 0; f < frames; f += 120) {
        const double x = 300 + (f * 7) % 700;
        test::drag(h, {x, 200}, {x + 60, 260}, 10, {x + 62, 262});
        for (int rest = 0; rest < 109; ++rest) {
            h.run(1);
            out.mostBodies = std::max(out.mostBodies, h.world().count<sim::HasGravity_PO>());
        }
    }
    EXPECT_GT(summed, 100000u); // the probe saw the sums
    out.dump = core::dumpState(h.game).dump();
    return out;
}

TEST(GravityThreads, ALongGameIsTheSameWithAnyThreadsAndAnyKernel) {
    constexpr int kFrames = 3000;
    const Played reference = play({1, KernelPath::Portable}, kFrames);
    // Enough bodies for the sums to be shared out in several pieces.
    ASSERT_GT(reference.mostBodies, 150u);
    for (const Config config : {Config{1, KernelPath::Avx2}, Config{1, KernelPath::Avx512},
                                Config{4, KernelPath::Portable}, Config{4, KernelPath::Avx2},
                                Config{7, KernelPath::Avx512}}) {
        SCOPED_TRACE(testing::Message() << config.threads << " threads, " << sim::kernelName(config.path));
        const Played played = play(config, kFrames);
        EXPECT_EQ(played.sums, reference.sums);
        EXPECT_TRUE(played.dump == reference.dump);
    }
}

} // namespace
