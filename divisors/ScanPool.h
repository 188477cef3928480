#pragma once
// Worker threads of the idle scheduling class that help the calling thread with one job at a time. The
// calling thread never waits for a worker: a worker still inside a job after it has ended holds it until it
// leaves. docs/design.md ("The divisor loop") gives the reasons and the hand-off.

#include "framework/core/ForTests.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace divisors {

class ScanPool {
public:
    class Job {
    public:
        // Runs on every worker that takes the job, concurrently; returns when the job has no work left for it
        // or Stopping() is true. Touches nothing but the job's own state.
        virtual void Work() = 0;
        bool Stopping() const { return stopping_.load(std::memory_order_acquire); }
        // True while a worker is inside the job or an offer of it waits: the job may then be neither started
        // again nor destroyed. Once false, everything the workers wrote into it is visible.
        bool Held() const { return holders_.load(std::memory_order_acquire) != 0; }

    protected:
        ~Job() = default;

    private:
        friend class ScanPool;
        std::atomic<bool> stopping_{false};
        std::atomic<unsigned> holders_{0}; // workers inside and offers not taken
    };

    // The process's pool, started on first use with one worker fewer than Ovelund::AvailableProcessors().
    // Never destroyed; at exit its workers go back to the normal scheduling class where permitted.
    static ScanPool& Shared();

    // Starts `workers` workers, fewer where the system refuses more threads.
    explicit ScanPool(unsigned workers);
    ScanPool(const ScanPool&) = delete;
    ScanPool& operator=(const ScanPool&) = delete;
    // Stops and joins the workers, with no job started; jobs they are still inside must outlive the pool.
    ~ScanPool();

    unsigned Workers() const { return workerCount_; }

    // Moves the workers back to the normal scheduling class where the system permits it; returns how many.
    unsigned ReturnWorkersToNormalClass();

    // Offers `job`, which must not be Held(), to `most` workers, those outside a job first. False, with
    // nothing offered, when that is none or a job is started and not finished.
    static constexpr unsigned kEveryWorker = ~0u;
    bool TryStart(Job& job, unsigned most = kEveryWorker);
    // Ends the started `job` without waiting: it is told to stop, and the offers not taken are withdrawn.
    void Finish(Job& job);

    // Runs `hook` inside TryStart once every offer is made and before any worker is woken.
    OVELUND_FOR_TESTS void SetOffersMadeHook(std::function<void()> hook) { offersMade_ = std::move(hook); }

private:
    struct alignas(64) Worker {
        std::atomic<Job*> offer{nullptr};     // an offer not taken yet; counts as a holder of its job
        std::atomic<std::uint32_t> signal{0}; // slept on: kBusy while taking or in a job, + kSignal per offer
        bool skipped = false;                 // TryStart's own: busy when the offers began
        std::thread thread;
    };
    void Offer(Worker& worker, Job& job, Worker*& toWake);
    void Run(Worker& self);
    void WakeOffered();
    static void LetGo(Job& job);

    std::unique_ptr<Worker[]> workers_;
    unsigned workerCount_ = 0;
    std::atomic<Job*> started_{nullptr};
    std::atomic<bool> shuttingDown_{false};
    std::function<void()> offersMade_;
};

// Ends the job when it goes out of scope, on every way out.
class StartedSession {
public:
    StartedSession(ScanPool& pool, ScanPool::Job& job) : pool_(pool), job_(job) {}
    StartedSession(const StartedSession&) = delete;
    StartedSession& operator=(const StartedSession&) = delete;
    ~StartedSession() { pool_.Finish(job_); }

private:
    ScanPool& pool_;
    ScanPool::Job& job_;
};

} // namespace divisors
