// Whole frames in the sandbox's heaviest states, timed phase by phase, next to
// the same bodies stepped by Box2D alone in the same run: by the Box2D build
// the game links, and by the packaged libbox2d (whirligo_bench_stock, stepped
// frame by frame between the others).
//
//   whirligo_bench [FRAMES]     (default 300 measured frames)
//
// Builds each state the way a player reaches it (bench/heavy_state.h), prints
// the counts it built and exits with 1 when they are not the state it names.
// Runs: the heavy orbiting state with the gravity sums on every thread of the
// pool, the same state with one thread, and a burst wave (every second star
// bursting at once). In the first two, every frame of the game is followed by
// one of each bare world, so that a ratio's figures share the same load.

#include "bench/bare_world.h"
#include "bench/bench_game.h"
#include "bench/body_set_of_world.h"
#include "bench/heavy_state.h"
#include "bench/series.h"
#include "bench/stock_step.h"
#include "scenes/scene_table.h"
#include "sim/gravity_sources.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::Series;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A data folder of the benchmark's own, emptied for every state.
struct ScratchDir {
    ScratchDir() : path(std::filesystem::temp_directory_path() / ("whirligo-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path fresh(const std::string& name) const {
        const std::filesystem::path dir = path / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::filesystem::path path;
};

const platform::PhysicsWorldDef& sandboxPhysics() { return *scenes::sceneInfo(core::SceneId::Areana04).physics; }

// The phases of the game frames of one run.
struct FrameSeries {
    Series gravity{"gravity and score zones (late update)"};
    Series advance{"physics advance"};
    Series sync{"position sync"};
    Series contacts{"contact dispatch"};
    Series early{"early update, alarms, keys, update"};
    Series drawing{"drawing (null renderer)"};
    Series sweep{"sprites and sweep"};
    Series frame{"game frame"};
    Series frameWithoutDrawing{"game frame without drawing"};

    void record(double total, const core::FrameProfile& p) {
        gravity.samples.push_back(p.lateUpdate);
        advance.samples.push_back(p.physicsAdvance);
        sync.samples.push_back(p.positionSync);
        contacts.samples.push_back(p.contacts);
        early.samples.push_back(p.earlyUpdate + p.alarms + p.keys + p.update);
        drawing.samples.push_back(p.drawing);
        sweep.samples.push_back(p.sprites);
        frame.samples.push_back(total);
        frameWithoutDrawing.samples.push_back(total - p.drawing);
    }
    std::vector<const Series*> all() const {
        return {&gravity, &advance, &sync, &contacts, &early, &drawing, &sweep, &frame, &frameWithoutDrawing};
    }
};

double runFrame(core::Game& game, FrameSeries& out) {
    const auto start = Clock::now();
    game.runFrame();
    const double total = secondsSince(start);
    out.record(total, game.world().profile());
    return total;
}

void printCounts(const char* when, const bench::StateCounts& c) {
    std::printf("  %-28s %zu stars, %zu asteroids, %zu bodies, %zu physics bodies, %zu touching pairs\n", when, c.stars,
                c.asteroids, c.bodies, c.physicsBodies, c.touchingPairs);
}

// Prints what is wrong; true when the counts are the named state.
bool checkState(const bench::StateCounts& counts, const bench::StateExpectation& expected) {
    const std::vector<std::string> wrong = bench::mismatches(counts, expected);
    for (const std::string& line : wrong) std::printf("  NOT THE %s: %s\n", expected.name, line.c_str());
    return wrong.empty();
}

void printSeries(const std::vector<const Series*>& rows) {
    std::printf("  %-44s %9s %9s\n", "milliseconds per frame", "median", "mean");
    for (const Series* s : rows) std::printf("  %-44s %9.3f %9.3f\n", s->name, s->medianMs(), s->meanMs());
}

void printRatio(const char* what, double value, double goal) {
    if (goal > 0)
        std::printf("  %-52s %7.3f   goal <= %.2f  %s\n", what, value, goal, value <= goal ? "met" : "MISSED");
    else
        std::printf("  %-52s %7.3f\n", what, value);
}

// What the packaged Box2D's steps came to, once its program has ended.
struct Stock {
    std::size_t bodies;
    double medianMs, meanMs, profiledStepMs;
};

std::optional<Stock> stockOf(bench::StockStepper& stepper) {
    if (!stepper.finish() || stepper.steps().samples.empty()) return std::nullopt;
    return Stock{stepper.bodies(), stepper.steps().medianMs(), stepper.steps().meanMs(), stepper.profiledStepMs()};
}

struct Built {
    std::unique_ptr<bench::BenchGame> b;
    bool ok = false;
};

Built buildHeavy(const ScratchDir& scratch, const char* name, const bench::HeavyStateSize& size, unsigned threads) {
    Built built;
    built.b = std::make_unique<bench::BenchGame>(scratch.fresh(name));
    if (!bench::buildHeavyState(built.b->game, size)) return built;
    sim::GravityOptions options = sim::gravityOptions(built.b->game.world());
    options.threads = threads;
    sim::setGravityOptions(built.b->game.world(), options);
    built.ok = true;
    return built;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    constexpr int kWaveFrames = 10;
    const bench::HeavyStateSize size;
    const platform::PhysicsWorldDef& def = sandboxPhysics();
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned threads = sim::defaultGravityThreads();
    ScratchDir scratch;
    bool statesOk = true;

    std::printf("whirligo_bench: the sandbox (scene 4, entered from the menu) in a MASSIVE world on CRAZY, chosen in\n"
                "its settings file; physics %d updates a frame at %d Hz, %d iterations; %d frames measured\n",
                def.updatesPerSecond / def.framesPerSecond, def.updatesPerSecond, def.iterations, frames);
    std::printf("cores here: %u; gravity threads: %u (the pool), and 1; gravity kernel: %s\n\n", cores, threads,
                sim::kernelName(sim::bestKernelPath()));

    // ---- the heavy orbiting state, every thread ----
    Built heavy = buildHeavy(scratch, "heavy", size, threads);
    if (!heavy.ok) return 1;
    core::Game& game = heavy.b->game;
    std::printf("heavy orbiting state\n");
    const bench::StateCounts built = bench::countState(game);
    printCounts("built:", built);
    statesOk = checkState(built, bench::heavyStateExpectation(size)) && statesOk;

    const bench::BodySet bodies = bench::bodySetOf(game.world(), def);
    bench::BareWorld bare(bodies);
    bench::StockStepper stockStepper(bodies, scratch.path);
    FrameSeries all;
    Series bareStep{"bare step, game's Box2D, same bodies"};
    game.world().setProfiling(true);
    // Frame by frame: the game, its Box2D alone, the packaged Box2D alone.
    for (int i = 0; i < frames; ++i) {
        runFrame(game, all);
        bare.applyStarPull();
        bareStep.samples.push_back(bare.step());
        stockStepper.step();
    }
    printCounts("at the end:", bench::countState(game));
    heavy.b.reset();
    const std::optional<Stock> stock = stockOf(stockStepper);

    // ---- the same state, one thread, in the same turn with fresh bare worlds ----
    Built single = buildHeavy(scratch, "single", size, 1);
    if (!single.ok) return 1;
    FrameSeries one;
    bench::BareWorld bareOne(bodies);
    bench::StockStepper stockOne(bodies, scratch.path);
    Series bareStepOne{"bare step, game's Box2D, same bodies"};
    single.b->game.world().setProfiling(true);
    for (int i = 0; i < frames; ++i) {
        runFrame(single.b->game, one);
        bareOne.applyStarPull();
        bareStepOne.samples.push_back(bareOne.step());
        stockOne.step();
    }
    single.b.reset();
    stockOne.finish();

    printSeries(all.all());
    std::printf("  %-44s %9.3f %9.3f\n", bareStep.name, bareStep.medianMs(), bareStep.meanMs());
    if (stock)
        std::printf("  %-44s %9.3f %9.3f   (%zu bodies; its own profile: %.3f ms an update)\n",
                    "bare step, packaged Box2D, same bodies", stock->medianMs, stock->meanMs, stock->bodies,
                    stock->profiledStepMs);
    else
        std::printf("  bare step, packaged Box2D: not measured: %s\n", stockStepper.error().c_str());
    std::printf("  with 1 gravity thread:\n");
    printSeries({&one.gravity, &one.frame, &one.frameWithoutDrawing, &bareStepOne});

    const double game1 = bareStep.medianMs();
    std::printf("\n  ratios (medians)\n");
    if (stock)
        printRatio("game frame without drawing / stock bare step", all.frameWithoutDrawing.medianMs() / stock->medianMs,
                   0.70);
    printRatio("game frame without drawing / game's bare step", all.frameWithoutDrawing.medianMs() / game1, 1.15);
    printRatio("game frame without drawing, 1 thread (ms)", one.frameWithoutDrawing.medianMs(), 11);
    printRatio("gravity and score zones / game's bare step, all threads", all.gravity.medianMs() / game1, 0.05);
    printRatio("gravity and score zones / game's bare step, 1 thread", one.gravity.medianMs() / bareStepOne.medianMs(),
               0.20);
    printRatio("physics advance / game's bare step", all.advance.medianMs() / game1, 0);
    if (stock) printRatio("game's bare step / stock bare step", game1 / stock->medianMs, 0);

    // ---- the burst wave ----
    std::printf("\nburst wave\n");
    Built wave = buildHeavy(scratch, "burst", size, threads);
    if (!wave.ok) return 1;
    core::Game& waveGame = wave.b->game;
    waveGame.world().setProfiling(true);
    const std::size_t bursting = bench::primeBurstWave(waveGame);
    FrameSeries burstFrame;
    runFrame(waveGame, burstFrame); // the stars burst in its late update
    const bench::BodySet waveBodies = bench::bodySetOf(waveGame.world(), def);
    bench::StateCounts afterBurst = bench::countState(waveGame);
    FrameSeries waveFrames;
    runFrame(waveGame, waveFrames); // the fresh asteroids meet in its advance
    afterBurst.touchingPairs = bench::countState(waveGame).touchingPairs;
    std::printf("  %zu stars burst at once\n", bursting);
    printCounts("after the burst:", afterBurst);
    statesOk = checkState(afterBurst, bench::burstWaveExpectation(size)) && statesOk;
    for (int i = 1; i < kWaveFrames; ++i) runFrame(waveGame, waveFrames);
    wave.b.reset();
    bench::BareWorld waveBare(waveBodies);
    bench::StockStepper waveStepper(waveBodies, scratch.path);
    Series waveBareStep{"bare step, game's Box2D, same bodies"};
    for (int i = 0; i < kWaveFrames; ++i) {
        waveBare.applyStarPull();
        waveBareStep.samples.push_back(waveBare.step());
        waveStepper.step();
    }
    const std::optional<Stock> waveStock = stockOf(waveStepper);

    std::printf("  the burst frame: %.3f ms (late update %.3f ms)\n", burstFrame.frame.medianMs(),
                burstFrame.gravity.medianMs());
    std::printf("  the %d frames after it (the first: %.3f ms):\n", kWaveFrames,
                1000 * waveFrames.frame.samples.front());
    printSeries(waveFrames.all());
    std::printf("  %-44s %9.3f %9.3f\n", waveBareStep.name, waveBareStep.medianMs(), waveBareStep.meanMs());
    if (waveStock)
        std::printf("  %-44s %9.3f %9.3f\n", "bare step, packaged Box2D, same bodies", waveStock->medianMs,
                    waveStock->meanMs);
    std::printf("\n  ratios (means over the wave)\n");
    if (waveStock)
        printRatio("game frame without drawing / stock bare step",
                   waveFrames.frameWithoutDrawing.meanMs() / waveStock->meanMs, 0);
    printRatio("game frame without drawing / game's bare step",
               waveFrames.frameWithoutDrawing.meanMs() / waveBareStep.meanMs(), 0);
    printRatio("gravity and score zones / game's bare step", waveFrames.gravity.meanMs() / waveBareStep.meanMs(), 0);

    if (!statesOk) {
        std::printf("\nwhirligo_bench: a state is not the one it names\n");
        return 1;
    }
    return 0;
}
