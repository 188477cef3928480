#pragma once
// The vector kernels' divisor loop, written once over a lane-traits type per instruction set. Only a kernel's
// source includes it, after defining DIVISORS_VECTOR_TARGET, its target attribute string. Everything here is
// in an anonymous namespace, so each kernel compiles its own copy for its instruction set and no symbol of it
// is shared with the rest of the program.
//
// Lanes, the traits: the type Vector, a vector of doubles, and static members (DIVISORS_VECTOR_INLINE where
// they use vector instructions):
//   Broadcast(x), LaneIndices()     x in every lane; 0, 1, 2, ... lane by lane
//   Fmadd(a, b, c)                  a b + c, rounded once
//   RoundToNearest                  to the nearest integer, whatever MXCSR says
//   Quotients(i, j)                 an integer quotient per divisor, i / j whenever j divides i
//   FmaddNearest(a, b, c)           a b + c rounded to nearest (the lines' quotients, see kLinearFrom)
//   LinesExact()                    whether FmaddNearest does round to nearest now
//   GroupHasZero(remainders)        whether any lane of remainders(0), remainders(1), ... is zero, for the
//                                   kGroupDivisors / kLanes vectors of a group
//   ZeroLanes(r, valid)             the bits of the valid lanes of r that are zero
// Sums, differences, products and quotients of vectors are the compilers' lane-wise operators, and loads and
// stores plain dereferences (the vector types may alias double), as the intrinsics define them.

#include "divisors/OddDivisorScanDetail.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#ifndef DIVISORS_VECTOR_TARGET
#error "a kernel defines DIVISORS_VECTOR_TARGET, its target attribute, before it includes this header"
#endif

#define DIVISORS_VECTOR_FUNCTION __attribute__((target(DIVISORS_VECTOR_TARGET)))
#define DIVISORS_VECTOR_INLINE __attribute__((target(DIVISORS_VECTOR_TARGET), always_inline)) inline

namespace divisors::detail {
namespace {

// Doubles per vector.
template <class Lanes> constexpr std::int64_t kLanes = sizeof(typename Lanes::Vector) / sizeof(double);

// Round to nearest, exceptions suppressed: for the rounding instructions of both sets.
constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

// Aligned, as kGroupOffsets and PlannedLines are.
template <class Lanes> DIVISORS_VECTOR_INLINE typename Lanes::Vector Load(const double* from) {
    return *reinterpret_cast<const typename Lanes::Vector*>(from);
}

template <class Lanes> DIVISORS_VECTOR_INLINE void Store(double* to, typename Lanes::Vector value) {
    *reinterpret_cast<typename Lanes::Vector*>(to) = value;
}

// c - a b, rounded once.
template <class Lanes>
DIVISORS_VECTOR_INLINE typename Lanes::Vector Fnmadd(typename Lanes::Vector a, typename Lanes::Vector b,
                                                     typename Lanes::Vector c) {
    return Lanes::Fmadd(-a, b, c);
}

// How a group's quotients come: from the traits' per-divisor quotients, or from the group's line.
enum class Method { Quotients, Line };

// Everything a group's remainders depend on. The line is used by the linear method only.
template <class Lanes> struct Group {
    typename Lanes::Vector candidate;
    typename Lanes::Vector firstDivisor;
    typename Lanes::Vector slope;
    typename Lanes::Vector interceptPlusMagic;
};

template <class Lanes, Method method>
DIVISORS_VECTOR_INLINE typename Lanes::Vector Remainders(const Group<Lanes>& group, int vector) {
    const auto divisors = group.firstDivisor + Load<Lanes>(kGroupOffsets.data() + kLanes<Lanes> * vector);
    const auto quotients = method == Method::Line
                               ? Lanes::FmaddNearest(group.slope, divisors, group.interceptPlusMagic) -
                                     Lanes::Broadcast(kRoundingMagic)
                               : Lanes::Quotients(group.candidate, divisors);
    return Fnmadd<Lanes>(quotients, divisors, group.candidate);
}

// The lines of a chunk's groups (see kLinearFrom in OddDivisorScanDetail.h).
template <class Lanes>
DIVISORS_VECTOR_INLINE void PlanLines(PlannedLines& lines, typename Lanes::Vector candidate,
                                      double inverseCandidate, std::int64_t firstDivisor, int groups) {
    constexpr double kGroupSpan = 2.0 * kGroupDivisors;
    const auto laneSpans = Lanes::LaneIndices() * Lanes::Broadcast(kGroupSpan);
    const auto toCentre = Lanes::Broadcast(static_cast<double>(kGroupDivisors - 1));
    const auto inverse = Lanes::Broadcast(inverseCandidate);
    const auto negativeInverse = Lanes::Broadcast(-inverseCandidate);
    const auto magic = Lanes::Broadcast(kRoundingMagic);
    for (int group = 0; group < groups; group += kLanes<Lanes>) {
        const double first = static_cast<double>(firstDivisor) + kGroupSpan * group;
        const auto firsts = Lanes::Broadcast(first) + laneSpans;
        const auto centres = firsts + toCentre;
        const auto quotients = candidate / centres;
        const auto tangentSlopes = quotients * quotients * negativeInverse;
        const auto tangentIntercepts = Fnmadd<Lanes>(tangentSlopes, centres, quotients);
        const auto intercepts = Lanes::RoundToNearest(tangentIntercepts);
        // 1 / c = (i / c) / i.
        const auto inverseCentres = quotients * inverse;
        const auto slopes = Lanes::Fmadd(tangentIntercepts - intercepts, inverseCentres, tangentSlopes);
        Store<Lanes>(lines.firstDivisor + group, firsts);
        Store<Lanes>(lines.slope + group, slopes);
        Store<Lanes>(lines.interceptPlusMagic + group, intercepts + magic);
    }
}

// A group's remainders, vector by vector, for the traits' GroupHasZero.
template <class Lanes, Method method> struct GroupRemainders {
    const Group<Lanes>& group;
    DIVISORS_VECTOR_INLINE typename Lanes::Vector operator()(int vector) const {
        return Remainders<Lanes, method>(group, vector);
    }
};

template <class Lanes, Method method> DIVISORS_VECTOR_INLINE bool GroupHasDivisor(const Group<Lanes>& group) {
    return Lanes::GroupHasZero(GroupRemainders<Lanes, method>{group});
}

// The first dividing offset among the group's `count` divisors, or count.
template <class Lanes, Method method>
DIVISORS_VECTOR_INLINE std::int64_t FirstHit(const Group<Lanes>& group, std::int64_t count) {
    constexpr std::int64_t kVectorLanes = kLanes<Lanes>;
    for (int vector = 0; kVectorLanes * vector < count; ++vector) {
        const std::int64_t lanes = count - kVectorLanes * vector;
        const unsigned valid = lanes >= kVectorLanes ? (1u << kVectorLanes) - 1 : (1u << lanes) - 1;
        const auto hits = Lanes::ZeroLanes(Remainders<Lanes, method>(group, vector), valid);
        if (hits != 0)
            return kVectorLanes * vector + __builtin_ctz(hits);
    }
    return count;
}

// The divisors in order, group by group, each with its own quotient: from the lines from kLinearFrom on (when
// the lines are exact), else from the traits' quotients. The last, partial group goes vector by vector, with
// the lanes beyond the block left out.
template <class Lanes>
DIVISORS_VECTOR_FUNCTION std::int64_t FirstHitInOrder(std::int64_t candidate, std::int64_t firstDivisor,
                                                      std::int64_t count) {
    const double exactCandidate = static_cast<double>(candidate);
    Group<Lanes> group{Lanes::Broadcast(exactCandidate), {}, {}, {}};
    std::int64_t done = 0;
    if (firstDivisor >= kLinearFrom && Lanes::LinesExact()) {
        const double inverseCandidate = 1.0 / exactCandidate;
        PlannedLines lines;
        while (count - done >= kGroupDivisors) {
            const int groups =
                static_cast<int>(std::min<std::int64_t>(kChunkGroups, (count - done) / kGroupDivisors));
            PlanLines<Lanes>(lines, group.candidate, inverseCandidate, firstDivisor + 2 * done, groups);
            for (int g = 0; g < groups; ++g, done += kGroupDivisors) {
                group.firstDivisor = Lanes::Broadcast(lines.firstDivisor[g]);
                group.slope = Lanes::Broadcast(lines.slope[g]);
                group.interceptPlusMagic = Lanes::Broadcast(lines.interceptPlusMagic[g]);
                if (GroupHasDivisor<Lanes, Method::Line>(group))
                    return done + FirstHit<Lanes, Method::Line>(group, kGroupDivisors);
            }
        }
    } else {
        for (; count - done >= kGroupDivisors; done += kGroupDivisors) {
            group.firstDivisor = Lanes::Broadcast(static_cast<double>(firstDivisor + 2 * done));
            if (GroupHasDivisor<Lanes, Method::Quotients>(group))
                return done + FirstHit<Lanes, Method::Quotients>(group, kGroupDivisors);
        }
    }
    group.firstDivisor = Lanes::Broadcast(static_cast<double>(firstDivisor + 2 * done));
    return done + FirstHit<Lanes, Method::Quotients>(group, count - done);
}

} // namespace
} // namespace divisors::detail
