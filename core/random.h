#pragma once
// The game's one random generator. Seeded once (from the clock at start-up, or
// from --seed); every draw of the game goes through it, so a seed and an input
// script fix a whole run. The mappings from raw bits to numbers are our own, so
// they do not change with the standard library.

#include <cstdint>
#include <random>

namespace core {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // A real in [0, 1).
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // A real in [0, n).
    double random(double n) { return unit() * n; }
    // A real in [a, b].
    double randomRange(double a, double b) { return a + unit() * (b - a); }
    // An integer in [a, b], both ends included (a and b are rounded first; the
    // order of the two ends does not matter).
    long irandomRange(double a, double b);

private:
    std::mt19937_64 engine_;
};

} // namespace core
