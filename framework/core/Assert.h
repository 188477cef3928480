#pragma once
// OVELUND_ASSERT(condition) states an invariant. Builds with OVELUND_ASSERTIONS (those with the tests or the
// fuzz targets) check it and abort with its place when it does not hold; other builds do not evaluate it.

namespace Ovelund {

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

} // namespace Ovelund

#ifdef OVELUND_ASSERTIONS
#define OVELUND_ASSERT(condition)                                                                            \
    (static_cast<bool>(condition) ? static_cast<void>(0)                                                     \
                                  : ::Ovelund::AssertionFailed(#condition, __FILE__, __LINE__))
#else
#define OVELUND_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
