// Eye 1/4, Lug Wrench 1/4 and Patchwork 1/4: weights, orientation and both
// element lists, element by element.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

constexpr int n24 = 24;

std::string M(int i) { return "M(" + std::to_string(i % n24) + ")"; }
std::string X(int i, int j) { return "X(" + std::to_string(i % n24) + "," + std::to_string(j % n24) + ")"; }

// The band between edges i and j: M M(i), L X(i,j), L M(j), L X(j,i), Z.
std::string band(int i, int j) {
    return "move(" + M(i) + "); line(" + X(i, j) + "); line(" + M(j) + "); line(" + X(j, i) + "); close; ";
}

// The four-edge ring over edges j … j+3, closing with X(j+3, j).
std::string ring(int j) {
    std::string s = "move(" + M(j) + "); ";
    for (int k = 0; k < 3; ++k) s += "line(" + X(j + k, j + k + 1) + "); line(" + M(j + k + 1) + "); ";
    return s + "line(" + X(j + 3, j) + "); close; ";
}

std::string rings() { return ring(4) + ring(10) + ring(16) + ring(22); }

std::vector<int> fourTimes(std::vector<int> quarter) {
    std::vector<int> all;
    for (int k = 0; k < 4; ++k) all.insert(all.end(), quarter.begin(), quarter.end());
    return all;
}

struct Case {
    Shapes kind;
    std::vector<int> dividends;
    int variantCount;
    Heading heading;
    Axis axis;
    size_t patternCount;
    size_t starCount;
    std::string pattern;
    std::string star;
};

void PrintTo(const Case& c, std::ostream* os) { *os << shapes::caseName(c.kind); }

const std::vector<Case> kCases = {
    {Shapes::eye14, {7, 7, 7, 7, 4, 7, 7, 7, 7, 4}, 5, Heading::south, Axis::edge(2), 22, 23,
     "move(M(0)); line(X(0,2)); line(M(2)); line(X(2,4)); line(M(4)); line(X(4,5)); line(M(5)); line(X(5,7)); "
     "line(M(7)); line(X(7,9)); line(M(9)); line(X(9,0)); close; move(M(1)); line(X(1,3)); line(M(3)); "
     "line(X(3,6)); line(M(6)); line(X(6,8)); line(M(8)); line(X(8,1)); close",
     "move(M(0)); line(X(0,9)); line(M(9)); line(X(9,0)); close; move(M(1)); line(X(1,2)); line(M(2)); "
     "line(X(2,3)); line(M(3)); line(X(3,6)); line(M(6)); line(X(6,7)); line(M(7)); line(X(7,8)); line(M(8)); "
     "line(X(8,1)); close; move(M(4)); line(X(4,5)); line(M(5)); line(X(5,4)); close"},
    // The entry move stays alone in front of the first band.
    {Shapes::lugWrench14, fourTimes({3, 7, 9, 7, 3, 4}), 6, Heading::southEast, Axis::vertex(0), 57, 57,
     "move(M(0)); " + band(3, 8) + band(9, 14) + band(15, 20) + band(21, 2) + rings(),
     "move(M(0)); " + band(3, 8) + band(9, 14) + band(15, 20) + band(21, 2) + rings()},
    // Each crossing between quarters goes on to the midpoint six edges further on.
    {Shapes::patchwork, fourTimes({3, 10, 3, 10, 3, 4}), 6, Heading::southEast, Axis::vertex(0), 55, 57,
     "move(M(0)); move(M(2)); line(X(2,3)); line(M(3)); line(X(3,8)); line(M(14)); line(X(14,15)); line(M(15)); "
     "line(X(15,20)); close; move(M(8)); line(X(8,9)); line(M(9)); line(X(9,14)); line(M(20)); line(X(20,21)); "
     "line(M(21)); line(X(21,2)); close; " + rings(),
     "move(M(0)); " + band(2, 3) + band(8, 9) + band(14, 15) + band(20, 21) + rings()},
};

class EyeLugPatchwork : public ::testing::TestWithParam<Case> {};

TEST_P(EyeLugPatchwork, BuildsTheDescribedFigureAndLists) {
    const Case& c = GetParam();
    const Figure& f = figures()[c.kind];
    EXPECT_EQ(f.dividends, c.dividends);
    EXPECT_EQ(f.vertices.size(), c.dividends.size());
    EXPECT_EQ(f.variantCount, c.variantCount);
    EXPECT_EQ(f.heading, c.heading);
    EXPECT_EQ(f.axis, c.axis);
    EXPECT_EQ(f.pattern->pathElements.size(), c.patternCount);
    EXPECT_EQ(f.starPattern->pathElements.size(), c.starCount);
    EXPECT_TRUE(testing_support::patternsMatch(f, c.pattern, c.star));
    // Only the main lists are drawn by hand; the rosettes and angles stay as made.
    EXPECT_TRUE(f.pattern->pathElements2.empty());
    EXPECT_TRUE(f.starPattern->pathElements2.empty());
    EXPECT_EQ(f.pattern->angle, Figure::defaultPatternAngle);
    EXPECT_EQ(f.starPattern->angle, Figure::defaultStarPatternAngle);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EyeLugPatchwork, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(shapes::caseName(row.param.kind)); });

}  // namespace
}  // namespace tavrik
