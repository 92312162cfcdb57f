// Deltas and hourglasses: weights, heading, axis and both element lists of
// each kind against the recipes as written out for them.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "figures/recipe.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::patternsMatch;

// Visits the midpoints in the order 0, 3, 4, 1, 2, 5 and returns to 0, so one closed line uses
// each of the six edges once.
constexpr std::string_view kDeltaRing =
    "move(M(0)); line(X(0,3)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,1)); line(M(1)); line(X(1,2)); "
    "line(M(2)); line(X(2,5)); line(M(5)); line(X(5,0)); close";
// The waist corners V[2] and V[5] split the outline: the first loop joins the midpoints of edges
// 0, 1 and 5 below them, the second those of edges 2, 3 and 4 above.
constexpr std::string_view kHourglassPair =
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,5)); line(M(5)); line(X(5,0)); close; "
    "move(M(2)); line(X(2,3)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,2)); close";

struct Kind {
    Shapes kind;
    int raw;
    const char* name;
    // Weights share out the hexagon's 720° of interior angle, and entry i belongs to corner
    // V[i+1]. For {2, 1, 2, 1, 2, 1} the sum is 9, so one unit is 80°: V[1] gets 160° and V[2]
    // gets 80°.
    std::vector<int> dividends;
    Heading heading;
    Axis axis;
    // In these rows it equals the period of the weights: 2 for the alternating deltas, 3 for the
    // hourglasses.
    int variantCount;
    std::string_view recipe;  // the same for both lists
    // Moves and closes count too: the ring is 1 + 11 + 1 = 13, the pair 2 × (1 + 5 + 1) = 14.
    size_t elements;          // per list
};

void PrintTo(const Kind& k, std::ostream* os) { *os << shapes::caseName(k.kind); }

const std::vector<Kind> kKinds = {
    {Shapes::delta29, 100, "Delta ²⁄₉", {2, 1, 2, 1, 2, 1}, Heading::north, Axis::vertex(0), 2, kDeltaRing, 13},
    {Shapes::delta14, 101, "Delta ¹⁄₄", {5, 3, 5, 3, 5, 3}, Heading::north, Axis::vertex(0), 2, kDeltaRing, 13},
    {Shapes::delta518, 102, "Delta ⁵⁄₁₈", {7, 5, 7, 5, 7, 5}, Heading::north, Axis::vertex(0), 2, kDeltaRing, 13},
    {Shapes::hourglass316, 123, "Hourglass ³⁄₁₆", {3, 10, 3, 3, 10, 3}, Heading::south, Axis::edge(0), 3, kHourglassPair, 14},
    {Shapes::delta314, 161, "Delta ³⁄₁₄", {19, 9, 19, 9, 19, 9}, Heading::north, Axis::vertex(0), 2, kDeltaRing, 13},
    {Shapes::hourglass736, 168, "Hourglass ⁵⁄₃₆", {7, 22, 7, 7, 22, 7}, Heading::south, Axis::edge(0), 3, kHourglassPair, 14},
    {Shapes::hourglass524, 169, "Hourglass ⁵⁄₂₄", {5, 14, 5, 5, 14, 5}, Heading::south, Axis::edge(0), 3, kHourglassPair, 14},
    {Shapes::hourglass314, 170, "Hourglass ³⁄₁₄", {3, 8, 3, 3, 8, 3}, Heading::south, Axis::edge(0), 3, kHourglassPair, 14},
};

class DeltaHourglass : public ::testing::TestWithParam<Kind> {};

TEST_P(DeltaHourglass, MatchesItsMemberRowAndRecipe) {
    const Kind& k = GetParam();
    // Two of the deltas go through a family built with another group of builders.
    const Figure& f = figures()[k.kind];
    EXPECT_EQ(shapes::rawValue(k.kind), k.raw);
    EXPECT_EQ(f.name, k.name);
    EXPECT_EQ(f.dividends, k.dividends);
    EXPECT_EQ(f.vertices.size(), 6u);
    EXPECT_EQ(f.heading, k.heading);
    EXPECT_EQ(f.axis, k.axis);
    EXPECT_EQ(f.variantCount, k.variantCount);
    EXPECT_EQ(f.pattern->pathElements.size(), k.elements);
    EXPECT_EQ(f.starPattern->pathElements.size(), k.elements);
    EXPECT_TRUE(patternsMatch(f, k.recipe, k.recipe));
    // Both lists went on from the entry move.
    EXPECT_EQ(f.pattern->pathElements.front(), PathElement::move(0.5, 0));
    EXPECT_EQ(f.starPattern->pathElements.front(), PathElement::move(0.5, 0));
}

// ValuesIn copies the rows during static initialisation, so kKinds has to be defined above this
// point. Case names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, DeltaHourglass, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& row) { return std::string(shapes::caseName(row.param.kind)); });

bool near(Vertex a, Vertex b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

TEST(DeltaHourglassOutline, ClosedFormCorners) {
    const Figure& delta14 = figures()[Shapes::delta14];
    // Weights 5 and 3 sum to 24, so a unit is 30° and V[1] has 150°. The edge leaving (1, 0)
    // therefore turns by 30° and ends at (1 + cos 30°, sin 30°).
    EXPECT_TRUE(near(delta14.vertices[2], {1.8660254037844388, 0.5}));

    // Corner angles of Delta 2/9: 80° at V[2], V[4], V[0], 160° at the others.
    const Figure& delta29 = figures()[Shapes::delta29];
    const auto& v = delta29.vertices;
    for (int i = 0; i < 6; ++i) {
        const Vertex a = v[size_t((i + 5) % 6)], b = v[size_t(i)], c = v[size_t((i + 1) % 6)];
        // Angle from the next corner's direction round to the previous one's, which is the
        // interior angle because the outline runs counterclockwise. The difference of two atan2
        // results can be negative, hence the full turn added below.
        double angle = std::atan2(a.y - b.y, a.x - b.x) - std::atan2(c.y - b.y, c.x - b.x);
        if (angle < 0) angle += 2 * std::numbers::pi;
        EXPECT_NEAR(angle * 180 / std::numbers::pi, i % 2 == 0 ? 80 : 160, 1e-9) << "corner V[" << i << "]";
    }

    const Figure& h = figures()[Shapes::hourglass316];
    // The weights sum to 32, so a unit is 22.5° and weight 3 gives 67.5°; weight 10 gives the
    // reflex 225° at the waist.
    const double c = std::cos(67.5 * std::numbers::pi / 180), s = std::sin(67.5 * std::numbers::pi / 180);
    const std::vector<Vertex> expected = {{0, 0}, {1, 0}, {1 - c, s}, {1, 2 * s}, {0, 2 * s}, {c, s}};
    // Must stop the test on a mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(h.vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(near(h.vertices[i], expected[i])) << "V[" << i << "]";
}

// The crossings X(1,5) and X(4,2) lie on the hourglass's mirror line x = 1/2 in both lists.
TEST(DeltaHourglassOutline, WaistCrossingsOnTheMirrorLine) {
    const Figure& h = figures()[Shapes::hourglass316];
    // Edges 1 and 5 mirror each other, as do 4 and 2, so changing the angle may move a crossing
    // along the mirror line but not off it.
    for (double t : {Figure::defaultPatternAngle, Figure::defaultStarPatternAngle}) {
        const auto points = evaluateRecipe(h, t, "move(X(1,5)); line(X(4,2))");
        for (const PathElement& p : points) EXPECT_NEAR(p.x, 0.5, 1e-9) << "t = " << t;
    }
}

}  // namespace
}  // namespace tavrik
