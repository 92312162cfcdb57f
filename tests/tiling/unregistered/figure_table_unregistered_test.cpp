// A program that never registers the figure builders: the figure table must
// refuse to build and say what was missed, rather than hand out figures
// without their geometry. This program has a main of its own, which leaves
// the registration out on purpose.

#include <gtest/gtest.h>

#include "tiling/catalogue.h"

namespace tavrik {
namespace {

TEST(FigureTableWithoutBuilders, StopsAndNamesTheMissingCall) {
    EXPECT_DEATH(figures(), "registerFigureBuilders");
    EXPECT_DEATH(buildFigureTable(), "registerFigureBuilders");
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Each death test starts the program afresh, so nothing a test before
    // it did (or the parent's threads) reaches the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
