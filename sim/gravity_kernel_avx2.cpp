// The AVX2 gravity kernel: eight bodies at once, one per lane, each lane
// summing its sources in order with the very operations of the portable loop
// (gravity_kernel.cpp, the law of core/gravity_law.h), so that both give the
// same bits. Built with -mavx2 and -ffp-contract=off (CMakeLists.txt): no
// fused multiply-add may replace a multiply and an add. Only called where the machine has AVX2.
//
// Most groups of eight take the short way: every term is added, with no
// test. That gives the checked loop's bits whenever
//  - no lane is a source (the sources' slot bitmap says so), so no term is a
//    body's own, and
//  - every lane's sums come out finite. A term the checked loop leaves out
//    has a quotient q that is not finite (d^2 = 0 makes d^2 * d = 0, so
//    d^2 > 0 fails only where q is infinite or NaN), and then q * dx and
//    q * dy are both infinite or NaN, and so is every sum after them. So
//    finite sums mean every term was one the checked loop adds too.
// Any other group is summed again the checked way. The checks and their
// blends are a large share of the checked loop's work; what the short way
// leaves is mostly the square root and the division, on the one divider.

#include "sim/gravity_kernel.h"

#if defined(__x86_64__) && defined(__AVX2__)

#include <cfloat>
#include <immintrin.h>

namespace sim::detail {
namespace {

// Source j's term for eight bodies, before any check: q * (dx, dy).
struct Term {
    __m256 dx, dy, d2, q;
};
[[gnu::always_inline]] inline Term termOf(const SourceArrays& s, std::size_t j, __m256 bx, __m256 by, __m256 gm1) {
    const __m256 dx = _mm256_sub_ps(_mm256_set1_ps(s.x[j]), bx);
    const __m256 dy = _mm256_sub_ps(_mm256_set1_ps(s.y[j]), by);
    const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
    const __m256 d = _mm256_sqrt_ps(d2);
    const __m256 q = _mm256_div_ps(_mm256_mul_ps(gm1, _mm256_set1_ps(s.m[j])), _mm256_mul_ps(d2, d));
    return {dx, dy, d2, q};
}

// The eight bodies from `i`, every term added. False when a sum is not finite.
bool sumEveryTerm(const SourceArrays& s, const BodyBatch& b, std::size_t i) {
    const __m256 bx = _mm256_loadu_ps(b.x + i);
    const __m256 by = _mm256_loadu_ps(b.y + i);
    const __m256 gm1 = _mm256_loadu_ps(b.gm1 + i);
    __m256 fx = _mm256_setzero_ps();
    __m256 fy = _mm256_setzero_ps();
    for (std::size_t j = 0; j < s.count; ++j) {
        const Term t = termOf(s, j, bx, by, gm1);
        fx = _mm256_add_ps(fx, _mm256_mul_ps(t.q, t.dx));
        fy = _mm256_add_ps(fy, _mm256_mul_ps(t.q, t.dy));
    }
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 maxFinite = _mm256_set1_ps(FLT_MAX);
    const __m256 finite = _mm256_and_ps(_mm256_cmp_ps(_mm256_and_ps(fx, absMask), maxFinite, _CMP_LE_OQ),
                                        _mm256_cmp_ps(_mm256_and_ps(fy, absMask), maxFinite, _CMP_LE_OQ));
    if (_mm256_movemask_ps(finite) != 0xff) return false;
    _mm256_storeu_ps(b.fx + i, fx);
    _mm256_storeu_ps(b.fy + i, fy);
    return true;
}

// The eight bodies from `i`, each term checked as the portable loop checks it.
void sumCheckedTerms(const SourceArrays& s, const BodyBatch& b, std::size_t i) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 maxFinite = _mm256_set1_ps(FLT_MAX);
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 bx = _mm256_loadu_ps(b.x + i);
    const __m256 by = _mm256_loadu_ps(b.y + i);
    const __m256 gm1 = _mm256_loadu_ps(b.gm1 + i);
    const __m256i self = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.self + i));
    __m256 fx = zero;
    __m256 fy = zero;
    for (std::size_t j = 0; j < s.count; ++j) {
        const Term t = termOf(s, j, bx, by, gm1);
        const __m256i same = _mm256_cmpeq_epi32(_mm256_set1_epi32(static_cast<int>(s.slot[j])), self);
        const __m256 far = _mm256_cmp_ps(t.d2, zero, _CMP_GT_OQ);
        const __m256 finite = _mm256_cmp_ps(_mm256_and_ps(t.q, absMask), maxFinite, _CMP_LE_OQ);
        const __m256 use = _mm256_andnot_ps(_mm256_castsi256_ps(same), _mm256_and_ps(far, finite));
        fx = _mm256_blendv_ps(fx, _mm256_add_ps(fx, _mm256_mul_ps(t.q, t.dx)), use);
        fy = _mm256_blendv_ps(fy, _mm256_add_ps(fy, _mm256_mul_ps(t.q, t.dy)), use);
    }
    _mm256_storeu_ps(b.fx + i, fx);
    _mm256_storeu_ps(b.fy + i, fy);
}

} // namespace

void sumPullsAvx2(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i + 8 <= to; i += 8) {
        if (!mayBeSources(s, b.self + i, 8) && sumEveryTerm(s, b, i)) continue;
        sumCheckedTerms(s, b, i);
    }
}

} // namespace sim::detail

#else

namespace sim::detail {

// Never called: kernelAvailable(Avx2) is false where this kernel is not built.
void sumPullsAvx2(const SourceArrays& s, const BodyBatch& b, std::size_t from, std::size_t to) {
    sumPullsPortable(s, b, from, to);
}

} // namespace sim::detail

#endif
