// The AVX2 gravity kernel: four bodies at once, one per lane, each lane
// summing its sources in order with the very operations of the portable loop
// (gravity_kernel.cpp), so that both give the same bits. Built with -mavx2
// and -ffp-contract=off (CMakeLists.txt): no fused multiply-add may replace a
// multiply and an add. Only called where the machine has AVX2.

#include "sim/gravity_kernel.h"

#if defined(__x86_64__) && defined(__AVX2__)

#include <cfloat>
#include <immintrin.h>

namespace sim::detail {

void sumPullsAvx2(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d maxFinite = _mm256_set1_pd(DBL_MAX);
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    for (std::size_t i = from; i + 4 <= to; i += 4) {
        const __m256d bx = _mm256_loadu_pd(b.x + i);
        const __m256d by = _mm256_loadu_pd(b.y + i);
        const __m256d gm1 = _mm256_loadu_pd(b.gm1 + i);
        const __m256i self = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.self + i));
        __m256d fx = zero;
        __m256d fy = zero;
        for (std::size_t j = 0; j < s.count; ++j) {
            const __m256d dx = _mm256_sub_pd(_mm256_set1_pd(s.x[j]), bx);
            const __m256d dy = _mm256_sub_pd(_mm256_set1_pd(s.y[j]), by);
            const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
            const __m256d d = _mm256_sqrt_pd(d2);
            const __m256d q = _mm256_div_pd(_mm256_mul_pd(gm1, _mm256_set1_pd(s.m[j])), _mm256_mul_pd(d2, d));
            const __m256i same = _mm256_cmpeq_epi64(_mm256_set1_epi64x(static_cast<long long>(s.id[j])), self);
            const __m256d far = _mm256_cmp_pd(d2, zero, _CMP_GT_OQ);
            const __m256d finite = _mm256_cmp_pd(_mm256_and_pd(q, absMask), maxFinite, _CMP_LE_OQ);
            const __m256d use = _mm256_andnot_pd(_mm256_castsi256_pd(same), _mm256_and_pd(far, finite));
            fx = _mm256_blendv_pd(fx, _mm256_add_pd(fx, _mm256_mul_pd(q, dx)), use);
            fy = _mm256_blendv_pd(fy, _mm256_add_pd(fy, _mm256_mul_pd(q, dy)), use);
        }
        _mm256_storeu_pd(b.fx + i, fx);
        _mm256_storeu_pd(b.fy + i, fy);
    }
}

} // namespace sim::detail

#else

namespace sim::detail {

// Never called: avx2Available() is false where this kernel is not built.
void sumPullsAvx2(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    sumPullsPortable(s, b, from, to);
}

} // namespace sim::detail

#endif
