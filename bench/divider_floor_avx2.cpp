// Built with -mavx2 (CMakeLists.txt); called only where the machine has it.
#include "bench/divider_loop.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

double bench::detail::nsPerPairAvx2() {
    return nsPerPair(_mm256_set1_ps(2.5f), [](__m256 x) { return _mm256_sqrt_ps(x); },
                     [](__m256 a, __m256 b) { return _mm256_div_ps(a, b); });
}
#else
double bench::detail::nsPerPairAvx2() { return 0; }
#endif
