// The one-off ray builders: weights, heading, axis and both element lists of
// each kind against the recipes written out for them, helper output included.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::patternsMatch;

struct Kind {
    Shapes kind;
    int raw;
    const char* name;
    std::vector<int> dividends;
    Heading heading;
    int variantCount;
    std::string_view pattern;
    std::string_view star;
    size_t patternElements;
    size_t starElements;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << shapes::caseName(k.kind); }

// The helpers' kites loop(j+1, j) and triples loop(c+1, c+2, c) are written out
// at the corners the weights select.
const std::vector<Kind> kKinds = {
    {Shapes::baluster, 108, "Baluster", {2, 7, 2, 7, 2, 2, 7, 2, 7, 2}, Heading::south, 5,
     "loop(1, 0); loop(3, 2); loop(5, 4); loop(6, 5); loop(8, 7); loop(0, 9); loop(5, 6, 4); loop(0, 1, 9); "
     "loop(2, 3, 7, 8)",
     "loop(1, 0); loop(3, 2); loop(5, 4); loop(6, 5); loop(8, 7); loop(0, 9); loop(5, 6, 4); loop(0, 1, 9); "
     "loop(2, 3, 7, 8)",
     53, 53},
    {Shapes::cross18, 125, "Cross ¹⁄₈", {9, 4, 9, 2, 9, 4, 9, 2}, Heading::west, 4,
     "move(M(0)); line(X(0,7)); line(M(7)); line(X(7,0)); close; move(M(1)); line(X(1,2)); line(M(2)); "
     "line(X(2,5)); line(M(5)); line(X(5,6)); line(M(6)); line(X(6,1)); close; move(M(3)); line(X(3,4)); "
     "line(M(4)); line(X(4,3)); close",
     "loop(0, 7); loop(2, 1); loop(4, 3); loop(6, 5)", 19, 20},
    {Shapes::ginko18, 126, "Ginko ¹⁄₈", {9, 4, 3, 14, 3, 4, 9, 2}, Heading::south, 8,
     "move(M(0)); move(M(0)); line(X(0,7)); line(M(7)); line(X(7,0)); close; move(M(1)); line(X(1,2)); "
     "line(M(2)); line(X(2,3)); line(M(3)); line(X(3,1)); close; move(M(4)); line(X(4,5)); line(M(5)); "
     "line(X(5,6)); line(M(6)); line(X(6,4)); close",
     "move(M(0)); move(M(0)); line(X(0,7)); line(M(7)); line(X(7,0)); close; move(M(2)); line(X(2,3)); "
     "line(M(3)); line(X(3,2)); close; move(M(4)); line(X(4,5)); line(M(5)); line(X(5,4)); close",
     20, 16},
    {Shapes::wings18, 127, "Wings ¹⁄₈", {9, 4, 9, 2, 5, 12, 5, 2}, Heading::south, 8, "loop(0, 7); loop(3, 4)",
     "loop(0, 7); loop(3, 4)", 10, 10},
    {Shapes::kerchief, 130, "Kerchief ¹⁄₁₆", {9, 1, 10, 10, 1, 9, 9, 1, 10, 10, 1, 9}, Heading::south, 6,
     "loop(2, 1); loop(5, 4); loop(8, 7); loop(11, 10); loop(0, 3, 6, 9)",
     "loop(2, 1); loop(5, 4); loop(8, 7); loop(11, 10); loop(0, 3, 6, 9)", 29, 29},
    {Shapes::clover, 131, "Clover", {1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1}, Heading::southWest, 3,
     "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,8)); line(M(8)); line(X(8,9)); line(M(9)); line(X(9,10)); "
     "line(M(10)); line(X(10,5)); line(M(5)); line(X(5,6)); line(M(6)); line(X(6,7)); line(M(7)); line(X(7,2)); "
     "line(M(2)); line(X(2,3)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,11)); line(M(11)); line(X(11,0)); close",
     "loop(0, 1, 8, 9, 10, 5, 6, 7, 2, 3, 4, 11)", 25, 25},
    {Shapes::dumbbell, 133, "Dumbbell", {2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2}, Heading::south, 6,
     "loop(1, 2, 3, 4, 5); loop(7, 8, 9, 10, 11); loop(0, 6)", "loop(1, 2, 3, 4, 5); loop(7, 8, 9, 10, 11); loop(0, 6)",
     27, 27},
    {Shapes::barbell, 134, "Barbell", {5, 5, 11, 6, 11, 5, 5, 5, 5, 11, 6, 11, 5, 5}, Heading::west, 7,
     "loop(5, 6, 7, 8, 9); loop(12, 13, 0, 1, 2); loop(3, 4, 10, 11)",
     "loop(5, 6, 7, 8, 9); loop(12, 13, 0, 1, 2); loop(3, 4, 10, 11)", 31, 31},
    {Shapes::lugWrench, 135, "Lug\u00a0Wrench",
     {2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2}, Heading::south, 8,
     "move(M(0)); move(M(0)); line(X(0,8)); line(M(8)); line(X(8,16)); line(M(16)); line(X(16,24)); line(M(24)); "
     "line(X(24,0)); close; loop(2, 3, 4, 5, 6); loop(10, 11, 12, 13, 14); loop(18, 19, 20, 21, 22); "
     "loop(26, 27, 28, 29, 30); loop(1, 7); loop(9, 15); loop(17, 23); loop(25, 31)",
     "move(M(0)); move(M(0)); line(X(0,8)); line(M(8)); line(X(8,16)); line(M(16)); line(X(16,24)); line(M(24)); "
     "line(X(24,0)); close; loop(2, 3, 4, 5, 6); loop(10, 11, 12, 13, 14); loop(18, 19, 20, 21, 22); "
     "loop(26, 27, 28, 29, 30); loop(1, 7); loop(9, 15); loop(17, 23); loop(25, 31)",
     74, 74},
};

class OneOffRays : public ::testing::TestWithParam<Kind> {};

TEST_P(OneOffRays, MatchesItsMemberRowAndRecipe) {
    const Kind& k = GetParam();
    const Figure& f = figures()[k.kind];
    EXPECT_EQ(shapes::rawValue(k.kind), k.raw);
    EXPECT_EQ(f.name, k.name);
    EXPECT_EQ(f.dividends, k.dividends);
    EXPECT_EQ(f.vertices.size(), k.dividends.size());
    EXPECT_EQ(f.heading, k.heading);
    EXPECT_EQ(f.variantCount, k.variantCount);
    // No builder here writes the axis: it is the one the weights give.
    Figure fresh(k.kind, "");
    fresh.setDividends(k.dividends);
    EXPECT_EQ(f.axis, fresh.axis);
    EXPECT_EQ(f.pattern->pathElements.size(), k.patternElements);
    EXPECT_EQ(f.starPattern->pathElements.size(), k.starElements);
    EXPECT_TRUE(patternsMatch(f, k.pattern, k.star));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneOffRays, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& row) { return std::string(shapes::caseName(row.param.kind)); });

Vertex midpoint(Vertex a, Vertex b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// At the Baluster's corners of weight 2 (72°, that is π − 2·0.3π) the two rays
// of a crossing run along one line towards each other; the crossing is then
// the midpoint of the two edge midpoints, not a point far away.
TEST(OneOffRays, BalusterParallelRaysMeetHalfway) {
    const Figure& f = figures()[Shapes::baluster];
    auto M = [&](int i) { return edgeMidpoint(f.vertices, i); };
    struct Case {
        bool star;
        size_t element;
        int a, b;  // the element is (M(a) + M(b))/2
    };
    const Case cases[] = {
        {false, 3, 0, 1},    // X(0,1) of the kite at V[1]
        {false, 31, 5, 6},   // X(5,6) of the triple loop(5, 6, 4)
        {false, 35, 4, 5},   // X(4,5) of the same triple
        {false, 45, 2, 3},   // X(2,3) of loop(2, 3, 7, 8)
        {false, 49, 7, 8},   // X(7,8) of the same loop
        {true, 33, 6, 4},    // X(6,4): the triple's third point at 0.4π
        {true, 40, 1, 9},    // X(1,9) of the triple loop(0, 1, 9)
    };
    for (const Case& c : cases) {
        const auto& list = (c.star ? f.starPattern : f.pattern)->pathElements;
        ASSERT_LT(c.element, list.size());
        const Vertex expected = midpoint(M(c.a), M(c.b));
        EXPECT_NEAR(list[c.element].x, expected.x, 1e-9) << (c.star ? "star " : "strapwork ") << c.element;
        EXPECT_NEAR(list[c.element].y, expected.y, 1e-9) << (c.star ? "star " : "strapwork ") << c.element;
    }
}

}  // namespace
}  // namespace tavrik
