#pragma once
// One scan spread over the pool: its divisors cut into ranges that the calling thread and the workers take in
// turn, each range's answer in a slot of its own. Only the calling thread calls the hook, and it never waits
// for a worker; docs/design.md ("The divisor loop") says how.

#include "divisors/OddDivisorScanDetail.h"
#include "divisors/ScanPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace divisors::detail {

// How many ranges of `length` divisors cover `count` divisors (both within Reset's bounds).
constexpr std::int64_t RangesCovering(std::int64_t count, std::int64_t length) {
    return (count + length - 1) / length;
}

class DivisorRanges final : public ScanPool::Job {
public:
    // Prepares a scan of the divisors firstDivisor + 2k, 0 <= k < count, in ranges of rangeDivisors, while no
    // thread holds or drives the job: 3 <= firstDivisor < 2 kMostDivisors, count and rangeDivisors within
    // [0, kMostDivisors] and [1, kMostDivisors]. Throws std::bad_alloc, leaving the job as it was, when the
    // answer slots cannot be had.
    void Reset(std::int64_t candidate, std::int64_t firstDivisor, std::int64_t count,
               std::int64_t rangeDivisors, BlockScan scan);

    void Work() override;

    // The calling thread's part, with one hook call per divisor before the first that divides: returns that
    // divisor's offset k, or count.
    std::int64_t Drive();

    // Set while a calling thread drives the job: a scan started inside the hook must take another one.
    bool driven = false;

private:
    std::int64_t Length(std::int64_t range) const {
        return std::min(rangeDivisors_, count_ - range * rangeDivisors_);
    }
    void Scan(std::int64_t range);

    // Written by Reset alone, before the job is offered; read by every thread of the scan.
    std::int64_t candidate_ = 0;
    std::int64_t firstDivisor_ = 0;
    std::int64_t count_ = 0;
    std::int64_t rangeDivisors_ = 1;
    std::int64_t ranges_ = 0;
    BlockScan scan_ = nullptr;
    std::size_t capacity_ = 0; // answer slots allocated
    std::unique_ptr<std::atomic<std::int64_t>[]> answers_;
    std::atomic<std::int64_t> next_{0};
    std::atomic<std::int64_t> firstWithDivisor_{0};
};

} // namespace divisors::detail
