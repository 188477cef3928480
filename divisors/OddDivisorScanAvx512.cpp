// The AVX-512 kernel: eight divisors per vector, 64 per group. Only the functions marked with the target
// attribute use AVX-512; the rest of the program stays baseline x86-64.

#define DIVISORS_VECTOR_TARGET "avx512f,fma"
#include "divisors/OddDivisorScanVector.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace divisors::detail {
namespace {

struct Avx512Lanes {
    using Vector = __m512d;

    DIVISORS_VECTOR_INLINE static Vector LaneIndices() { return _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7); }
    DIVISORS_VECTOR_INLINE static Vector Broadcast(double value) { return _mm512_set1_pd(value); }
    DIVISORS_VECTOR_INLINE static Vector Fmadd(Vector a, Vector b, Vector c) {
        return _mm512_fmadd_pd(a, b, c);
    }
    // The zero-masking forms only avoid the unmasked intrinsics' read of an undefined register.
    DIVISORS_VECTOR_INLINE static Vector RoundToNearest(Vector value) {
        return _mm512_maskz_roundscale_pd(0xFF, value, kNearest);
    }

    // Per-instruction rounding: the lines need nothing of MXCSR.
    DIVISORS_VECTOR_INLINE static Vector FmaddNearest(Vector a, Vector b, Vector c) {
        return _mm512_fmadd_round_pd(a, b, c, kNearest);
    }
    static constexpr bool LinesExact() { return true; }

    // q = round(i / j) from the hardware's reciprocal estimate (relative error e0 < 2^-14), refined by one
    // third-order step r (1 + e + e^2) with e = 1 - j r: the relative error falls to e0^3 plus a few
    // roundings, below 2^-41, so |i r - i / j| < 2^34 * 2^-41 < 1/2.
    DIVISORS_VECTOR_INLINE static Vector Quotients(Vector candidate, Vector divisors) {
        const Vector estimate = _mm512_maskz_rcp14_pd(0xFF, divisors);
        const Vector error = Fnmadd<Avx512Lanes>(divisors, estimate, Broadcast(1.0));
        const Vector reciprocal = Fmadd(estimate, Fmadd(error, error, error), estimate);
        return FmaddNearest(candidate, reciprocal, Broadcast(kRoundingMagic)) - Broadcast(kRoundingMagic);
    }

    // Any zero among eight vectors of remainders: one compare of their product (step 4 in
    // OddDivisorScan.cpp).
    DIVISORS_VECTOR_INLINE static bool AnyZero(Vector r0, Vector r1, Vector r2, Vector r3, Vector r4,
                                               Vector r5, Vector r6, Vector r7) {
        const Vector product = _mm512_mul_pd(_mm512_mul_pd(_mm512_mul_pd(r0, r1), _mm512_mul_pd(r2, r3)),
                                             _mm512_mul_pd(_mm512_mul_pd(r4, r5), _mm512_mul_pd(r6, r7)));
        return _mm512_cmp_pd_mask(product, _mm512_setzero_pd(), _CMP_EQ_OQ) != 0;
    }

    template <class Remainders>
    DIVISORS_VECTOR_INLINE static bool GroupHasZero(const Remainders& remainders) {
        return AnyZero(remainders(0), remainders(1), remainders(2), remainders(3), remainders(4),
                       remainders(5), remainders(6), remainders(7));
    }

    DIVISORS_VECTOR_INLINE static __mmask8 ZeroLanes(Vector remainders, unsigned valid) {
        return _mm512_mask_cmp_pd_mask(static_cast<__mmask8>(valid), remainders, _mm512_setzero_pd(),
                                       _CMP_EQ_OQ);
    }
};

using Lanes = Avx512Lanes;

// Stretches. From large divisors on, i / j changes so slowly that one integer quotient q serves a stretch of
// consecutive divisors: when |q - i / j| < 1 for every j of the stretch, j divides i exactly when i - q j = 0
// (a dividing j has the integer quotient i / j, and the only integer closer than 1 to it is itself). From one
// divisor to the next the remainder i - q j then changes by -2q: one exact addition per divisor.
//
// A block is 64 stretches of S consecutive divisors side by side, one per lane of eight vectors: lane m
// starts at j0 = J + 2 S m. Its q is i / j0, divided to within an ulp and rounded to nearest: off by at most
// 1/2 + 2^-18; over the stretch i / j falls by less than 2 S i / J^2, which S <= J^2 / (8 i) keeps below 1/4.
// So |q - i / j| < 1 everywhere. Each remainder is an integer with |i - q j| < j < 2^34 and q j < 2^35: the
// first comes exact from one fused multiply-add, the others from exact additions. A zero anywhere in the
// block means a divisor somewhere in it; the block is then scanned again in order to find the first.
constexpr std::int64_t kStretchLanes = 8 * kLanes<Lanes>;
constexpr std::int64_t kMinStretch = 16;
constexpr std::int64_t kMaxStretch = 4096;

// S for a block of stretches from `first` within `remaining` divisors, or 0 when stretches do not pay.
std::int64_t StretchLength(std::int64_t candidate, std::int64_t first, std::int64_t remaining) {
    const double j = static_cast<double>(first);
    // A little under J^2 / (8 i), whatever the roundings of the estimate.
    const double bound = j / static_cast<double>(candidate) * j * (0.125 * 0.999);
    const std::int64_t length =
        std::min({bound < static_cast<double>(kMaxStretch) ? static_cast<std::int64_t>(bound) : kMaxStretch,
                  remaining / kStretchLanes});
    return length >= kMinStretch ? length : 0;
}

// The remainders and steps of one vector of eight stretches.
struct StretchVector {
    __m512d remainders;
    __m512d step;
};

DIVISORS_VECTOR_INLINE StretchVector StartStretches(__m512d candidate, __m512d laneFirsts, double vectorSpan,
                                                    int vector) {
    const __m512d firsts = laneFirsts + Lanes::Broadcast(vectorSpan * vector);
    const __m512d q = Lanes::RoundToNearest(candidate / firsts);
    return {Fnmadd<Lanes>(q, firsts, candidate), q * Lanes::Broadcast(-2.0)};
}

// Named vectors, not an array: the compiler keeps all sixteen in registers.
DIVISORS_VECTOR_FUNCTION bool StretchesHaveDivisor(std::int64_t candidate, std::int64_t first,
                                                   std::int64_t length) {
    const __m512d i = Lanes::Broadcast(static_cast<double>(candidate));
    const double laneSpan = 2.0 * static_cast<double>(length);
    const __m512d laneFirsts = Lanes::Fmadd(Lanes::LaneIndices(), Lanes::Broadcast(laneSpan),
                                            Lanes::Broadcast(static_cast<double>(first)));
    const double vectorSpan = kLanes<Lanes> * laneSpan;
    auto [r0, s0] = StartStretches(i, laneFirsts, vectorSpan, 0);
    auto [r1, s1] = StartStretches(i, laneFirsts, vectorSpan, 1);
    auto [r2, s2] = StartStretches(i, laneFirsts, vectorSpan, 2);
    auto [r3, s3] = StartStretches(i, laneFirsts, vectorSpan, 3);
    auto [r4, s4] = StartStretches(i, laneFirsts, vectorSpan, 4);
    auto [r5, s5] = StartStretches(i, laneFirsts, vectorSpan, 5);
    auto [r6, s6] = StartStretches(i, laneFirsts, vectorSpan, 6);
    auto [r7, s7] = StartStretches(i, laneFirsts, vectorSpan, 7);
    for (std::int64_t k = 0;;) {
        if (Lanes::AnyZero(r0, r1, r2, r3, r4, r5, r6, r7))
            return true;
        if (++k == length)
            return false;
        r0 = _mm512_add_pd(r0, s0);
        r1 = _mm512_add_pd(r1, s1);
        r2 = _mm512_add_pd(r2, s2);
        r3 = _mm512_add_pd(r3, s3);
        r4 = _mm512_add_pd(r4, s4);
        r5 = _mm512_add_pd(r5, s5);
        r6 = _mm512_add_pd(r6, s6);
        r7 = _mm512_add_pd(r7, s7);
    }
}

} // namespace

DIVISORS_VECTOR_FUNCTION std::int64_t
FirstDividingOffsetAvx512(std::int64_t candidate, std::int64_t firstDivisor, std::int64_t count) {
    std::int64_t done = 0;
    if (firstDivisor >= kLinearFrom) {
        while (const std::int64_t length = StretchLength(candidate, firstDivisor + 2 * done, count - done)) {
            const std::int64_t first = firstDivisor + 2 * done;
            const std::int64_t blockCount = kStretchLanes * length;
            if (StretchesHaveDivisor(candidate, first, length))
                return done + FirstHitInOrder<Lanes>(candidate, first, blockCount);
            done += blockCount;
        }
    }
    return done + FirstHitInOrder<Lanes>(candidate, firstDivisor + 2 * done, count - done);
}

} // namespace divisors::detail
