// The ray-crossing hexagons, the bench and the shoes: outline data and both
// element lists against the recipes written out for each kind.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "figures/recipe.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// Unlike a table of plain hexagons, this one mixes 6, 7 and 10 corners, so the variant count and
// the axis are given per row and the number of corners is taken from the weights.
struct Member {
    Shapes kind;
    std::vector<int> dividends;
    int variantCount;
    Axis axis;
    Heading heading;
    const char* pattern;
    const char* star;
    size_t patternCount;
    size_t starCount;
};

// Loops add up as 2n + 1 elements for n edges: the bench has five loops of two edges, hence 25,
// and each shoe has two, hence 10. The shoes leave three of their seven edges without a path. The
// star of hexagon37 has a bare entry move before two loops of three edges, so 1 + 7 + 7 = 15.
const Member kMembers[] = {
    {Shapes::hexagon14, {3, 3, 2, 3, 3, 2}, 3, Axis::vertex(0), Heading::west,
     "loop(0,1,2,3,4,5)", "loop(0,1,2,3,4,5)", 13, 13},
    {Shapes::hexagon27, {5, 4, 5, 5, 4, 5}, 3, Axis::edge(0), Heading::south,
     "loop(0,1,2,3,4,5)", "loop(0,1,2,3,4,5)", 13, 13},
    {Shapes::hexagon37, {2, 3, 2, 2, 3, 2}, 3, Axis::edge(0), Heading::west,
     "loop(0,1,2,3,4,5)", "move(M(0)); loop(3,4,2); loop(0,1,5)", 13, 15},
    {Shapes::hexagon29, {7, 4, 7, 7, 4, 7}, 3, Axis::edge(0), Heading::south,
     "loop(0,1,2,3,4,5)", "loop(0,1,2,3,4,5)", 13, 13},
    {Shapes::bench19, {11, 2, 10, 2, 11, 11, 2, 10, 2, 11}, 5, Axis::edge(0), Heading::south,
     "loop(0,5); loop(2,1); loop(4,3); loop(7,6); loop(9,8)",
     "loop(0,5); loop(2,1); loop(4,3); loop(7,6); loop(9,8)", 25, 25},
    {Shapes::hexagon19, {4, 1, 4, 4, 1, 4}, 3, Axis::edge(0), Heading::south,
     "loop(0,3); loop(1,2); loop(4,5)", "loop(0,3); loop(4,5); loop(1,2)", 15, 15},
    {Shapes::leftShoe, {3, 9, 1, 3, 2, 6, 1}, 7, Axis::edge(3), Heading::east,
     "loop(0,6); loop(3,2)", "loop(0,6); loop(3,2)", 10, 10},
    {Shapes::rightShoe, {1, 6, 2, 3, 1, 9, 3}, 7, Axis::edge(5), Heading::west,
     "loop(1,0); loop(5,4)", "loop(1,0); loop(5,4)", 10, 10},
};

void PrintTo(const Member& m, std::ostream* os) { *os << shapes::caseName(m.kind); }

// Turns an axis into text so that a failed comparison shows, for example, edge(3) against edge(5).
std::string axisText(Axis a) { return (a.kind == Axis::Kind::vertex ? "vertex(" : "edge(") + std::to_string(a.index) + ")"; }

class RayHexagon : public ::testing::TestWithParam<Member> {};

TEST_P(RayHexagon, HasItsOutlineDataAndRecipes) {
    const Member& m = GetParam();
    const Figure& f = figures()[m.kind];
    EXPECT_EQ(f.dividends, m.dividends);
    // One weight belongs to each corner, so the length of the weights is also the expected number
    // of vertices.
    EXPECT_EQ(f.vertices.size(), m.dividends.size());
    EXPECT_EQ(f.variantCount, m.variantCount);
    EXPECT_EQ(axisText(f.axis), axisText(m.axis));
    EXPECT_EQ(int(f.heading), int(m.heading));
    EXPECT_TRUE(testing_support::patternsMatch(f, m.pattern, m.star));
    EXPECT_EQ(f.pattern->pathElements.size(), m.patternCount);
    EXPECT_EQ(f.starPattern->pathElements.size(), m.starCount);
    EXPECT_TRUE(f.pattern->pathElements2.empty());
    EXPECT_TRUE(f.starPattern->pathElements2.empty());
}

INSTANTIATE_TEST_SUITE_P(Members, RayHexagon, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& row) { return std::string(shapes::caseName(row.param.kind)); });

// Hexagon ¹⁄₄ never runs setDividends: its outline is stored, and its star
// ring is stored as literals that must stand for the ray crossings closely,
// well inside the matcher's tolerance.
TEST(Hexagon14, StoredOutlineAndStarLiteralsAreTheClosedForms) {
    const Figure& f = figures()[Shapes::hexagon14];
    // All sides have length 1 and the corners are 135 or 90 degrees, so the slanted sides advance
    // by b = 0.7071 in x and y, and a = 1 + b is the full width and height.
    const double a = 1 + std::sqrt(2.0) / 2, b = std::sqrt(2.0) / 2;
    const std::vector<Vertex> expected = {{0, 0}, {1, 0}, {a, b}, {a, a}, {b, a}, {0, 1}};
    // A fatal check, because the loop below indexes both vectors by the same i.
    ASSERT_EQ(f.vertices.size(), expected.size());
    // The two ends of edge 0 are whole numbers and are compared exactly; the other corners contain
    // a square root and are allowed a rounding error.
    EXPECT_EQ(f.vertices[0], (Vertex{0, 0}));
    EXPECT_EQ(f.vertices[1], (Vertex{1, 0}));
    for (size_t i = 2; i < expected.size(); ++i) {
        EXPECT_NEAR(f.vertices[i].x, expected[i].x, 1e-15) << "vertex " << i;
        EXPECT_NEAR(f.vertices[i].y, expected[i].y, 1e-15) << "vertex " << i;
    }

    // The recipe is evaluated on the stored outline at the default star angle, which gives the
    // crossings that the literals are compared with, index by index.
    const auto ring = evaluateRecipe(f, Figure::defaultStarPatternAngle, "loop(0,1,2,3,4,5)");
    const auto& star = f.starPattern->pathElements;
    ASSERT_EQ(star.size(), ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(star[i].kind, ring[i].kind) << "element " << i;
        EXPECT_NEAR(star[i].x, ring[i].x, 1e-14) << "element " << i;
        EXPECT_NEAR(star[i].y, ring[i].y, 1e-14) << "element " << i;
    }
}

// Reflection in x = 1/2 swaps the points (0, 0) and (1, 0), so edge 0 stays in place with its ends
// exchanged.
Vertex reflected(Vertex v) { return {1 - v.x, v.y}; }

// The right shoe is the left one reflected in x = 1/2 and walked the other way,
// and its kites are the reflections of the left shoe's.
TEST(Shoes, RightShoeMirrorsTheLeftShoe) {
    const Figure& left = figures()[Shapes::leftShoe];
    const Figure& right = figures()[Shapes::rightShoe];
    const size_t n = left.vertices.size();
    ASSERT_EQ(right.vertices.size(), n);
    EXPECT_EQ(right.dividends, reverseDividends(left.dividends));
    for (size_t k = 0; k < n; ++k) {
        // Walking the other way round pairs corner 0 with 1, 1 with 0, 2 with 6 and so on down to
        // 6 with 2. Adding n before subtracting k keeps the unsigned value from wrapping below
        // zero.
        const Vertex w = reflected(left.vertices[(n + 1 - k) % n]);
        EXPECT_NEAR(right.vertices[k].x, w.x, 1e-9) << "vertex " << k;
        EXPECT_NEAR(right.vertices[k].y, w.y, 1e-9) << "vertex " << k;
    }
    // Looks for the point anywhere in the list, since the lists do not run in step: the left
    // shoe's first kite starts on edge 0, while the right shoe's starts on edge 1, the mirror
    // image of the left one's edge 6. A close is skipped because it only returns to the start of
    // its path.
    auto mirrorsAPoint = [](const std::vector<PathElement>& of, Vertex p) {
        for (const PathElement& e : of)
            if (e.kind != PathElement::Kind::close && std::hypot(e.x - p.x, e.y - p.y) < 1e-9) return true;
        return false;
    };
    // Pointers to members let one body check the strapwork and the star list of both shoes.
    for (auto list : {&Figure::pattern, &Figure::starPattern}) {
        const auto& r = (right.*list)->pathElements;
        const auto& l = (left.*list)->pathElements;
        ASSERT_EQ(r.size(), l.size());
        for (const PathElement& e : r) {
            if (e.kind != PathElement::Kind::close) {
                EXPECT_TRUE(mirrorsAPoint(l, reflected(e.vertex()))) << "(" << e.x << ", " << e.y << ")";
            }
        }
    }
}

}  // namespace
}  // namespace tavrik
