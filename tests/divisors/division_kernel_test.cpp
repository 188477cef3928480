// Each kernel called on one block of divisors, as the scans call it: blocks that start below, at and above
// the line method's threshold and end at the edges of a vector, a group, a chunk of lines and a block of
// stretches, with the first dividing divisor at such an edge, just past the block's end, or nowhere; in every
// rounding mode.

#include "divisors/OddDivisorScan.h"
#include "divisors/OddDivisorScanDetail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using divisors::DivisionKernel;
using divisors::detail::BlockScan;

constexpr std::int64_t kExactLimit = std::int64_t{1} << 34;

BlockScan BlockScanOf(DivisionKernel kernel) {
    switch (kernel) {
    case DivisionKernel::Avx512:
        return divisors::detail::FirstDividingOffsetAvx512;
    case DivisionKernel::Avx2:
        return divisors::detail::FirstDividingOffsetAvx2;
    case DivisionKernel::Scalar:
        break;
    }
    return divisors::detail::FirstDividingOffsetScalar;
}

// Sets the rounding mode of the calling thread (MXCSR included) for the object's life.
class RoundingMode {
public:
    explicit RoundingMode(int mode) : before_(std::fegetround()) { set_ = std::fesetround(mode) == 0; }
    RoundingMode(const RoundingMode&) = delete;
    RoundingMode& operator=(const RoundingMode&) = delete;
    ~RoundingMode() { std::fesetround(before_); }
    bool Set() const { return set_; }

private:
    int before_;
    bool set_ = false;
};

struct Block {
    std::int64_t firstDivisor;
    std::int64_t count;
};

std::ostream& operator<<(std::ostream& out, const Block& block) {
    return out << "block of " << block.count << " from " << block.firstDivisor;
}

// Every offset in the first two groups, and the offsets at the edges of stretches (the shortest are 16 long),
// chunks of lines (2048 divisors) and the block itself, before its end, at it and beyond.
std::set<std::int64_t> EdgeOffsets(std::int64_t count) {
    std::set<std::int64_t> offsets = {1023, 1024, 2047, 2048};
    for (std::int64_t offset = 0; offset <= 128; ++offset)
        offsets.insert(offset);
    for (const std::int64_t fromEnd : {-65, -64, -2, -1, 0, 1, 64})
        offsets.insert(count + fromEnd);
    std::erase_if(offsets, [](std::int64_t offset) { return offset < 0; });
    return offsets;
}

class DivisionKernelBlock : public ::testing::TestWithParam<DivisionKernel> {
protected:
    void SetUp() override {
        if (!divisors::DivisionKernelSupported(GetParam()))
            GTEST_SKIP() << "this processor lacks the instructions";
    }
};

// A candidate m n, with m a power of two and n = firstDivisor + 2 offset, has no odd divisor in the block
// but n itself: every other odd divisor of n is at most n / 3, below firstDivisor while n < 2 firstDivisor.
// So its first dividing offset is `offset`, or the block's length when n lies beyond it. The smallest and the
// largest power of two give small and large quotients.
TEST_P(DivisionKernelBlock, FindsTheFirstDividingOffsetAtTheEdgesInEveryRoundingMode) {
    const BlockScan scan = BlockScanOf(GetParam());
    std::vector<Block> blocks;
    // Below the threshold, across it, from its first odd divisor on, and where the AVX-512 kernel takes
    // stretches.
    for (const std::int64_t first : {65537LL, 131071LL, 131073LL, 16777217LL, 1073741825LL})
        for (const std::int64_t count : {0LL, 1LL, 3LL, 4LL, 5LL, 63LL, 64LL, 65LL, 127LL, 1023LL, 1024LL,
                                         1025LL, 2047LL, 2048LL, 2049LL, 4159LL, 16447LL, 65601LL})
            if (2 * (count + 64) < first)
                blocks.push_back({first, count});
    for (const int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        const RoundingMode rounding(mode);
        ASSERT_TRUE(rounding.Set()) << "rounding mode " << mode;
        for (const Block& block : blocks) {
            for (const std::int64_t offset : EdgeOffsets(block.count)) {
                const std::int64_t divisor = block.firstDivisor + 2 * offset;
                ASSERT_LT(divisor, 2 * block.firstDivisor) << block;
                const std::int64_t expected = std::min(offset, block.count);
                std::int64_t largest = 2 * divisor;
                while (2 * largest < kExactLimit)
                    largest *= 2;
                for (const std::int64_t candidate : {2 * divisor, largest}) {
                    ASSERT_EQ(scan(candidate, block.firstDivisor, block.count), expected)
                        << block << ", candidate " << candidate << ", rounding mode " << mode;
                }
            }
            // No odd divisor at all.
            ASSERT_EQ(scan(kExactLimit / 2, block.firstDivisor, block.count), block.count) << block;
        }
    }
}

std::string KernelName(const ::testing::TestParamInfo<DivisionKernel>& info) {
    switch (info.param) {
    case DivisionKernel::Scalar:
        return "Scalar";
    case DivisionKernel::Avx2:
        return "Avx2";
    case DivisionKernel::Avx512:
        return "Avx512";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Kernels, DivisionKernelBlock,
                         ::testing::Values(DivisionKernel::Scalar, DivisionKernel::Avx2,
                                           DivisionKernel::Avx512),
                         KernelName);

} // namespace
