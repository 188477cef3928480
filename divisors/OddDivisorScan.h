#pragma once
// The prime search's divisor loop: the first odd j in [3, i - 2] that divides i, tried in ascending order,
// with one hook call (Ovelund::RuntimeBackgroundTask) after each j that does not divide. Result and hook
// count are the plain loop's on every path; a candidate below 3 gives 0 with no call. docs/design.md ("The
// divisor loop") gives the kernels, their exactness below 2^34 and the pool.

#include <cstdint>

namespace divisors {

// How a scan is spread over the cores. Set and read on the calling thread (the user-interface thread);
// every scan reads the settings as it begins.
struct ParallelScan {
    // False: every scan runs on the calling thread alone, as with a pool of no workers.
    bool enabled = true;
    // Divisors the calling thread scans alone before the workers join in (bench/divisor_scan_bench measures
    // where the pool starts to win).
    std::int64_t serialDivisors = std::int64_t{1} << 22;
    // Divisors per range handed out.
    std::int64_t rangeDivisors = std::int64_t{1} << 18;
};
// Both settings are kept within [0, 2^33] (serialDivisors) and [1, 2^33] (rangeDivisors): no candidate the
// kernels take has more divisors.
void SetParallelScan(const ParallelScan& settings);
// Turns the workers on or off, keeping the other settings.
void SetParallelScan(bool enabled);
ParallelScan CurrentParallelScan();
// The worker threads of the pool: one fewer than the processors the process may run on, read when the pool
// starts (this starts it). A scan offers its ranges to fewer when processors have been taken away since.
unsigned ParallelScanWorkers();

// The instruction sets the divisibility test has a kernel for. Scalar runs on every x86-64 processor.
enum class DivisionKernel { Scalar, Avx2, Avx512 };

// The fastest kernel this processor supports; FirstOddDivisor uses it.
DivisionKernel ActiveDivisionKernel();

bool DivisionKernelSupported(DivisionKernel kernel);

// The first odd j in [3, candidate - 2] that divides candidate, or 0 when there is none (a prime).
std::int64_t FirstOddDivisor(std::int64_t candidate);

// The same with a chosen kernel, for tests and benchmarks, spread over the cores as set. A kernel this
// processor does not support is not executed: the Scalar kernel answers instead.
std::int64_t FirstOddDivisorWith(DivisionKernel kernel, std::int64_t candidate);

// The reference: one 64-bit remainder and one hook call per divisor.
std::int64_t FirstOddDivisorPlain(std::int64_t candidate);

} // namespace divisors
