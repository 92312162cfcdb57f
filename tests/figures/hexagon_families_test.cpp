// The hexagon families: outline data and both element lists against the four
// recipes (full ring, lens triple, ring and lenses, open ring).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// A loop visits its edges in the order listed: a move to the first midpoint, then crossings and
// midpoints in turn, and a close after the crossing back to the first edge. A loop of n edges thus
// has 2n + 1 elements, 13 for this ring.
constexpr const char* kFullRing = "loop(0,1,2,3,4,5)";
constexpr const char* kLensPattern = "loop(0,3); loop(1,2); loop(4,5)";
constexpr const char* kLensStar = "loop(0,3); loop(4,5); loop(1,2)";
// Edges 1 and 4 are left out: the path crosses from 0 straight to 2 and from 3 straight to 5. Four
// edges remain, so the list has 2 * 4 + 1 = 9 elements.
constexpr const char* kOpenRing =
    "move(M(0)); line(X(0,2)); line(M(2)); line(X(2,3)); line(M(3)); line(X(3,5)); line(M(5)); line(X(5,0)); close";

// There is no field for corners or variants, because the test holds each row to 6 and 3. A kind
// with other numbers would need new fields.
struct Member {
    Shapes kind;
    std::vector<int> dividends;
    Heading heading;
    Axis axis;
    const char* pattern;
    const char* star;
    size_t patternCount;
    size_t starCount;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Member.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << shapes::caseName(m.kind); }

const Member kMembers[] = {
    {Shapes::hexagon3514, {5, 6, 3, 5, 6, 3}, Heading::west, Axis::vertex(0), kFullRing, kOpenRing, 13, 9},
    {Shapes::hexagon3614, {6, 5, 3, 6, 5, 3}, Heading::west, Axis::vertex(0), kFullRing, kOpenRing, 13, 9},
    {Shapes::hexagon17, {3, 1, 3, 3, 1, 3}, Heading::south, Axis::edge(0), kLensPattern, kLensStar, 15, 15},
    {Shapes::hexagon18, {7, 2, 7, 7, 2, 7}, Heading::south, Axis::edge(0), kLensPattern, kLensStar, 15, 15},
    {Shapes::hexagon38, {5, 6, 5, 5, 6, 5}, Heading::west, Axis::edge(0), kFullRing, kFullRing, 13, 13},
    {Shapes::hexagon16, {5, 2, 5, 5, 2, 5}, Heading::south, Axis::edge(0), kFullRing, kLensStar, 13, 15},
    {Shapes::hexagon211, {9, 4, 9, 9, 4, 9}, Heading::south, Axis::edge(0), kFullRing, kLensStar, 13, 15},
    {Shapes::hexagon110, {9, 2, 9, 9, 2, 9}, Heading::south, Axis::edge(0), kLensPattern, kLensStar, 15, 15},
    {Shapes::hexagon111, {5, 1, 5, 5, 1, 5}, Heading::south, Axis::edge(0), kLensPattern, kLensStar, 15, 15},
    {Shapes::hexagon112, {11, 2, 11, 11, 2, 11}, Heading::south, Axis::edge(0), kLensPattern, kLensStar, 15, 15},
};

std::string axisText(Axis a) { return (a.kind == Axis::Kind::vertex ? "vertex(" : "edge(") + std::to_string(a.index) + ")"; }

class HexagonFamily : public ::testing::TestWithParam<Member> {};

TEST_P(HexagonFamily, HasItsOutlineDataAndRecipes) {
    const Member& m = GetParam();
    // Three kinds come from a family built elsewhere; until it is in, they stay placeholders.
    const Figure& f = figures()[m.kind];
    EXPECT_EQ(f.dividends, m.dividends);
    EXPECT_EQ(f.vertices.size(), 6u);
    EXPECT_EQ(f.variantCount, 3);
    EXPECT_EQ(axisText(f.axis), axisText(m.axis));
    EXPECT_EQ(int(f.heading), int(m.heading));
    EXPECT_TRUE(testing_support::patternsMatch(f, m.pattern, m.star));
    EXPECT_EQ(f.pattern->pathElements.size(), m.patternCount);
    EXPECT_EQ(f.starPattern->pathElements.size(), m.starCount);
    // The counts above look at pathElements only, so entries in the second list have to be ruled
    // out separately.
    EXPECT_TRUE(f.pattern->pathElements2.empty());
    EXPECT_TRUE(f.starPattern->pathElements2.empty());
}

// The case name becomes part of the test name, which must be unique within the suite, so a kind
// can have only one row here.
INSTANTIATE_TEST_SUITE_P(Members, HexagonFamily, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& row) { return std::string(shapes::caseName(row.param.kind)); });

}  // namespace
}  // namespace tavrik
