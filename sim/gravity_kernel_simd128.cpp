// The WebAssembly SIMD gravity kernel, for the browser build: four bodies at
// once, one per lane, each lane summing its sources in order with the very
// operations of the portable loop (gravity_kernel.cpp, the law of
// core/gravity_law.h); WebAssembly's vector +, -, *, / and square root are
// IEEE's, correctly rounded, so it gives the same bits. Built with -msimd128 (CMakeLists.txt); with no fused
// multiply-add (-ffp-contract=off, and plain SIMD128 has none).
//
// It takes the AVX2 kernel's short way (see gravity_kernel_avx2.cpp): four
// bodies none of which is a source add every term with no test, and are
// summed again the checked way when a sum comes out not finite.

#include "sim/gravity_kernel.h"

#if defined(__wasm_simd128__)

#include <cfloat>
#include <wasm_simd128.h>

namespace sim::detail {
namespace {

// Source j's term for four bodies, before any check: q * (dx, dy).
struct Term {
    v128_t dx, dy, d2, q;
};
[[gnu::always_inline]] inline Term termOf(const SourceArrays& s, std::size_t j, v128_t bx, v128_t by, v128_t gm1) {
    const v128_t dx = wasm_f32x4_sub(wasm_f32x4_splat(s.x[j]), bx);
    const v128_t dy = wasm_f32x4_sub(wasm_f32x4_splat(s.y[j]), by);
    const v128_t d2 = wasm_f32x4_add(wasm_f32x4_mul(dx, dx), wasm_f32x4_mul(dy, dy));
    const v128_t d = wasm_f32x4_sqrt(d2);
    const v128_t q = wasm_f32x4_div(wasm_f32x4_mul(gm1, wasm_f32x4_splat(s.m[j])), wasm_f32x4_mul(d2, d));
    return {dx, dy, d2, q};
}

v128_t finite(v128_t v) { return wasm_f32x4_le(wasm_f32x4_abs(v), wasm_f32x4_splat(FLT_MAX)); }

// The four bodies from `i`, every term added. False when a sum is not finite.
bool sumEveryTerm(const SourceArrays& s, const BodyBatch& b, std::size_t i) {
    const v128_t bx = wasm_v128_load(b.x + i);
    const v128_t by = wasm_v128_load(b.y + i);
    const v128_t gm1 = wasm_v128_load(b.gm1 + i);
    v128_t fx = wasm_f32x4_splat(0);
    v128_t fy = wasm_f32x4_splat(0);
    for (std::size_t j = 0; j < s.count; ++j) {
        const Term t = termOf(s, j, bx, by, gm1);
        fx = wasm_f32x4_add(fx, wasm_f32x4_mul(t.q, t.dx));
        fy = wasm_f32x4_add(fy, wasm_f32x4_mul(t.q, t.dy));
    }
    if (!wasm_i32x4_all_true(wasm_v128_and(finite(fx), finite(fy)))) return false;
    wasm_v128_store(b.fx + i, fx);
    wasm_v128_store(b.fy + i, fy);
    return true;
}

// The four bodies from `i`, each term checked as the portable loop checks it.
void sumCheckedTerms(const SourceArrays& s, const BodyBatch& b, std::size_t i) {
    const v128_t zero = wasm_f32x4_splat(0);
    const v128_t bx = wasm_v128_load(b.x + i);
    const v128_t by = wasm_v128_load(b.y + i);
    const v128_t gm1 = wasm_v128_load(b.gm1 + i);
    const v128_t self = wasm_v128_load(b.self + i);
    v128_t fx = zero;
    v128_t fy = zero;
    for (std::size_t j = 0; j < s.count; ++j) {
        const Term t = termOf(s, j, bx, by, gm1);
        const v128_t same = wasm_i32x4_eq(wasm_i32x4_splat(static_cast<int>(s.slot[j])), self);
        // wasm_v128_andnot(a, b) is a & ~b.
        const v128_t use = wasm_v128_andnot(wasm_v128_and(wasm_f32x4_gt(t.d2, zero), finite(t.q)), same);
        fx = wasm_v128_bitselect(wasm_f32x4_add(fx, wasm_f32x4_mul(t.q, t.dx)), fx, use);
        fy = wasm_v128_bitselect(wasm_f32x4_add(fy, wasm_f32x4_mul(t.q, t.dy)), fy, use);
    }
    wasm_v128_store(b.fx + i, fx);
    wasm_v128_store(b.fy + i, fy);
}

} // namespace

bool simd128Built() { return true; }

void sumPullsSimd128(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i + 4 <= to; i += 4) {
        if (!mayBeSources(s, b.self + i, 4) && sumEveryTerm(s, b, i)) continue;
        sumCheckedTerms(s, b, i);
    }
}

} // namespace sim::detail

#else

namespace sim::detail {

bool simd128Built() { return false; }

// Never called: kernelAvailable(Simd128) is false where this kernel is not built.
void sumPullsSimd128(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    sumPullsPortable(s, b, from, to);
}

} // namespace sim::detail

#endif
