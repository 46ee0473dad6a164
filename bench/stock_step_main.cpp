// The bare step of a saved BodySet on the Box2D this program links: the
// packaged libbox2d, with its profiling timers. The game and whirligo_bench
// link the timer-free build, and both libraries define the same symbols, so
// the stock comparison runs in this separate program; whirligo_bench starts
// it on the bodies of its own state and reads what it prints.
//
//   whirligo_bench_stock BODYFILE FRAMES
//
// prints "bodies N", "median_ms X", "mean_ms Y" and "profiled_step_ms Z"
// (Box2D's own timing of its last update), one a line.

#include "bench/bare_world.h"
#include "bench/series.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: whirligo_bench_stock BODYFILE FRAMES\n");
        return 2;
    }
    const auto set = bench::loadBodySet(argv[1]);
    const int frames = std::atoi(argv[2]);
    if (!set || frames <= 0) {
        std::fprintf(stderr, "whirligo_bench_stock: cannot read %s\n", argv[1]);
        return 2;
    }
    bench::BareWorld bare(*set);
    bench::Series step{"stock bare step"};
    for (int i = 0; i < frames; ++i) {
        bare.applyStarPull();
        step.samples.push_back(bare.step());
    }
    std::printf("bodies %zu\nmedian_ms %.6f\nmean_ms %.6f\nprofiled_step_ms %.6f\n", bare.bodyCount(), step.medianMs(),
                step.meanMs(), bare.profiledStepMs());
    return 0;
}
