// Clover 7/24: weights, heading and the single closed line of both lists.

#include <gtest/gtest.h>

#include <vector>

#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// Lobes 11–1, 8–10, 5–7 and 2–4; between lobes through X(1,8), X(10,5), X(7,2), X(4,11).
constexpr const char* kCloverLine =
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,8)); line(M(8)); line(X(8,9)); line(M(9)); line(X(9,10)); "
    "line(M(10)); line(X(10,5)); line(M(5)); line(X(5,6)); line(M(6)); line(X(6,7)); line(M(7)); line(X(7,2)); "
    "line(M(2)); line(X(2,3)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,11)); line(M(11)); line(X(11,0)); close";

// Both lists must follow the same line through all 12 edge midpoints and 12 crossings. With the
// closing element that makes the 25 entries expected of each.
TEST(Clover724, BuildsTheDescribedFigureAndLists) {
    const Figure& f = figures()[Shapes::clover724];
    EXPECT_EQ(f.dividends, (std::vector{7, 16, 7, 7, 16, 7, 7, 16, 7, 7, 16, 7}));
    EXPECT_EQ(f.vertices.size(), 12u);
    // The weights repeat the block 7, 16, 7 four times, so the outline looks the same again after
    // three corners.
    EXPECT_EQ(f.variantCount, 3);
    EXPECT_EQ(f.heading, Heading::southWest);
    EXPECT_EQ(f.axis, Axis::edge(0));
    EXPECT_EQ(f.pattern->pathElements.size(), 25u);
    EXPECT_EQ(f.starPattern->pathElements.size(), 25u);
    EXPECT_TRUE(testing_support::patternsMatch(f, kCloverLine, kCloverLine));
    // The one closed line is the whole drawing, so the second list of each pattern must stay
    // empty.
    EXPECT_TRUE(f.pattern->pathElements2.empty());
    EXPECT_TRUE(f.starPattern->pathElements2.empty());
}

}  // namespace
}  // namespace tavrik
