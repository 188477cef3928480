// A flag raised for the life of a scope: each scope gives back the value it found, nested ones and those an
// exception leaves too.

#include "framework/core/FlagScope.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(FlagScope, EachScopeGivesBackTheValueItFound) {
    bool flag = false;
    {
        const Ovelund::FlagScope outer(flag);
        EXPECT_TRUE(flag);
        {
            const Ovelund::FlagScope inner(flag);
            EXPECT_TRUE(flag);
        }
        EXPECT_TRUE(flag) << "the inner scope lowered the outer one's flag";
        EXPECT_THROW(
            {
                const Ovelund::FlagScope inner(flag);
                throw std::runtime_error("unwinding");
            },
            std::runtime_error);
        EXPECT_TRUE(flag) << "an exception leaving the inner scope lowered the outer one's flag";
    }
    EXPECT_FALSE(flag);
    EXPECT_THROW(
        {
            const Ovelund::FlagScope scope(flag);
            throw std::runtime_error("unwinding");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}

} // namespace
