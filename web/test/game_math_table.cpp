// The game's own elementary functions (core/game_math.h, and the sine and
// cosine Box2D's rotations take) give the same bits in the browser build,
// under node, as on the desktop: six million arguments, from the ranges the
// rules use and from every exponent, through each function. The desktop
// build writes its results (--write FILE); the browser build computes its own
// and compares (--check FILE), printing the first differences, and exits 1 on
// any. Built by tests/CMakeLists.txt and web/CMakeLists.txt, run by
// web/test/run.

#include "core/game_math.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" float b2RotationSin(float angle);
extern "C" float b2RotationCos(float angle);

namespace {

// SplitMix64: integers only, so both builds draw the same arguments.
struct Draw {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double bits() {
        const std::uint64_t u = next();
        double x;
        std::memcpy(&x, &u, sizeof x);
        return x;
    }
    double between(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(next() >> 11) * 0x1p-53); }
};

enum class Range { Radians, Degrees, Pixels, Bases, Powers, Angles, AnyBits, AnyFloatBits };

double draw(Draw& d, Range range) {
    switch (range) {
    case Range::Radians: return d.between(-6.5, 9.5); // degToRad of directions, and a quarter turn on
    case Range::Degrees: return static_cast<double>(d.next() % 721) * 3.141592653589793 / 180.0 - 6.283185307179586;
    case Range::Pixels: return d.between(-4000, 4000); // differences of positions
    case Range::Bases: return d.between(0.25, 4);
    case Range::Powers: return d.between(-16, 16);
    case Range::Angles: return d.between(-60, 60); // a body's turned angle, radians
    case Range::AnyBits: return d.bits();
    case Range::AnyFloatBits: {
        const std::uint32_t u = static_cast<std::uint32_t>(d.next() >> 32);
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    }
    return 0;
}

struct Case {
    const char* name;
    double (*apply)(double, double);
    Range x, y;
    int count;
};

const Case kCases[] = {
    {"sin", [](double x, double) { return core::sin(x); }, Range::Radians, Range::Radians, 600000},
    {"sin of degrees", [](double x, double) { return core::sin(x); }, Range::Degrees, Range::Degrees, 100000},
    {"sin of any double", [](double x, double) { return core::sin(x); }, Range::AnyBits, Range::AnyBits, 300000},
    {"cos", [](double x, double) { return core::cos(x); }, Range::Radians, Range::Radians, 600000},
    {"cos of degrees", [](double x, double) { return core::cos(x); }, Range::Degrees, Range::Degrees, 100000},
    {"cos of any double", [](double x, double) { return core::cos(x); }, Range::AnyBits, Range::AnyBits, 300000},
    {"atan2", [](double y, double x) { return core::atan2(y, x); }, Range::Pixels, Range::Pixels, 700000},
    {"atan2 of any doubles", [](double y, double x) { return core::atan2(y, x); }, Range::AnyBits, Range::AnyBits, 300000},
    {"pow", [](double x, double y) { return core::pow(x, y); }, Range::Bases, Range::Powers, 500000},
    {"pow of any doubles", [](double x, double y) { return core::pow(x, y); }, Range::AnyBits, Range::AnyBits, 300000},
    {"hypot", [](double x, double y) { return core::hypot(x, y); }, Range::Pixels, Range::Pixels, 700000},
    {"hypot of any doubles", [](double x, double y) { return core::hypot(x, y); }, Range::AnyBits, Range::AnyBits, 300000},
    {"Box2D's sin", [](double x, double) { return double(b2RotationSin(float(x))); }, Range::Angles, Range::Angles, 400000},
    {"Box2D's sin of any float", [](double x, double) { return double(b2RotationSin(float(x))); }, Range::AnyFloatBits, Range::AnyFloatBits, 100000},
    {"Box2D's cos", [](double x, double) { return double(b2RotationCos(float(x))); }, Range::Angles, Range::Angles, 400000},
    {"Box2D's cos of any float", [](double x, double) { return double(b2RotationCos(float(x))); }, Range::AnyFloatBits, Range::AnyFloatBits, 100000},
};

struct Result {
    double x, y, value;
};

std::vector<Result> compute(const Case& c, std::uint64_t seed) {
    Draw d{seed};
    std::vector<Result> out(static_cast<std::size_t>(c.count));
    for (Result& r : out) {
        r.x = draw(d, c.x);
        r.y = draw(d, c.y);
        r.value = c.apply(r.x, r.y);
    }
    return out;
}

// The same bits, or both NaN (a NaN's sign and payload are the machine's).
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "--write" && mode != "--check") {
        std::fprintf(stderr, "usage: %s --write FILE | --check FILE\n", argv[0]);
        return 2;
    }
    std::FILE* file = std::fopen(argv[2], mode == "--write" ? "wb" : "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[2]);
        return 2;
    }
    int passed = 0, failed = 0;
    std::uint64_t seed = 1;
    for (const Case& c : kCases) {
        const std::vector<Result> mine = compute(c, seed++);
        if (mode == "--write") {
            for (const Result& r : mine) std::fwrite(&r.value, sizeof r.value, 1, file);
            continue;
        }
        long differ = 0;
        for (const Result& r : mine) {
            double theirs = 0;
            if (std::fread(&theirs, sizeof theirs, 1, file) != 1) {
                std::printf("%s: the desktop's table ends early\n", c.name);
                std::fclose(file);
                return 1;
            }
            if (same(r.value, theirs)) continue;
            if (++differ <= 3)
                std::printf("  %s(%a, %a): here %a, desktop %a\n", c.name, r.x, r.y, r.value, theirs);
        }
        std::printf("%s: %ld of %d differ\n", c.name, differ, c.count);
        (differ == 0 ? passed : failed)++;
    }
    std::fclose(file);
    if (mode == "--check") std::printf("game maths: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
