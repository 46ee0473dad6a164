// Built with -mavx512f (CMakeLists.txt); called only where the machine has it.
#include "bench/divider_loop.h"

#if defined(__x86_64__) && defined(__AVX512F__)
#include <immintrin.h>

double bench::detail::nsPerPairAvx512() {
    return nsPerPair(_mm512_set1_ps(2.5f), [](__m512 x) { return _mm512_maskz_sqrt_ps(0xffff, x); },
                     [](__m512 a, __m512 b) { return _mm512_div_ps(a, b); });
}
#else
double bench::detail::nsPerPairAvx512() { return 0; }
#endif
