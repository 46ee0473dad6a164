// The bare step of a saved BodySet on the Box2D this program links: the
// packaged libbox2d, with its profiling timers. The game and whirligo_bench
// link the timer-free build, and both libraries define the same symbols, so
// the stock comparison runs in this separate program, which whirligo_bench
// starts on the bodies of its own state and steps frame by frame between its
// own frames.
//
//   whirligo_bench_stock BODYFILE
//
// prints "ready" once the bodies are loaded; then, for every line read on
// stdin, takes one frame and prints the seconds it took, a line each; at the
// end of stdin prints "bodies N" and "profiled_step_ms Z" (Box2D's own timing
// of its last update).

#include "bench/bare_world.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: whirligo_bench_stock BODYFILE\n");
        return 2;
    }
    const auto set = bench::loadBodySet(argv[1]);
    if (!set) {
        std::fprintf(stderr, "whirligo_bench_stock: cannot read %s\n", argv[1]);
        return 2;
    }
    bench::BareWorld bare(*set);
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        bare.applyStarPull();
        std::printf("%.9f\n", bare.step());
        std::fflush(stdout);
    }
    std::printf("bodies %zu\nprofiled_step_ms %.6f\n", bare.bodyCount(), bare.profiledStepMs());
    return 0;
}
