// The AVX2 kernel: four divisors per vector, 64 per group. Only the functions marked with the target
// attribute use AVX2 and FMA; the rest of the program stays baseline x86-64.

#define DIVISORS_VECTOR_TARGET "avx2,fma"
#include "divisors/OddDivisorScanVector.h"

#include <immintrin.h>

#include <cstdint>

namespace divisors::detail {
namespace {

struct Avx2Lanes {
    using Vector = __m256d;

    DIVISORS_VECTOR_INLINE static Vector LaneIndices() { return _mm256_setr_pd(0, 1, 2, 3); }
    DIVISORS_VECTOR_INLINE static Vector Broadcast(double value) { return _mm256_set1_pd(value); }
    DIVISORS_VECTOR_INLINE static Vector Fmadd(Vector a, Vector b, Vector c) {
        return _mm256_fmadd_pd(a, b, c);
    }
    DIVISORS_VECTOR_INLINE static Vector RoundToNearest(Vector value) {
        return _mm256_round_pd(value, kNearest);
    }

    // Division is exact whenever j divides i (the quotient is representable), whatever the rounding mode.
    DIVISORS_VECTOR_INLINE static Vector Quotients(Vector candidate, Vector divisors) {
        return RoundToNearest(candidate / divisors);
    }

    // AVX2 has no per-instruction rounding: the line's multiply-add rounds as MXCSR says, which must be
    // round-to-nearest (the default, which this program never changes), else the block is divided exactly.
    DIVISORS_VECTOR_INLINE static Vector FmaddNearest(Vector a, Vector b, Vector c) { return Fmadd(a, b, c); }
    DIVISORS_VECTOR_INLINE static bool LinesExact() {
        return (_mm_getcsr() & _MM_ROUND_MASK) == _MM_ROUND_NEAREST;
    }

    // Each remainder compared with zero.
    template <class Remainders>
    DIVISORS_VECTOR_INLINE static bool GroupHasZero(const Remainders& remainders) {
        __m256d hits = _mm256_setzero_pd();
#pragma GCC unroll 16
        for (int vector = 0; vector < kGroupDivisors / kLanes<Avx2Lanes>; ++vector)
            hits = _mm256_or_pd(hits, _mm256_cmp_pd(remainders(vector), _mm256_setzero_pd(), _CMP_EQ_OQ));
        return _mm256_testz_pd(hits, hits) == 0;
    }

    DIVISORS_VECTOR_INLINE static unsigned ZeroLanes(Vector remainders, unsigned valid) {
        return valid & static_cast<unsigned>(
                           _mm256_movemask_pd(_mm256_cmp_pd(remainders, _mm256_setzero_pd(), _CMP_EQ_OQ)));
    }
};

} // namespace

DIVISORS_VECTOR_FUNCTION std::int64_t FirstDividingOffsetAvx2(std::int64_t candidate,
                                                              std::int64_t firstDivisor, std::int64_t count) {
    return FirstHitInOrder<Avx2Lanes>(candidate, firstDivisor, count);
}

} // namespace divisors::detail
