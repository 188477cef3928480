// What handing a scan to the worker pool costs the calling thread (the user-interface thread), timed on that
// thread, in two parts:
// - the pool's hand-off: TryStart of a job with every worker asleep, and Finish once the workers are inside
//   it, each against the baseline of waking one sleeping thread of the bench's own (an idle-class thread in
//   an atomic wait, as the workers sleep), measured in the same rounds; then TryStart with every worker
//   still inside an earlier job, which wakes none: the offers alone;
// - whole scans of primes just above the calling thread's own prefix, where the hand-over is largest beside
//   the scan, with the pool on against the pool off (the one-thread loop) as the baseline, alternately.
// Each round begins after a pause in which every thread has gone back to sleep. The bench uses the pool's
// public calls alone, so that the same file builds against older code for runs side by side.
//
// Usage: scan_handover_bench [--rounds N] (default 2000 for the hand-off, a tenth of that per scan). Exits
// with 1 when a scan's answer or hook-call count differs from the plain loop's, or an argument is not
// understood.

#include "divisors/OddDivisorScan.h"
#include "divisors/ScanPool.h"
#include "framework/runtime/BackgroundTask.h"
#include "framework/runtime/ThreadPriority.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPause = std::chrono::milliseconds(1);
// How long a round waits for the workers to come before it finishes the job without them (a loaded machine).
constexpr auto kMostJoinWait = std::chrono::milliseconds(20);

double Microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

struct Spread {
    double median;
    double p90;
};

Spread Of(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 9 / 10]};
}

// A thread of the bench's own that sleeps as the workers do and answers each wake-up.
class Sleeper {
public:
    Sleeper()
        : thread_([this] {
              Ovelund::LowerThreadToIdlePriority();
              std::uint32_t seen = 0;
              while (!stop_.load()) {
                  word_.wait(seen);
                  seen = word_.load();
                  answered_.fetch_add(1);
              }
          }) {}
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;
    ~Sleeper() {
        stop_ = true;
        word_.fetch_add(1);
        word_.notify_one();
        thread_.join();
    }
    // The waker's part of one wake-up; returns once the sleeper has answered, with the time the waker spent.
    Clock::duration Wake() {
        const unsigned before = answered_.load();
        const Clock::time_point start = Clock::now();
        word_.fetch_add(1);
        word_.notify_one();
        const Clock::duration spent = Clock::now() - start;
        while (answered_.load() == before)
            std::this_thread::yield();
        return spent;
    }

private:
    std::atomic<std::uint32_t> word_{0};
    std::atomic<unsigned> answered_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class JoiningJob final : public divisors::ScanPool::Job {
public:
    void Work() override {
        joined.fetch_add(1);
        while (!Stopping() || !gateOpen.load()) {
        }
    }
    std::atomic<unsigned> joined{0};
    std::atomic<bool> gateOpen{true}; // false: the workers stay inside, as if held back
};

void HandOff(int rounds) {
    divisors::ScanPool& pool = divisors::ScanPool::Shared();
    JoiningJob job;
    std::vector<double> wake, start, finish;
    int allJoined = 0;
    auto sleeper = std::make_unique<Sleeper>();
    for (int round = 0; round < rounds; ++round) {
        std::this_thread::sleep_for(kPause);
        wake.push_back(Microseconds(sleeper->Wake()));
        std::this_thread::sleep_for(kPause);
        job.joined = 0;
        const Clock::time_point before = Clock::now();
        if (!pool.TryStart(job))
            return;
        const Clock::time_point started = Clock::now();
        while (job.joined.load() < pool.Workers() && Clock::now() - started < kMostJoinWait)
            std::this_thread::yield();
        allJoined += job.joined.load() == pool.Workers() ? 1 : 0;
        const Clock::time_point finishing = Clock::now();
        pool.Finish(job);
        const Clock::time_point finished = Clock::now();
        while (job.Held())
            std::this_thread::yield();
        start.push_back(Microseconds(started - before));
        finish.push_back(Microseconds(finished - finishing));
    }
    sleeper.reset();
    // The offers alone, with no wake-up: every worker is still inside an earlier job.
    JoiningJob earlier;
    std::vector<double> offersAlone;
    if (pool.TryStart(earlier)) {
        while (earlier.joined.load() < pool.Workers())
            std::this_thread::yield();
        earlier.gateOpen = false;
        pool.Finish(earlier);
        for (int round = 0; round < rounds; ++round) {
            job.joined = 0;
            const Clock::time_point before = Clock::now();
            if (!pool.TryStart(job))
                return;
            const Clock::time_point started = Clock::now();
            pool.Finish(job);
            offersAlone.push_back(Microseconds(started - before));
        }
        earlier.gateOpen = true;
        while (earlier.Held() || job.Held())
            std::this_thread::yield();
    }
    const Spread baseline = Of(wake);
    std::printf("hand-off, %u workers, %d rounds (all workers came in %d)\n", pool.Workers(), rounds,
                allJoined);
    std::printf("  %-34s %8s %8s %8s\n", "", "median", "p90", "ratio");
    const auto print = [&](const char* what, const Spread& spread) {
        std::printf("  %-34s %6.2f us %6.2f us %7.2fx\n", what, spread.median, spread.p90,
                    spread.median / baseline.median);
    };
    print("waking one sleeping thread", baseline);
    print("TryStart, every worker asleep", Of(start));
    print("Finish, every worker inside", Of(finish));
    if (!offersAlone.empty())
        print("TryStart, every worker busy", Of(offersAlone));
}

// Times scans of the first prime with more than `divisors` divisors, pool off and on alternately; false when
// a scan's answer differs from the plain loop's.
bool Scans(std::int64_t divisors, int rounds) {
    std::int64_t prime = 2 * divisors + 5;
    while (divisors::FirstOddDivisor(prime) != 0)
        prime += 2;
    const std::uint64_t hookCalls = static_cast<std::uint64_t>((prime - 3) / 2);
    const divisors::ParallelScan defaults = divisors::CurrentParallelScan();
    std::vector<double> alone, shared;
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        for (const bool pool : {false, true}) {
            divisors::SetParallelScan(pool);
            std::this_thread::sleep_for(kPause);
            const std::uint64_t callsBefore = Ovelund::RuntimeBackgroundTaskCount();
            const Clock::time_point before = Clock::now();
            const std::int64_t divisor = divisors::FirstOddDivisor(prime);
            const Clock::duration spent = Clock::now() - before;
            same = same && divisor == 0 && Ovelund::RuntimeBackgroundTaskCount() - callsBefore == hookCalls;
            (pool ? shared : alone).push_back(Microseconds(spent));
        }
    }
    divisors::SetParallelScan(defaults);
    const Spread off = Of(alone);
    const Spread on = Of(shared);
    std::printf("  %-12lld %-10llu %8.1f us %8.1f us %8.1f us %8.1f us %6.3f%s\n",
                static_cast<long long>(prime), static_cast<unsigned long long>(hookCalls), off.median,
                on.median, off.p90, on.p90, on.median / off.median,
                same ? "" : "  DIFFERS from the plain loop");
    return same;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 2000;
    for (int n = 1; n < argc; ++n) {
        const std::string argument = argv[n];
        if (argument == "--rounds" && n + 1 < argc) {
            rounds = std::max(10, std::stoi(argv[++n]));
        } else {
            std::fprintf(stderr, "usage: scan_handover_bench [--rounds N]\n");
            return 1;
        }
    }
    if (divisors::ScanPool::Shared().Workers() == 0) {
        std::printf("one processor: the pool has no workers, and no scan is handed over\n");
        return 0;
    }
    HandOff(rounds);

    const std::int64_t serial = divisors::CurrentParallelScan().serialDivisors;
    const std::int64_t range = divisors::CurrentParallelScan().rangeDivisors;
    std::printf("\nscans just above the calling thread's %lld divisors, %d rounds\n",
                static_cast<long long>(serial), rounds / 10);
    std::printf("  %-12s %-10s %11s %11s %11s %11s %6s\n", "prime", "divisors", "off median", "on median",
                "off p90", "on p90", "on/off");
    bool agree = true;
    for (const std::int64_t ranges : {1, 4, 16})
        agree = Scans(serial + ranges * range, rounds / 10) && agree;
    return agree ? 0 : 1;
}
