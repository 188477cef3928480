/*
 * Reports a broken invariant on standard error with its file and line, then aborts the process.
 */
#include "framework/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Ovelund {

void AssertionFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant does not hold: %s\n", file, line, condition);
    std::abort();
}

} // namespace Ovelund
