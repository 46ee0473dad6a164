// Whole frames in the sandbox's heaviest states, as a player feels them: the
// tail of the frame times, the CPU that a paced game keeps busy, and the
// frames after stars burst; next to the same bodies stepped by the packaged
// libbox2d alone (whirligo_bench_stock, stepped frame by frame between the
// game's frames).
//
//   whirligo_bench [--json] [--frames N] [--gravity-threads T] [--spread-always]
//                  [--kernel portable|avx2|avx512]
//
// N (default 3000) is the frames of each frame-time distribution. T is the
// most threads of the gravity pool in the default game (default: the cores
// this process may run on, at most 8); with --spread-always its batches go
// to the pool whether or not the pool's policy finds that it pays. --kernel
// sums gravity with that kernel in every game (default: the best this
// machine runs). With
// --json the figures are printed as one JSON object (milliseconds unless the
// key names another unit), else as Markdown tables. Builds each state the
// way a player reaches it (bench/heavy_state.h), and exits with 1 when one is
// not the state it names.
//
// Runs, each on two copies of the heavy state built afresh for it (the
// gravity pool's default threads, and one thread), taken in turn so that both
// share the machine's load:
//  1. beside the bare worlds: each frame of both games is followed by one of
//     the game's Box2D and one of the packaged Box2D alone, same bodies;
//  2. unpaced: N frames of each, one after the other;
//  3. paced at 30 frames a second: blocks of 150 frames of each in turn, N
//     frames of each, with the process's CPU seconds over each block;
//  (2 and 3 in stretches of 600 frames, each from a state built afresh);
//  4. bursts: fresh heavy states in which 1, 5 and 25 stars burst at once,
//     and the 30 frames after.

#include "bench/bare_world.h"
#include "bench/bench_game.h"
#include "bench/body_set_of_world.h"
#include "bench/divider_floor.h"
#include "bench/heavy_state.h"
#include "bench/process_cpu.h"
#include "bench/series.h"
#include "bench/stock_step.h"
#include "scenes/scene_table.h"
#include "sim/gravity_sources.h"
#include "sim/has_gravity.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

using bench::Series;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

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

// Frames of one game: the whole frame, the frame without drawing, and its
// late update (the gravity steps and score zones).
struct Frames {
    Series frame{"frame"};
    Series noDraw{"frame without drawing"};
    Series lateUpdate{"late update"};

    double run(core::Game& game) {
        const auto start = Clock::now();
        game.runFrame();
        const double total = secondsSince(start);
        const core::FrameProfile& p = game.world().profile();
        frame.samples.push_back(total);
        noDraw.samples.push_back(total - p.drawing);
        lateUpdate.samples.push_back(p.lateUpdate);
        return total;
    }
};

json distribution(const Series& s) {
    return {{"p50", s.medianMs()}, {"p99", s.quantileMs(0.99)}, {"max", s.maxMs()}, {"frames", s.samples.size()}};
}

std::unique_ptr<bench::BenchGame> buildHeavy(const ScratchDir& scratch, const char* name, unsigned threads,
                                             sim::KernelPath kernel, bool spreadAlways = false) {
    auto b = std::make_unique<bench::BenchGame>(scratch.fresh(name));
    if (!bench::buildHeavyState(b->game, bench::HeavyStateSize{})) return nullptr;
    sim::GravityOptions options = sim::gravityOptions(b->game.world());
    options.threads = threads;
    options.path = kernel;
    if (spreadAlways) options.spread = sim::Spread::Always;
    sim::setGravityOptions(b->game.world(), options);
    b->game.world().setProfiling(true);
    return b;
}

json countsJson(const bench::StateCounts& c) {
    return {{"stars", c.stars},
            {"asteroids", c.asteroids},
            {"bodies", c.bodies},
            {"physics_bodies", c.physicsBodies},
            {"touching_pairs", c.touchingPairs}};
}

bool checkState(const bench::StateCounts& counts, const bench::StateExpectation& expected) {
    const std::vector<std::string> wrong = bench::mismatches(counts, expected);
    for (const std::string& line : wrong) std::fprintf(stderr, "NOT THE %s: %s\n", expected.name, line.c_str());
    return wrong.empty();
}

// Gravity sources now: the live entries of the six source lists.
std::size_t sourceCount(core::Game& game) {
    const core::GameGlobals& g = game.globals();
    std::size_t n = 0;
    for (const core::IdList* list : {&g.planetList, &g.obj1List, &g.obj2List, &g.obj3List, &g.obj4List, &g.obj5List})
        for (const core::InstanceId id : *list) n += game.world().exists(id) ? 1 : 0;
    return n;
}

unsigned allowedCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Paced blocks: `frames` frames of each game at 30 a second, in blocks taken
// in turn, with the CPU seconds per second of wall-clock time of each game's
// blocks.
struct Paced {
    Frames frames;
    double cpu = 0, wall = 0;
    double cpuPerSecond() const { return wall > 0 ? cpu / wall : 0; }
};

void pacedBlock(core::Game& game, Paced& out, int frames) {
    constexpr auto kFrame = std::chrono::microseconds(1000000 / 30);
    const double cpu0 = bench::processCpuSeconds();
    const auto wall0 = Clock::now();
    auto due = wall0;
    for (int i = 0; i < frames; ++i) {
        out.frames.run(game);
        due += kFrame;
        if (Clock::now() > due) due = Clock::now(); // a late frame: the next starts now
        std::this_thread::sleep_until(due);
    }
    out.cpu += bench::processCpuSeconds() - cpu0;
    out.wall += secondsSince(wall0);
}

struct Burst {
    std::size_t stars = 0;
    double burstFrameMs = 0;
    Frames after; // the 30 frames after the burst frame
    bench::StateCounts counts;
    // The same bodies alone, from the end of the burst frame: the first step
    // (Box2D meeting the fresh contacts, as the game's first frame after
    // does) and the mean over those frames.
    double bareFirstMs = 0, bareMeanMs = 0, stockFirstMs = 0, stockMeanMs = 0;
};

std::optional<Burst> measureBurst(const ScratchDir& scratch, std::size_t stars, sim::KernelPath kernel, bool withBare,
                                  bool& statesOk) {
    constexpr int kAfter = 30;
    auto b = buildHeavy(scratch, "burst", sim::defaultGravityThreads(), kernel);
    if (!b) return std::nullopt;
    core::Game& game = b->game;
    Burst burst;
    burst.stars = bench::primeBurstWave(game, stars);
    Frames burstFrame;
    burstFrame.run(game); // the stars burst in its late update
    burst.burstFrameMs = burstFrame.frame.maxMs();
    burst.counts = bench::countState(game);
    std::optional<bench::BodySet> bodies;
    if (withBare) bodies = bench::bodySetOf(game.world(), sandboxPhysics());
    for (int i = 0; i < kAfter; ++i) {
        burst.after.run(game);
        if (i == 0) burst.counts.touchingPairs = bench::countState(game).touchingPairs;
    }
    if (burst.stars == 25) // every second star: the named burst wave
        statesOk = checkState(burst.counts, bench::burstWaveExpectation(bench::HeavyStateSize{})) && statesOk;
    b.reset();
    if (bodies) {
        bench::BareWorld bare(*bodies);
        bench::StockStepper stock(*bodies, scratch.path);
        Series bareSteps;
        for (int i = 0; i < kAfter; ++i) {
            bare.applyStarPull();
            bareSteps.samples.push_back(bare.step());
            stock.step();
        }
        burst.bareFirstMs = 1000 * bareSteps.samples.front();
        burst.bareMeanMs = bareSteps.meanMs();
        if (stock.finish() && !stock.steps().samples.empty()) {
            burst.stockFirstMs = 1000 * stock.steps().samples.front();
            burst.stockMeanMs = stock.steps().meanMs();
        }
    }
    return burst;
}

struct Goal {
    const char* what;
    double value, limit;
};

} // namespace

int main(int argc, char** argv) {
    bool asJson = false;
    int frames = 3000;
    unsigned threads = sim::defaultGravityThreads();
    bool spreadAlways = false;
    sim::KernelPath kernel = sim::bestKernelPath();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            asJson = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(10, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--gravity-threads") == 0 && i + 1 < argc) {
            threads = static_cast<unsigned>(std::clamp(std::atoi(argv[++i]), 1, 64));
        } else if (std::strcmp(argv[i], "--spread-always") == 0) {
            spreadAlways = true;
        } else if (std::strcmp(argv[i], "--kernel") == 0 && i + 1 < argc) {
            const std::string name = argv[++i];
            const sim::KernelPath path = name == "avx512" ? sim::KernelPath::Avx512
                                         : name == "avx2" ? sim::KernelPath::Avx2
                                                          : sim::KernelPath::Portable;
            if (!sim::kernelAvailable(path) || (name != "portable" && name != "avx2" && name != "avx512")) {
                std::fprintf(stderr, "whirligo_bench: no kernel %s on this machine\n", name.c_str());
                return 2;
            }
            kernel = path;
        } else {
            std::fprintf(stderr,
                         "usage: whirligo_bench [--json] [--frames N] [--gravity-threads T] [--spread-always] "
                         "[--kernel portable|avx2|avx512]\n");
            return 2;
        }
    }
    const int besideFrames = std::max(10, frames / 10);
    constexpr int kBlock = 150;
    constexpr int kStretch = 600;
    ScratchDir scratch;
    bool statesOk = true;
    const auto progress = [](const char* what) { std::fprintf(stderr, "whirligo_bench: %s\n", what); };
    const std::string loadBefore = loadAverage();

    // ---- the heavy state, twice: the default threads and one; built
    // afresh for each of the three runs, so that each starts from the named
    // state (over 3000 frames, asteroids leave and collide) ----
    struct Pair {
        std::unique_ptr<bench::BenchGame> many, one;
    };
    const auto buildPair = [&](const char* what) {
        progress(what);
        Pair pair{buildHeavy(scratch, "default", threads, kernel, spreadAlways), buildHeavy(scratch, "one", 1, kernel)};
        if (pair.many && pair.one)
            statesOk = checkState(bench::countState(pair.many->game), bench::heavyStateExpectation({})) && statesOk;
        return pair;
    };

    // 1. Beside the bare worlds.
    Pair beside = buildPair("frames beside the bare worlds");
    if (!beside.many || !beside.one) return 1;
    const bench::StateCounts built = bench::countState(beside.many->game);
    const std::size_t sources = sourceCount(beside.many->game);
    const std::size_t orbiting = beside.many->game.world().count<sim::HasGravity_PO>();
    const bench::BodySet bodies = bench::bodySetOf(beside.many->game.world(), sandboxPhysics());
    bench::BareWorld bare(bodies);
    bench::StockStepper stock(bodies, scratch.path);
    Frames besideMany, besideOne;
    Series bareStep{"bare step, the game's Box2D"};
    for (int i = 0; i < besideFrames; ++i) {
        besideMany.run(beside.many->game);
        besideOne.run(beside.one->game);
        bare.applyStarPull();
        bareStep.samples.push_back(bare.step());
        stock.step();
    }
    beside = {};
    const bool stockOk = stock.finish() && !stock.steps().samples.empty();
    if (!stockOk) std::fprintf(stderr, "whirligo_bench: packaged Box2D not measured: %s\n", stock.error().c_str());
    const double stockMs = stockOk ? stock.steps().medianMs() : 0;

    // 2. Unpaced, and 3. paced: in stretches of kStretch frames, each from
    // the heavy state built afresh (the same state every time: over
    // thousands of frames the asteroids collide and leave, and the state
    // would be another one).
    Frames unpacedMany, unpacedOne;
    Paced pacedMany, pacedOne;
    bench::StateCounts atEnd, pacedAtEnd;
    for (int done = 0; done < frames; done += kStretch) {
        const int n = std::min(kStretch, frames - done);
        Pair unpaced = buildPair("unpaced frames");
        if (!unpaced.many || !unpaced.one) return 1;
        for (int i = 0; i < n; ++i) {
            unpacedMany.run(unpaced.many->game);
            unpacedOne.run(unpaced.one->game);
        }
        atEnd = bench::countState(unpaced.many->game);
    }
    for (int done = 0; done < frames; done += kStretch) {
        const int n = std::min(kStretch, frames - done);
        Pair paced = buildPair("paced frames");
        if (!paced.many || !paced.one) return 1;
        for (int block = 0; block < n; block += kBlock) {
            pacedBlock(paced.many->game, pacedMany, std::min(kBlock, n - block));
            pacedBlock(paced.one->game, pacedOne, std::min(kBlock, n - block));
        }
        pacedAtEnd = bench::countState(paced.many->game);
    }

    // 4. Bursts.
    std::vector<Burst> bursts;
    for (const std::size_t stars : {std::size_t{1}, std::size_t{5}, std::size_t{25}}) {
        progress(stars == 1 ? "1 star bursting" : stars == 5 ? "5 stars bursting" : "25 stars bursting");
        std::optional<Burst> burst = measureBurst(scratch, stars, kernel, stars > 1, statesOk);
        if (!burst) return 1;
        bursts.push_back(std::move(*burst));
    }

    progress("the divider's floor");
    const sim::KernelPath path = kernel;
    const bench::DividerRate divider = bench::measureDivider(path);
    const std::size_t terms = orbiting * sources;
    const double floorMs = bench::dividerFloorMs(divider, terms);

    // ---- the figures ----
    const double p50 = unpacedMany.frame.medianMs();
    const double noDrawMs = besideMany.noDraw.medianMs();
    const double gravityOneMs = besideOne.lateUpdate.medianMs();
    const Burst& b25 = bursts[2];
    json out;
    out["machine"] = {{"cores_allowed", allowedCores()},
                      {"gravity_threads", threads},
                      {"spread_always", spreadAlways},
                      {"kernel", sim::kernelName(path)},
                      {"load_before", loadBefore},
                      {"load_after", loadAverage()}};
    out["heavy"] = {
        {"frame_p50", p50},
        {"frame_p99", unpacedMany.frame.quantileMs(0.99)},
        {"frame_max", unpacedMany.frame.maxMs()},
        {"frame_one_thread", distribution(unpacedOne.frame)},
        {"paced_frame_default", distribution(pacedMany.frames.frame)},
        {"paced_frame_one_thread", distribution(pacedOne.frames.frame)},
        {"frame_nodraw_median", noDrawMs},
        {"frame_nodraw_one_thread_median", besideOne.noDraw.medianMs()},
        {"stock_bare_median", stockMs},
        {"game_bare_median", bareStep.medianMs()},
        {"cpu_per_second_default", pacedMany.cpuPerSecond()},
        {"cpu_per_second_one_thread", pacedOne.cpuPerSecond()},
        {"gravity_default_median", besideMany.lateUpdate.medianMs()},
        {"gravity_one_thread_median", gravityOneMs},
        {"divider_floor", floorMs},
        {"divider_ns_per_vector", divider.nsPerVector},
        {"divider_lanes", divider.lanes},
    };
    out["burst"] = json::object();
    for (const Burst& b : bursts) {
        const std::string key = std::to_string(b.stars);
        out["burst"][key] = b.after.frame.samples.empty() ? 0 : 1000 * b.after.frame.samples.front();
        out["burst"][key + "_burst_frame"] = b.burstFrameMs;
        out["burst"][key + "_next30_mean"] = b.after.frame.meanMs();
        out["burst"][key + "_next30_max"] = b.after.frame.maxMs();
    }
    for (const Burst& b : bursts) {
        if (b.stars == 1) continue;
        const std::string key = std::to_string(b.stars);
        out["burst"][key + "_bare_first"] = b.bareFirstMs;
        out["burst"][key + "_bare_next30_mean"] = b.bareMeanMs;
        out["burst"][key + "_stock_bare_first"] = b.stockFirstMs;
        out["burst"][key + "_stock_bare_next30_mean"] = b.stockMeanMs;
    }
    out["counts"] = {{"heavy", countsJson(built)},
                     {"heavy_after_a_stretch_unpaced", countsJson(atEnd)},
                     {"heavy_after_a_stretch_paced", countsJson(pacedAtEnd)},
                     {"frames_a_stretch", kStretch},
                     {"gravity_sources", sources},
                     {"orbiting_bodies", orbiting},
                     {"gravity_terms", terms},
                     {"frames_beside_bare", besideFrames},
                     {"frames_unpaced", frames},
                     {"frames_paced", frames},
                     {"burst_25_after_burst", countsJson(b25.counts)}};

    const std::vector<Goal> goals = {
        {"paced CPU per second, default threads / one thread", pacedMany.cpuPerSecond() / pacedOne.cpuPerSecond(),
         1.10},
        {"heavy frame p99 / p50", unpacedMany.frame.quantileMs(0.99) / p50, 1.5},
        {"heavy frame max / p50", unpacedMany.frame.maxMs() / p50, 3},
        {"first frame after 5 stars burst / heavy p50", out["burst"]["5"].get<double>() / p50, 3},
        {"first frame after 25 stars burst / heavy p50", out["burst"]["25"].get<double>() / p50, 10},
        {"30 frames after 25 stars burst, mean / heavy p50", b25.after.frame.meanMs() / p50, 2},
        {"heavy frame without drawing / stock bare step", stockMs > 0 ? noDrawMs / stockMs : 0, 0.35},
        {"gravity and score zones, one thread / divider floor", gravityOneMs / floorMs, 2.0},
    };
    out["goals"] = json::array();
    for (const Goal& g : goals)
        out["goals"].push_back({{"goal", g.what}, {"ratio", g.value}, {"limit", g.limit}, {"met", g.value <= g.limit}});

    if (asJson) {
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("cores allowed: %u; gravity threads at most %u; kernel %s; load average %s (before), %s (after)\n\n",
                    allowedCores(), threads, sim::kernelName(path), loadBefore.c_str(), loadAverage().c_str());
        std::printf("heavy orbiting state: %zu stars, %zu asteroids, %zu bodies, %zu physics bodies; %zu sources x "
                    "%zu orbiting bodies = %zu terms; %zu asteroids at the end of a stretch of %d frames\n\n",
                    built.stars, built.asteroids, built.bodies, built.physicsBodies, sources, orbiting, terms,
                    pacedAtEnd.asteroids, kStretch);
        std::printf("| heavy state, ms a frame | default threads | one thread |\n|---|---|---|\n");
        const auto row = [](const char* what, double a, double b) {
            std::printf("| %s | %.3f | %.3f |\n", what, a, b);
        };
        row("unpaced p50", p50, unpacedOne.frame.medianMs());
        row("unpaced p99", unpacedMany.frame.quantileMs(0.99), unpacedOne.frame.quantileMs(0.99));
        row("unpaced max", unpacedMany.frame.maxMs(), unpacedOne.frame.maxMs());
        row("paced (30 fps) p50", pacedMany.frames.frame.medianMs(), pacedOne.frames.frame.medianMs());
        row("paced p99", pacedMany.frames.frame.quantileMs(0.99), pacedOne.frames.frame.quantileMs(0.99));
        row("paced max", pacedMany.frames.frame.maxMs(), pacedOne.frames.frame.maxMs());
        row("paced: CPU seconds a second", pacedMany.cpuPerSecond(), pacedOne.cpuPerSecond());
        row("beside the bare worlds: frame without drawing, median", noDrawMs, besideOne.noDraw.medianMs());
        row("beside the bare worlds: late update (gravity, score zones), median", besideMany.lateUpdate.medianMs(),
            gravityOneMs);
        std::printf("| bare step, the game's Box2D, same bodies, median | %.3f | |\n", bareStep.medianMs());
        std::printf("| bare step, packaged Box2D, same bodies, median | %.3f | |\n", stockMs);
        std::printf("| the divider's floor for the kernel's terms (%.3f ns a %zu-lane square root and division) | "
                    "%.3f | |\n\n",
                    divider.nsPerVector, divider.lanes, floorMs);
        std::printf("| stars bursting at once | 1 | 5 | 25 |\n|---|---|---|---|\n");
        std::printf("| the burst frame | %.3f | %.3f | %.3f |\n", bursts[0].burstFrameMs, bursts[1].burstFrameMs,
                    bursts[2].burstFrameMs);
        std::printf("| the first frame after it | %.3f | %.3f | %.3f |\n", out["burst"]["1"].get<double>(),
                    out["burst"]["5"].get<double>(), out["burst"]["25"].get<double>());
        std::printf("| the 30 frames after it, mean | %.3f | %.3f | %.3f |\n", bursts[0].after.frame.meanMs(),
                    bursts[1].after.frame.meanMs(), bursts[2].after.frame.meanMs());
        std::printf("| the 30 frames after it, max | %.3f | %.3f | %.3f |\n", bursts[0].after.frame.maxMs(),
                    bursts[1].after.frame.maxMs(), bursts[2].after.frame.maxMs());
        std::printf("| touching pairs in the first frame after it | %zu | %zu | %zu |\n",
                    bursts[0].counts.touchingPairs, bursts[1].counts.touchingPairs, bursts[2].counts.touchingPairs);
        std::printf("| the same bodies alone, the game's Box2D: first step | | %.3f | %.3f |\n", bursts[1].bareFirstMs,
                    bursts[2].bareFirstMs);
        std::printf("| the same bodies alone, the game's Box2D: 30 steps, mean | | %.3f | %.3f |\n",
                    bursts[1].bareMeanMs, bursts[2].bareMeanMs);
        std::printf("| the same bodies alone, packaged Box2D: first step | | %.3f | %.3f |\n", bursts[1].stockFirstMs,
                    bursts[2].stockFirstMs);
        std::printf("| the same bodies alone, packaged Box2D: 30 steps, mean | | %.3f | %.3f |\n\n",
                    bursts[1].stockMeanMs, bursts[2].stockMeanMs);
        std::printf("| goal | measured | limit | held |\n|---|---|---|---|\n");
        for (const Goal& g : goals)
            std::printf("| %s | %.3f | %.2f | %s |\n", g.what, g.value, g.limit, g.value <= g.limit ? "yes" : "NO");
    }
    if (!statesOk) {
        std::fprintf(stderr, "whirligo_bench: a state is not the one it names\n");
        return 1;
    }
    return 0;
}
