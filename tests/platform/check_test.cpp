/*
 * A failed check ends the process with its message; a passing one evaluates its condition once and
 * goes on.
 */
#include "platform/check.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

TEST(CheckDeathTest, StopsWithItsMessageInEveryBuild) {
    EXPECT_DEATH(TAVRIK_CHECK(1 + 1 == 3, "arithmetic is broken"), "arithmetic is broken");
}

TEST(Check, PassesSilentlyWhenTheConditionHolds) {
    int evaluated = 0;
    // Expanding the condition twice would count to 2.
    TAVRIK_CHECK(++evaluated == 1, "evaluated once");
    EXPECT_EQ(evaluated, 1);
}

}  // namespace
}  // namespace tavrik
