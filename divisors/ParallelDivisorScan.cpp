// The scan over all cores: a job of ranges (divisors/DivisorRanges) that the calling thread drives and the
// pool's workers help with.

#include "divisors/DivisorRanges.h"
#include "divisors/OddDivisorScanDetail.h"
#include "divisors/ScanPool.h"
#include "framework/core/FlagScope.h"
#include "framework/runtime/Processors.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace divisors::detail {
namespace {

constexpr std::int64_t kMostRanges = std::int64_t{1} << 20;

// A job that no worker holds and no calling thread drives, made when none is free; jobs are kept for the
// process's life (docs/design.md says why). Used on the calling thread only.
DivisorRanges& FreeJob() {
    static auto* const jobs = new std::vector<std::unique_ptr<DivisorRanges>>;
    for (const std::unique_ptr<DivisorRanges>& job : *jobs)
        if (!job->driven && !job->Held())
            return *job;
    return *jobs->emplace_back(std::make_unique<DivisorRanges>());
}

} // namespace

unsigned HelpingWorkers() {
    const unsigned processors = Ovelund::AvailableProcessorsNow();
    return std::min(ScanPool::Shared().Workers(), processors - 1);
}

bool ScanOnAllCores(unsigned helpers, std::int64_t candidate, std::int64_t firstDivisor, std::int64_t count,
                    std::int64_t rangeDivisors, BlockScan scan, std::int64_t& offset) {
    if (helpers == 0)
        return false;
    ScanPool& pool = ScanPool::Shared();
    // Bounds the answer slots (8 bytes a range) whatever the settings.
    const std::int64_t length = std::max(rangeDivisors, RangesCovering(count, kMostRanges));
    DivisorRanges& job = FreeJob();
    try {
        job.Reset(candidate, firstDivisor, count, length, scan);
    } catch (const std::bad_alloc&) {
        return false; // no memory for the answer slots: the calling thread scans alone
    }
    if (!pool.TryStart(job, helpers))
        return false;
    const Ovelund::FlagScope driving(job.driven);
    const StartedSession session(pool, job);
    offset = job.Drive();
    return true;
}

} // namespace divisors::detail
