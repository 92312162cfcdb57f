// The eight-cornered ray kinds: octagons, the cushion and the navettes, with
// their weights, headings, corner angles and both element lists.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

constexpr const char* kRing = "loop(0,1,2,3,4,5,6,7)";
constexpr const char* kAlternate = "loop(0,2,4,6); loop(1,3,5,7)";
constexpr const char* kCushion = "loop(0,3,4,7); loop(1,2,5,6)";
// Two closed loops of four edges each, 0, 2, 5, 7 and 1, 3, 4, 6. Both have 9 elements, which
// gives the 18 in the table.
constexpr const char* kCrossed =
    "move(M(0)); line(X(0,2)); line(M(2)); line(X(2,5)); line(M(5)); line(X(5,7)); line(M(7)); line(X(7,0)); close; "
    "move(M(1)); line(X(1,3)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,6)); line(M(6)); line(X(6,1)); close";
constexpr const char* kTipsAndWaist = "loop(0,7); loop(1,2,5,6); loop(3,4)";

struct Member {
    Shapes kind;
    std::vector<int> dividends;
    // In these rows this equals the length of the shortest run of weights that repeats: 7, 5 gives
    // 2 for the cushion, and 13, 11, 13, 8 gives 4 for navette415.
    int variantCount;
    Heading heading;
    const char* pattern;
    const char* star;
    // The recipes here use each of the eight edges once, so a count is 16 plus the number of
    // loops: 17 for the ring, 18 for two loops, 19 for kTipsAndWaist.
    size_t patternCount;
    size_t starCount;
    double smallestAngle;  // degrees, the corner the display name's fraction names
};

void PrintTo(const Member& m, std::ostream* os) { *os << shapes::caseName(m.kind); }

// The last column follows from the weights, which share out the 1080 degrees of an octagon's
// corners. For navette15 they add up to 90, so a unit is 12 degrees and the least weight, 6, gives
// 72. The fractions start with 360.0 to keep the division in floating point; 360 * 5 / 14 in ints
// would be cut to 128.
const Member kMembers[] = {
    {Shapes::octagon514, {5, 6, 5, 5, 5, 6, 5, 5}, 4, Heading::west, kRing, kRing, 17, 17, 360.0 * 5 / 14},
    {Shapes::octagon13, {5, 4, 4, 5, 5, 4, 4, 5}, 4, Heading::north, kAlternate, kAlternate, 18, 18, 120},
    {Shapes::cushion516, {7, 5, 7, 5, 7, 5, 7, 5}, 2, Heading::southWest, kCushion, kCushion, 18, 18, 112.5},
    {Shapes::navette415, {13, 11, 13, 8, 13, 11, 13, 8}, 4, Heading::west, kCrossed, kCrossed, 18, 18, 96},
    {Shapes::navette730, {12, 14, 12, 7, 12, 14, 12, 7}, 4, Heading::west, kCrossed, kTipsAndWaist, 18, 19, 84},
    {Shapes::navette314, {2, 2, 2, 1, 2, 2, 2, 1}, 4, Heading::west, kCrossed, kTipsAndWaist, 18, 19, 360.0 * 3 / 14},
    {Shapes::navette311, {3, 3, 3, 2, 3, 3, 3, 2}, 4, Heading::west, kCrossed, kRing, 18, 17, 360.0 * 3 / 11},
    {Shapes::navette14, {5, 5, 5, 3, 5, 5, 5, 3}, 4, Heading::west, kCrossed, kRing, 18, 17, 90},
    {Shapes::navette15, {13, 13, 13, 6, 13, 13, 13, 6}, 4, Heading::west, kCrossed, kTipsAndWaist, 18, 19, 72},
};

std::string axisText(Axis a) { return (a.kind == Axis::Kind::vertex ? "vertex(" : "edge(") + std::to_string(a.index) + ")"; }

class EightCornered : public ::testing::TestWithParam<Member> {};

TEST_P(EightCornered, HasItsOutlineDataAndRecipes) {
    const Member& m = GetParam();
    const Figure& f = figures()[m.kind];
    EXPECT_EQ(f.dividends, m.dividends);
    EXPECT_EQ(f.vertices.size(), 8u);
    EXPECT_EQ(f.variantCount, m.variantCount);
    EXPECT_EQ(int(f.heading), int(m.heading));
    EXPECT_NEAR(f.angle(), m.smallestAngle, 1e-9);
    // The axis is the one the weights give; none of these builders stores its own.
    Figure plain(m.kind, "plain");
    // Only the weights are set on this second figure, so its axis comes from them alone and can
    // serve as the expected value.
    plain.setDividends(m.dividends);
    EXPECT_EQ(axisText(f.axis), axisText(plain.axis));
    EXPECT_TRUE(testing_support::patternsMatch(f, m.pattern, m.star));
    EXPECT_EQ(f.pattern->pathElements.size(), m.patternCount);
    EXPECT_EQ(f.starPattern->pathElements.size(), m.starCount);
    EXPECT_TRUE(f.pattern->pathElements2.empty());
    EXPECT_TRUE(f.starPattern->pathElements2.empty());
}

// ValuesIn copies the rows, and the recipe pointers in them refer to string literals, so they stay
// valid for the whole run.
INSTANTIATE_TEST_SUITE_P(Members, EightCornered, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& row) { return std::string(shapes::caseName(row.param.kind)); });

}  // namespace
}  // namespace tavrik
