#pragma once
// The hot loop of the gravity field: the summed pull of every source on each
// of a batch of bodies, over plain arrays.
//
// The sums are taken in single precision. Their inputs are the physics
// engine's own floats (its centres of mass times 32 pixels to the metre, its
// masses), and the force goes back to it as a float, so double precision
// would buy nothing but a slower square root and division; in floats a vector
// holds twice the lanes and each lane's root and quotient cost less.
//
// Each body's sum is taken one term at a time in the sources' order (the
// order of the rules: stars, then obj1List to obj5List), so the result is the
// same bits whoever computes it: one thread or many, the portable loop or a
// vector one. The vector kernels get their speed by taking 4, 8 or 16 bodies
// at once, one per lane, never by splitting one body's sum. Every kernel is
// built without contraction of a multiply and an add into one rounding (FMA)
// and uses only correctly rounded operations (+, -, *, /, sqrt).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

enum class KernelPath {
    Portable,
    Avx2,   // x86-64 machines that have it: 8 bodies at once
    Avx512, // x86-64 machines with AVX-512F: 16 bodies at once
    Simd128, // the browser build (WebAssembly's 128-bit SIMD): 4 bodies at once
};

// Whether this machine runs `path`.
bool kernelAvailable(KernelPath path);
// The fastest path this machine has.
KernelPath bestKernelPath();
const char* kernelName(KernelPath path);

struct SourceArrays {
    const float* x = nullptr; // centre of mass, pixels
    const float* y = nullptr;
    const float* m = nullptr; // mass
    const std::uint32_t* slot = nullptr; // the source's instance slot, to leave a body out of its own sum
    std::size_t count = 0;
    // Optional: the slots above as a bitmap (markSlots), `slotWords` words
    // long. With it, the vector kernels know the bodies that are no source,
    // and sum them without asking every source whether it is theirs.
    const std::uint64_t* slotBits = nullptr;
    std::size_t slotWords = 0;
};

// The bitmap of `slots`: bit s % 64 of word s / 64 is set for every slot s.
void markSlots(std::span<const std::uint32_t> slots, std::vector<std::uint64_t>& bits);

// Whether any of `count` bodies' slots may hold one of the sources: true
// when it does, or when the sources carry no bitmap to tell.
inline bool mayBeSources(const SourceArrays& sources, const std::uint32_t* slots, std::size_t count) {
    if (sources.slotBits == nullptr) return true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t word = slots[i] / 64;
        if (word < sources.slotWords && (sources.slotBits[word] >> (slots[i] % 64) & 1) != 0) return true;
    }
    return false;
}

// G_Const times a body's mass as the kernels take it: the product in double,
// rounded once.
inline float gravityTimesMass(double gConst, double mass) { return static_cast<float>(gConst * mass); }

struct BodyBatch {
    const float* x = nullptr; // centre of mass, pixels
    const float* y = nullptr;
    const float* gm1 = nullptr; // G_Const times the body's mass
    const std::uint32_t* self = nullptr; // the body's instance slot
    float* fx = nullptr; // out: the summed force, screen axes
    float* fy = nullptr;
    std::size_t count = 0;
};

// For every body i of the batch: the sum over the sources j in order, leaving
// out every source in the body's own slot, of gm1[i] * m[j] / d^2 along the
// unit vector toward the source (computed as q * (dx, dy) with
// q = gm1 * m / (d^2 * d), d in pixels). A source at d = 0, or one whose
// q is not finite, adds nothing. The sum of no terms is (0, 0). A path this
// machine does not have runs as the best one it has (the same bits).
void sumPulls(const SourceArrays& sources, const BodyBatch& bodies, KernelPath path);

namespace detail {
void sumPullsPortable(const SourceArrays& sources, const BodyBatch& bodies, std::size_t from, std::size_t to);
// Bodies [from, to) with to - from a multiple of 8 (AVX2), 16 (AVX-512) or
// 4 (SIMD128); only on machines that have them.
void sumPullsAvx2(const SourceArrays& sources, const BodyBatch& bodies, std::size_t from, std::size_t to);
void sumPullsAvx512(const SourceArrays& sources, const BodyBatch& bodies, std::size_t from, std::size_t to);
void sumPullsSimd128(const SourceArrays& sources, const BodyBatch& bodies, std::size_t from, std::size_t to);
// Whether the SIMD128 kernel was built (only its own file is built for it).
bool simd128Built();
} // namespace detail

} // namespace sim
