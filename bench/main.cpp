// Whole frames in the heaviest state the game reaches, timed phase by phase,
// next to the same bodies stepped by Box2D alone in the same run.
//
//   whirligo_bench [FRAMES]     (default 300 measured frames after 30 warm-up)

#include "bench/bare_world.h"
#include "bench/bench_game.h"
#include "bench/heavy_state.h"
#include "scenes/scene_table.h"
#include "sim/bodies.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Milliseconds per frame of one measured part.
struct Series {
    const char* name;
    std::vector<double> samples;
    double median() const {
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : 1000 * s[s.size() / 2];
    }
    double mean() const {
        return samples.empty() ? 0 : 1000 * std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    }
};

// A data folder of the benchmark's own (the game reads its high scores there).
struct ScratchDir {
    ScratchDir() : path(std::filesystem::temp_directory_path() / ("whirligo-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    constexpr int kWarmUp = 30;

    ScratchDir data;
    bench::BenchGame b(data.path);
    const auto buildStart = Clock::now();
    bench::buildHeavyState(b.game, {});
    core::World& world = b.game.world();
    for (int i = 0; i < kWarmUp; ++i) b.game.runFrame();
    const double buildSeconds = secondsSince(buildStart);

    const platform::PhysicsWorldDef& def = *scenes::sceneInfo(core::SceneId::Areana04).physics;
    bench::BareWorld bare(world, def);

    std::printf("whirligo_bench: sandbox, MASSIVE world on CRAZY; physics %d updates a frame at %d Hz, %d iterations\n",
                def.updatesPerSecond / def.framesPerSecond, def.updatesPerSecond, def.iterations);
    std::printf("state after %d warm-up frames (%.1f s to build): %zu stars, %zu asteroids, %zu registered bodies, "
                "%zu physics bodies (bare Box2D: %zu)\n",
                kWarmUp, buildSeconds, b.game.globals().planetList.size(), world.count<sim::Asteroid_CO>(),
                world.count<sim::HasGravity_PO>() - world.count<sim::Asteroid_CO>(), world.physics()->bodyCount(),
                bare.bodyCount());

    Series gravity{"gravity and score zones (late update)"};
    Series advance{"physics advance"};
    Series contacts{"contact dispatch"};
    Series rest{"the rest (other phases, sync, drawing)"};
    Series frame{"game frame"};
    // The rest, part by part.
    Series early{"  early update"};
    Series alarms{"  alarms and keys"};
    Series update{"  update"};
    Series sync{"  position sync"};
    Series drawing{"  drawing"};
    Series sweep{"  sprites and sweep"};
    Series bareStep{"bare Box2D, same bodies"};

    world.setProfiling(true);
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        b.game.runFrame();
        const double total = secondsSince(start);
        const core::FrameProfile& p = b.game.world().profile();
        gravity.samples.push_back(p.lateUpdate);
        advance.samples.push_back(p.physicsAdvance);
        contacts.samples.push_back(p.contacts);
        rest.samples.push_back(total - p.lateUpdate - p.physicsAdvance - p.contacts);
        frame.samples.push_back(total);
        early.samples.push_back(p.earlyUpdate);
        alarms.samples.push_back(p.alarms + p.keys);
        update.samples.push_back(p.update);
        sync.samples.push_back(p.positionSync);
        drawing.samples.push_back(p.drawing);
        sweep.samples.push_back(p.sprites);
        bare.applyStarPull();
        bareStep.samples.push_back(bare.step());
    }

    std::printf("\n%d frames, milliseconds per frame:\n", frames);
    std::printf("  %-42s %9s %9s\n", "", "median", "mean");
    for (const Series* s : {&gravity, &advance, &contacts, &rest, &early, &alarms, &update, &sync, &drawing, &sweep,
                            &frame, &bareStep})
        std::printf("  %-42s %9.3f %9.3f\n", s->name, s->median(), s->mean());
    const double reference = bareStep.median();
    std::printf("\nratios to the bare step (medians):\n");
    std::printf("  game frame / bare step      %6.3f   (goal 1.15)\n", frame.median() / reference);
    std::printf("  gravity / bare step         %6.3f   (goal 0.15)\n", gravity.median() / reference);
    std::printf("  physics advance / bare step %6.3f\n", advance.median() / reference);
    std::printf("\nstate at the end: %zu stars, %zu asteroids, %zu physics bodies\n",
                b.game.globals().planetList.size(), world.count<sim::Asteroid_CO>(), world.physics()->bodyCount());
    return 0;
}
