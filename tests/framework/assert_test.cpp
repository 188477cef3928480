// The test builds check invariants: one that does not hold ends the process with its place and condition.

#include "framework/core/Assert.h"

#include <gtest/gtest.h>

namespace {

int Evaluations(int& count) {
    return ++count;
}

TEST(AssertDeathTest, AnInvariantThatDoesNotHoldAbortsNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int count = 0;
    OVELUND_ASSERT(Evaluations(count) == 1);
    EXPECT_EQ(count, 1) << "the test builds evaluate the condition once";
    EXPECT_DEATH(OVELUND_ASSERT(count == 2), "assert_test.cpp:[0-9]+: invariant does not hold: count == 2");
}

} // namespace
