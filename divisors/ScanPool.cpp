/*
 * Runs a fixed set of idle-priority worker threads that help with one started job at a time.
 * TryStart claims the single started slot, sets the job's holder count and puts an offer in each
 * chosen worker's slot. A worker takes its offer, wakes other offered workers, runs Work and then
 * drops its hold. Finish stops the job, withdraws untaken offers and frees the slot without
 * waiting, so the job stays Held until its last worker leaves.
 */
#include "divisors/ScanPool.h"

#include "framework/core/Assert.h"
#include "framework/runtime/Processors.h"
#include "framework/runtime/ThreadPriority.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace divisors {
namespace {

// Low bit of a worker's signal word, set while it takes an offer or works; kSignal steps above it,
// so each offer or shutdown changes the value a sleeping worker waits on.
constexpr std::uint32_t kBusy = 1;
constexpr std::uint32_t kSignal = 2;

} // namespace

ScanPool& ScanPool::Shared() {
    static ScanPool* const pool = [] {
        auto* const shared = new ScanPool(Ovelund::AvailableProcessors() - 1);
        std::atexit([] { Shared().ReturnWorkersToNormalClass(); });
        return shared;
    }();
    return *pool;
}

ScanPool::ScanPool(unsigned workers) : workers_(std::make_unique<Worker[]>(workers)) {
    // workerCount_ rises only after a thread has started, so every loop over workerCount_ touches
    // only workers that run.
    for (; workerCount_ < workers; ++workerCount_) {
        Worker& worker = workers_[workerCount_];
        try {
            worker.thread = std::thread([this, &worker] { Run(worker); });
        } catch (const std::system_error&) {
            break; // the process may not start more threads: work with those started
        }
    }
}

ScanPool::~ScanPool() {
    OVELUND_ASSERT(started_.load() == nullptr);
    // Set before the signal bump, so a worker woken by it, or one about to sleep, sees shutdown
    // once it finds no offer.
    shuttingDown_.store(true);
    for (unsigned n = 0; n < workerCount_; ++n) {
        workers_[n].signal.fetch_add(kSignal);
        workers_[n].signal.notify_one();
    }
    for (unsigned n = 0; n < workerCount_; ++n) {
        workers_[n].thread.join();
        OVELUND_ASSERT(workers_[n].offer.load() == nullptr);
    }
}

unsigned ScanPool::ReturnWorkersToNormalClass() {
    unsigned returned = 0;
    for (unsigned n = 0; n < workerCount_; ++n)
        returned += Ovelund::ReturnToNormalClass(workers_[n].thread) ? 1 : 0;
    return returned;
}

bool ScanPool::TryStart(Job& job, unsigned most) {
    const unsigned offers = std::min(most, workerCount_);
    Job* none = nullptr;
    // The exchange both claims the single started slot and fails while an earlier job is still
    // started.
    if (offers == 0 || !started_.compare_exchange_strong(none, &job, std::memory_order_acquire))
        return false;
    OVELUND_ASSERT(!job.Held());
    job.stopping_.store(false, std::memory_order_relaxed);
    // Counted before any offer is visible, so a worker's early LetGo cannot bring the count to
    // zero while offers remain.
    job.holders_.store(offers, std::memory_order_relaxed);
    // Free workers first, then those still inside an earlier job; offered to all, in any order.
    const bool choose = offers < workerCount_;
    Worker* toWake = nullptr;
    unsigned made = 0;
    for (unsigned n = 0; n < workerCount_ && made < offers; ++n) {
        Worker& worker = workers_[n];
        worker.skipped = choose && (worker.signal.load() & kBusy) != 0;
        if (!worker.skipped) {
            Offer(worker, job, toWake);
            ++made;
        }
    }
    // Fills what the first pass left over; it runs only when that pass visited every worker, so no
    // stale skipped flag is read.
    for (unsigned n = 0; n < workerCount_ && made < offers; ++n) {
        if (workers_[n].skipped) {
            Offer(workers_[n], job, toWake);
            ++made;
        }
    }
    if (offersMade_)
        offersMade_();
    // The last free worker offered the job wakes those offered before it.
    if (toWake)
        toWake->signal.notify_one();
    return true;
}

void ScanPool::Offer(Worker& worker, Job& job, Worker*& toWake) {
    Job* const before = worker.offer.exchange(&job);
    OVELUND_ASSERT(before == nullptr);
    // A worker with kBusy clear may be asleep, so the last such worker offered becomes the one
    // TryStart wakes.
    if ((worker.signal.fetch_add(kSignal) & kBusy) == 0)
        toWake = &worker;
}

void ScanPool::Finish(Job& job) {
    OVELUND_ASSERT(started_.load(std::memory_order_relaxed) == &job);
    job.stopping_.store(true, std::memory_order_release);
    for (unsigned n = 0; n < workerCount_; ++n) {
        Job* expected = &job;
        // Only offers still naming this job are withdrawn, and each counted as a holder, so this
        // call lets it go in the worker's place.
        if (workers_[n].offer.compare_exchange_strong(expected, nullptr))
            LetGo(job);
    }
    started_.store(nullptr, std::memory_order_release);
}

void ScanPool::LetGo(Job& job) {
    // Release pairs with the acquire in Held, so the last holder's writes are visible once the
    // count reads zero.
    const unsigned holders = job.holders_.fetch_sub(1, std::memory_order_release);
    OVELUND_ASSERT(holders > 0);
}

void ScanPool::WakeOffered() {
    for (unsigned n = 0; n < workerCount_; ++n) {
        Worker& worker = workers_[n];
        if (worker.offer.load() != nullptr && (worker.signal.load() & kBusy) == 0)
            worker.signal.notify_one();
    }
}

void ScanPool::Run(Worker& self) {
    Ovelund::LowerThreadToIdlePriority();
    for (;;) {
        self.signal.fetch_or(kBusy);
        if (Job* job = self.offer.exchange(nullptr)) {
            // Passes TryStart's single wake-up on to the other offered workers that sleep.
            WakeOffered();
            if (!job->Stopping())
                job->Work();
            LetGo(*job);
            continue;
        }
        // Free from here: an offer made before this is seen below, one made after changes the signal.
        const std::uint32_t seen = self.signal.fetch_and(~kBusy) & ~kBusy;
        // Catches an offer whose Offer call still saw kBusy and so picked no one to wake this
        // worker.
        if (self.offer.load() != nullptr)
            continue;
        if (shuttingDown_.load())
            return;
        self.signal.wait(seen);
    }
}

} // namespace divisors
