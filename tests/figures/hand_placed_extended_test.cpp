// The tiles whose lists are fixed point by point: each kind's lists against
// the recipes written out for it, its stored fields, the three outlines that
// are stored rather than walked, and where the six hand-drawn points lie.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::patternsMatch;

// One row for each kind. No outline is listed: the test below checks only the number of vertices,
// and the stored outlines are compared with walked ones further down.
struct HandPlacedCase {
    Shapes kind;
    std::vector<int> dividends;
    int variantCount;
    Heading heading;
    // Leave this empty when the figure should keep the axis derived from its weights, and give a
    // value where the row is to pin it down.
    std::optional<Axis> axis;  // none: the axis the weights imply
    size_t patternCount, starCount;
    const char* pattern;  // whole lists, the entry move(M(0)) first
    const char* star;
};

// flat(c) is written out as move(M(c)); line(M(c+1)); line(X(c+1,c)); close.
const HandPlacedCase kCases[] = {
    {Shapes::cross, {6, 2, 6, 1, 6, 2, 6, 1}, 4, Heading::west, {}, 18, 17,
     "move(M(0)); line(X(0,6)); line(M(5)); line(X(2,5)); line(M(2)); line(X(1,7)); line(M(7)); line(X(7,0)); close; "
     "move(M(1)); line(X(4,2)); line(M(4)); line(X(3,4)); line(M(3)); line(X(5,3)); line(M(6)); line(X(6,1)); close",
     "move(M(0)); line(X(0,7)); line(M(7)); close; loop(1, 2, 5, 6); move(M(3)); line(M(4)); line(X(4,3)); close"},
    {Shapes::bridge, {7, 1, 6, 1, 7, 1, 6, 1}, 4, Heading::west, {}, 15, 16,
     "move(M(0)); line(M(5)); line((1.11447304466056, 1.114673385283416)); line(M(6)); line(X(6,3)); line(M(3)); "
     "line(X(3,4)); line(M(4)); line(M(1)); line((1.302845370464082, -0.523725829952751)); line(M(2)); line(X(2,7)); "
     "line(M(7)); line(X(7,0)); close",
     "move(M(0)); line(X(0,7)); line(M(7)); close; move(M(1)); line(M(2)); line(X(2,1)); close; "
     "move(M(3)); line(M(4)); line(X(4,3)); close; move(M(5)); line(M(6)); line(X(6,5)); close"},
    {Shapes::handle, {3, 1, 2, 1, 3, 3, 1, 2, 1, 3}, 5, Heading::south, Axis::edge(0), 19, 23,
     "loop(0, 5); move(M(1)); line(M(2)); line(X(2,1)); line(M(4)); line(M(3)); line(X(4,3)); close; "
     "move(M(9)); line(X(7,6)); line(M(7)); line(M(6)); line(X(9,8)); line(M(8)); close",
     "loop(0, 5); loop(1, 2, 3, 4); loop(9, 6, 7, 8)"},
    {Shapes::bench, {6, 1, 6, 1, 6, 6, 1, 6, 1, 6}, 5, Heading::south, Axis::edge(0), 25, 21,
     "loop(0, 5); loop(1, 2); loop(3, 4); loop(6, 7); loop(8, 9)",
     "loop(0, 5); move(M(1)); line(M(2)); line(X(2,1)); close; move(M(3)); line(M(4)); line(X(4,3)); close; "
     "move(M(6)); line(M(7)); line(X(7,6)); close; move(M(8)); line(M(9)); line(X(9,8)); close"},
    {Shapes::compass112, {8, 1, 8, 1, 8, 1, 8, 1}, 2, Heading::south, Axis::vertex(0), 20, 20,
     "loop(0, 7); loop(1, 2); loop(3, 4); loop(5, 6)", "loop(0, 7); loop(1, 2); loop(3, 4); loop(5, 6)"},
    {Shapes::cushion, {5, 4, 5, 4, 5, 4, 5, 4}, 2, Heading::southWest, {}, 18, 18,
     "loop(0, 3, 4, 7); loop(1, 2, 5, 6)", "loop(0, 3, 4, 7); loop(1, 2, 5, 6)"},
    {Shapes::tristar19, {5, 1, 5, 1, 5, 1}, 2, Heading::north, {}, 13, 13,
     "loop(0, 3, 4, 1, 2, 5)", "loop(0, 3, 4, 1, 2, 5)"},
    {Shapes::calot, {3, 1, 7, 1, 3}, 5, Heading::south, {}, 13, 12,
     "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,2)); line(M(2)); line((0.904508497187474, 0.157163890148917)); "
     "line(X(4,1)); line((0.095491502812526, 0.157163890148917)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,0)); close",
     "move(M(0)); line(X(0,1)); line(X(4,0)); close; move(M(1)); line(M(2)); line(X(2,1)); close; "
     "move(M(3)); line(M(4)); line(X(4,3)); close"},
    {Shapes::boat, {4, 1, 7, 1, 7, 1, 4}, 7, Heading::south, {}, 17, 14,
     "move(M(0)); line((0.809016994374947, 0.42532540417602)); line(M(4)); line(X(3,4)); line(M(3)); "
     "line((0.190983005625053, 0.42532540417602)); close; loop(1, 2); loop(5, 6)",
     "move(M(0)); line(X(0,1)); line(M(4)); line(M(3)); line(X(6,0)); close; move(M(1)); line(M(2)); line(X(2,1)); close; "
     "move(M(5)); line(M(6)); line(X(6,5)); close"},
    {Shapes::meteor, {9, 1, 9, 1, 4, 11, 4, 1, 9, 1, 9, 1}, 12, Heading::north, {}, 25, 25,
     "loop(0, 11); loop(1, 2); loop(3, 4); loop(7, 8); loop(9, 10)",
     "loop(0, 11); loop(1, 2); loop(3, 4); loop(7, 8); loop(9, 10)"},
};

// Rows print as their kind's case name in test listings.
void PrintTo(const HandPlacedCase& c, std::ostream* os) { *os << shapes::caseName(c.kind); }

// The axis a figure walked from these weights would carry.
Axis derivedAxis(const std::vector<int>& dividends) {
    // The kind and the name are fillers here, as only the axis that setDividends derives is
    // returned.
    Figure reference(Shapes(0), "reference");
    reference.setDividends(dividends);
    return reference.axis;
}

class ExtendedHandPlacedKind : public ::testing::TestWithParam<HandPlacedCase> {};

// Checks a row's fields and then both lists in full. Counts come before the recipes, so an element
// too many or too few shows up as a plain number.
TEST_P(ExtendedHandPlacedKind, ListsAndFieldsAreTheOnesDrawn) {
    const HandPlacedCase& c = GetParam();
    const Figure& f = figures()[c.kind];
    EXPECT_EQ(f.dividends, c.dividends);
    EXPECT_EQ(f.vertices.size(), c.dividends.size());
    EXPECT_EQ(f.variantCount, c.variantCount);
    EXPECT_EQ(f.heading, c.heading);
    // The fallback is computed even when the row names an axis, because value_or takes an
    // evaluated argument. That costs a little work and changes nothing in the result.
    EXPECT_EQ(f.axis, c.axis.value_or(derivedAxis(c.dividends)));
    // The counts follow from the recipes. Handle's strapwork is a two-edge loop of 5 elements and
    // two chains of 7, which makes 19; its star pattern is the same loop and two four-edge loops
    // of 9, which makes 23.
    EXPECT_EQ(f.pattern->pathElements.size(), c.patternCount);
    EXPECT_EQ(f.starPattern->pathElements.size(), c.starCount);
    EXPECT_TRUE(patternsMatch(f, c.pattern, c.star));
}

// Case names become test names, so a kind must not be listed twice.
INSTANTIATE_TEST_SUITE_P(Kinds, ExtendedHandPlacedKind, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HandPlacedCase>& row) {
                             return std::string(shapes::caseName(row.param.kind));
                         });

// Handle, Bench and Compass 1/12 store their outlines from closed forms; each
// must be the outline the weights would walk, and close back to V[0].
TEST(HandPlacedOutline, StoredOutlinesAreTheWalkedOnes) {
    for (Shapes kind : {Shapes::handle, Shapes::bench, Shapes::compass112}) {
        SCOPED_TRACE(std::string(shapes::caseName(kind)));
        const Figure& f = figures()[kind];
        // A second figure built from the stored weights alone supplies the outline to compare
        // with. Taking the weights from the catalogue is enough here, as the row test above
        // already pins them.
        Figure walked(kind, "walked");
        walked.setDividends(f.dividends);
        // The loop uses one index for both outlines, so unequal sizes have to stop the test first.
        ASSERT_EQ(f.vertices.size(), walked.vertices.size());
        for (size_t i = 0; i < f.vertices.size(); ++i) {
            EXPECT_NEAR(f.vertices[i].x, walked.vertices[i].x, 1e-15) << "V[" << i << "]";
            EXPECT_NEAR(f.vertices[i].y, walked.vertices[i].y, 1e-15) << "V[" << i << "]";
        }
        EXPECT_EQ(f.variantCount, walked.variantCount);
        EXPECT_EQ(f.axis, walked.axis);
        // The distance of the last vertex from the origin is the length of the closing edge,
        // because V[0] lies at the origin. It has to be 1 like the other edges.
        EXPECT_NEAR(std::hypot(f.vertices.back().x, f.vertices.back().y), 1, 1e-15);
    }
    // Index 9 is the last of Handle's ten vertices. Its expected place is the unit vector at 216
    // degrees, the negated cosine and sine of 36.
    const Vertex last = figures()[Shapes::handle].vertices[9];
    EXPECT_NEAR(last.x, -0.8090169943749475, 1e-15);
    EXPECT_NEAR(last.y, -0.5877852522924731, 1e-15);
}

// The six decimal points, read from the built lists, lie where they were drawn.
TEST(HandPlacedOutline, DecimalPointsLieWhereDrawn) {
    // The strapwork's contact angle, 54 degrees, used for all the rays below.
    const double t = 0.3 * std::numbers::pi;
    // Wraps the index, so the last edge ends at V[0]. Indices must not be negative, because the
    // remainder would be negative too.
    auto vertex = [](const Figure& f, int i) { return f.vertices[size_t(i % int(f.vertices.size()))]; };
    auto mid = [&](const Figure& f, int i) {
        const Vertex a = vertex(f, i), b = vertex(f, i + 1);
        return Vertex{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    // Unit direction of edge i turned by the angle (the reversed edge when backward).
    auto ray = [&](const Figure& f, int i, double angle, bool backward) {
        const Vertex a = vertex(f, i), b = vertex(f, i + 1);
        double dx = b.x - a.x, dy = b.y - a.y;
        if (backward) dx = -dx, dy = -dy;
        // An ordinary rotation, anticlockwise for a positive angle. The edges have unit length, so
        // the result is a unit vector without being normalized, and along relies on that.
        return Vertex{dx * std::cos(angle) - dy * std::sin(angle), dx * std::sin(angle) + dy * std::cos(angle)};
    };
    // Distance along the ray from M(i), after checking that p is on it.
    auto along = [&](const Figure& f, Vertex p, int i, bool backward) {
        // The outline runs anticlockwise, so its inside is to the left of an edge. A forward ray
        // therefore turns by +t and a reversed one by -t, and both point inwards.
        const Vertex m = mid(f, i), d = ray(f, i, backward ? -t : t, backward);
        const double u = p.x - m.x, v = p.y - m.y;
        // The cross product is the distance from the ray's line and must vanish. It does not tell
        // the two directions apart; that shows in the sign of the returned value.
        EXPECT_NEAR(u * d.y - v * d.x, 0, 1e-12) << "off the ray of M(" << i << ")";
        return u * d.x + v * d.y;
    };

    const Figure& bridge = figures()[Shapes::bridge];
    // Elements 2 and 9 are the two decimal points in Bridge's strapwork, counting the opening move
    // as 0. The indices have to follow any change to that recipe.
    const Vertex p1 = bridge.pattern->pathElements[2].vertex(), p2 = bridge.pattern->pathElements[9].vertex();
    // The lengths are given to four decimals, so the tolerance is half a unit of the last one.
    EXPECT_NEAR(along(bridge, p1, 5, false), 0.1662, 5e-5);
    EXPECT_NEAR(along(bridge, p2, 1, false), 0.1560, 5e-5);

    const Figure& calot = figures()[Shapes::calot];
    const Vertex c1 = calot.pattern->pathElements[5].vertex(), c2 = calot.pattern->pathElements[7].vertex();
    // Both points lie half an edge length from their midpoints, one on a forward and one on a
    // backward ray. The x checks below add that these rays are vertical.
    EXPECT_NEAR(along(calot, c1, 2, false), 0.5, 1e-14);
    EXPECT_NEAR(along(calot, c2, 3, true), 0.5, 1e-14);
    EXPECT_NEAR(c1.x, mid(calot, 2).x, 1e-14);
    EXPECT_NEAR(c2.x, mid(calot, 3).x, 1e-14);

    const Figure& boat = figures()[Shapes::boat];
    const Vertex b1 = boat.pattern->pathElements[1].vertex(), b2 = boat.pattern->pathElements[5].vertex();
    // The returned distances are not needed; the calls are made for the check inside along. Lying
    // on two rays fixes each point as their crossing. From M(0) at (0.5, 0), going 0.309 sideways
    // at 54 degrees rises 0.309 * 1.376 = 0.425, which is b1.
    along(boat, b1, 0, false);
    along(boat, b1, 4, false);
    along(boat, b2, 0, true);
    along(boat, b2, 3, true);
    // Each crossing also shares its x with a corner of the outline, b1 with V[3] and b2 with V[5],
    // which ties the decimals to the outline independently of the rays.
    EXPECT_NEAR(b1.x, vertex(boat, 3).x, 1e-14);
    EXPECT_NEAR(b2.x, vertex(boat, 5).x, 1e-14);
}

}  // namespace
}  // namespace tavrik
