#pragma once
// The hot loop of the gravity field: the summed pull of every source on each
// of a batch of bodies, over plain arrays.
//
// Each body's sum is taken one term at a time in the sources' order (the
// order of the rules: stars, then obj1List to obj5List), so the result is the
// same bits whoever computes it: one thread or many, the portable loop or the
// AVX2 one. The AVX2 kernel gets its speed by taking four bodies at once, one
// per vector lane, never by splitting one body's sum. Both kernels are built
// without contraction of a multiply and an add into one rounding (FMA) and use
// only correctly rounded operations (+, -, *, /, sqrt).

#include <cstddef>
#include <cstdint>

namespace sim {

enum class KernelPath {
    Portable,
    Avx2, // x86-64 machines that have it (see avx2Available)
};

// Whether this machine runs the AVX2 kernel.
bool avx2Available();
// The fastest path this machine has.
KernelPath bestKernelPath();

struct SourceArrays {
    const double* x = nullptr; // centre of mass, pixels
    const double* y = nullptr;
    const double* m = nullptr; // mass
    const std::uint64_t* id = nullptr; // the source's handle, to leave a body out of its own sum
    std::size_t count = 0;
};

struct BodyBatch {
    const double* x = nullptr; // centre of mass, pixels
    const double* y = nullptr;
    const double* gm1 = nullptr; // G_Const times the body's mass
    const std::uint64_t* self = nullptr; // the body's handle
    double* fx = nullptr; // out: the summed force, screen axes
    double* fy = nullptr;
    std::size_t count = 0;
};

// For every body i of the batch: the sum over the sources j in order, leaving
// out every source whose handle is the body's, of gm1[i] * m[j] / d^2 along
// the unit vector toward the source (computed as q * (dx, dy) with
// q = gm1 * m / (d^2 * d), d in pixels). A source at d = 0, or one whose
// q is not finite, adds nothing. The sum of no terms is (0, 0).
void sumPulls(const SourceArrays& sources, const BodyBatch& bodies, KernelPath path);

namespace detail {
void sumPullsPortable(const SourceArrays& sources, const BodyBatch& bodies, std::size_t from, std::size_t to);
// Bodies [from, to) with to - from a multiple of 4; only on AVX2 machines.
void sumPullsAvx2(const SourceArrays& sources, const BodyBatch& bodies, std::size_t from, std::size_t to);
} // namespace detail

} // namespace sim
