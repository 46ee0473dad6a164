// The AVX-512 gravity kernel: sixteen bodies at once, one per lane, each lane
// summing its sources in order with the very operations of the portable loop
// (gravity_kernel.cpp, the law of core/gravity_law.h), so that all kernels
// give the same bits. Built with -mavx512f and -ffp-contract=off
// (CMakeLists.txt). Only called where the machine has AVX-512F.

#include "sim/gravity_kernel.h"

#if defined(__x86_64__) && defined(__AVX512F__)

#include <cfloat>
#include <immintrin.h>

namespace sim::detail {

void sumPullsAvx512(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    const __m512 zero = _mm512_setzero_ps();
    const __m512 maxFinite = _mm512_set1_ps(FLT_MAX);
    for (std::size_t i = from; i + 16 <= to; i += 16) {
        const __m512 bx = _mm512_loadu_ps(b.x + i);
        const __m512 by = _mm512_loadu_ps(b.y + i);
        const __m512 gm1 = _mm512_loadu_ps(b.gm1 + i);
        const __m512i self = _mm512_loadu_si512(b.self + i);
        __m512 fx = zero;
        __m512 fy = zero;
        for (std::size_t j = 0; j < s.count; ++j) {
            const __m512 dx = _mm512_sub_ps(_mm512_set1_ps(s.x[j]), bx);
            const __m512 dy = _mm512_sub_ps(_mm512_set1_ps(s.y[j]), by);
            const __m512 d2 = _mm512_add_ps(_mm512_mul_ps(dx, dx), _mm512_mul_ps(dy, dy));
            // Every lane, zero-masked: the plain _mm512_sqrt_ps trips GCC 12's
            // maybe-uninitialized warning inside its own header.
            const __m512 d = _mm512_maskz_sqrt_ps(0xffff, d2);
            const __m512 q = _mm512_div_ps(_mm512_mul_ps(gm1, _mm512_set1_ps(s.m[j])), _mm512_mul_ps(d2, d));
            const __mmask16 other = _mm512_cmpneq_epi32_mask(_mm512_set1_epi32(static_cast<int>(s.slot[j])), self);
            const __mmask16 far = _mm512_cmp_ps_mask(d2, zero, _CMP_GT_OQ);
            const __mmask16 finite = _mm512_cmp_ps_mask(_mm512_abs_ps(q), maxFinite, _CMP_LE_OQ);
            const __mmask16 use = _mm512_kand(other, _mm512_kand(far, finite));
            fx = _mm512_mask_add_ps(fx, use, fx, _mm512_mul_ps(q, dx));
            fy = _mm512_mask_add_ps(fy, use, fy, _mm512_mul_ps(q, dy));
        }
        _mm512_storeu_ps(b.fx + i, fx);
        _mm512_storeu_ps(b.fy + i, fy);
    }
}

} // namespace sim::detail

#else

namespace sim::detail {

// Never called: kernelAvailable(Avx512) is false where this kernel is not built.
void sumPullsAvx512(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    sumPullsPortable(s, b, from, to);
}

} // namespace sim::detail

#endif
