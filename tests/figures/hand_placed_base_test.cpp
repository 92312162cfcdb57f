// The pentagon, square, honeycomb and the Penrose-angled tiles: each kind's
// stored fields and outline, both lists against their written-out recipes,
// and the points the builders place by hand where their values are known.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::patternsMatch;

::testing::AssertionResult near(Vertex a, Vertex b, double tolerance) {
    // The tolerance is an absolute bound on each coordinate, not on the distance, and a difference
    // equal to it still passes. A NaN coordinate fails, because comparing it is false.
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// One row for each kind. The recipes are either both given or both null, since the test looks at
// the pattern pointer alone before using the two of them.
struct BaseCase {
    Shapes kind;
    std::vector<int> dividends;
    int variantCount;
    Axis axis;
    Heading heading;
    std::vector<Vertex> outline;  // V[2] onwards where the outline is stored; empty where the weights walk it
    size_t vertexCount, patternCount, starCount;
    const char* pattern;  // whole lists, the entry move(M(0)) first
    const char* star;
};

// These constants feed the outlines in kCases, so they must stay above it: globals in one source
// file that need run-time initialization are set up in order of definition.
const double s5 = std::sqrt(5.0), s3 = std::sqrt(3.0);
// Cosine, sine and tangent of 72 degrees in closed form, about 0.309, 0.951 and 3.078.
const double c72 = (s5 - 1) / 4, s72 = std::sqrt(2 * s5 + 10) / 4, t72 = std::sqrt(2 * s5 + 5);

// The element counts can be checked against the recipes: a loop over n edges has n midpoints, n
// crossings and a close, so 2n + 1 elements. The pentagon's loop gives 11, and the navette's two
// loops of four give 9 + 9 = 18.
const BaseCase kCases[] = {
    {Shapes::pentagon, {1, 1, 1, 1, 1}, 1, Axis::edge(0), Heading::south,
     {{1 + c72, s72}, {0.5, t72 * 0.5}, {-c72, s72}}, 5, 11, 11, "loop(0, 1, 2, 3, 4)", "loop(0, 1, 2, 3, 4)"},
    {Shapes::hexagon, {2, 1, 2, 2, 1, 2}, 3, Axis::edge(0), Heading::south,
     {{1.8090169943749475, 0.5877852522924731}, {1, 1.1755705045849463}, {0, 1.1755705045849463},
      {-0.8090169943749475, 0.5877852522924731}},
     6, 13, 15, "loop(0, 1, 2, 3, 4, 5)",
     "move(M(0)); line(X(0,3)); line(M(3)); line(X(3,0)); close; move(M(1)); line(X(1,2)); line(M(2)); line(X(2,1)); "
     "close; move(M(4)); line(X(4,5)); line(M(5)); line(X(5,4)); close"},
    {Shapes::bowtie, {1, 3, 1, 1, 3, 1}, 3, Axis::edge(0), Heading::west,
     {{1 - c72, s72}, {1, std::sqrt((s5 + 5) / 2)}, {0, std::sqrt((s5 + 5) / 2)}, {c72, s72}}, 6, 10, 12,
     "move(M(0)); line(M(1)); line(X(1,5)); line(M(5)); close; move(M(3)); line(M(4)); line(X(4,2)); line(M(2)); close",
     "move(M(0)); line(X(0,1)); line(M(1)); line(M(5)); line(X(5,0)); close; "
     "move(M(3)); line(X(3,4)); line(M(4)); line(M(2)); line(X(2,3)); close"},
    {Shapes::navette, {4, 4, 4, 3, 4, 4, 4, 3}, 4, Axis::vertex(0), Heading::west, {}, 8, 18, 16,
     "loop(0, 2, 5, 7); loop(4, 6, 1, 3)",
     "move(M(0)); line(X(0,2)); line(M(2)); line(M(5)); line(X(5,7)); line(M(7)); line(X(7,0)); close; "
     "move(M(4)); line(X(4,6)); line(M(6)); line(M(1)); line(X(1,3)); line(M(3)); line(X(3,4)); close"},
    {Shapes::barrel, {3, 4, 3, 3, 4, 3}, 3, Axis::edge(0), Heading::west, {}, 6, 13, 11, "loop(0, 1, 2, 3, 4, 5)",
     "move(M(0)); line(X(0,1)); line(M(1)); line(M(4)); line(X(3,4)); line(M(3)); line(X(2,3)); line(M(2)); "
     "line(M(5)); line(X(5,0)); close"},
    // The butterfly's lists hold Y and Z points; they have a test of their own below.
    {Shapes::butterfly, {4, 2, 7, 2, 4, 2, 7, 2}, 4, Axis::vertex(1), Heading::west, {}, 8, 14, 18, nullptr, nullptr},
    {Shapes::square, {1, 1, 1, 1}, 1, Axis::edge(0), Heading::south, {{1, 1}, {0, 1}}, 4, 9, 9, "loop(0, 1, 2, 3)",
     "loop(0, 1, 2, 3)"},
    {Shapes::honeycomb, {1, 1, 1, 1, 1, 1}, 1, Axis::edge(0), Heading::south,
     {{1.5, s3 / 2}, {1, s3}, {0, s3}, {-0.5, s3 / 2}}, 6, 13, 13, "loop(0, 1, 2, 3, 4, 5)", "loop(0, 1, 2, 3, 4, 5)"},
};

void PrintTo(const BaseCase& c, std::ostream* os) { *os << shapes::caseName(c.kind); }

class HandPlacedKind : public ::testing::TestWithParam<BaseCase> {};

// Compares the plain fields first, then the outline, then the lists. Counts are checked even where
// a row has no recipes, so the butterfly is still partly covered here.
TEST_P(HandPlacedKind, HasItsFieldsOutlineAndLists) {
    const BaseCase& c = GetParam();
    const Figure& f = figures()[c.kind];
    EXPECT_EQ(f.dividends, c.dividends);
    EXPECT_EQ(f.variantCount, c.variantCount);
    EXPECT_EQ(f.axis, c.axis);
    EXPECT_EQ(f.heading, c.heading);
    // ASSERT and not EXPECT, because the loop below indexes the figure's vertices and would run
    // past the end of a shorter outline.
    ASSERT_EQ(f.vertices.size(), c.vertexCount);
    // Outlines start at V[2], hence the offset. With an empty outline the loop does nothing, and
    // only the vertex count is checked.
    for (size_t i = 0; i < c.outline.size(); ++i)
        EXPECT_TRUE(near(f.vertices[i + 2], c.outline[i], 1e-15)) << "V[" << i + 2 << "]";
    EXPECT_EQ(f.pattern->pathElements.size(), c.patternCount);
    EXPECT_EQ(f.starPattern->pathElements.size(), c.starCount);
    if (c.pattern) {
        EXPECT_TRUE(patternsMatch(f, c.pattern, c.star));
    }
    // Only the pentagon stores a centre; the others keep the mean of their vertices.
    if (c.kind != Shapes::pentagon) {
        Vertex mean{};
        // Each vertex is divided by the count before it is added, so the sum is already the mean.
        // For the square, four steps of a quarter of each corner end at (0.5, 0.5).
        for (const Vertex& v : f.vertices) mean = {mean.x + v.x / double(c.vertexCount), mean.y + v.y / double(c.vertexCount)};
        EXPECT_TRUE(near(f.center(), mean, 1e-15));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HandPlacedKind, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(shapes::caseName(row.param.kind)); });

TEST(Pentagon, StoresTheCentreOfTheRegularPentagon) {
    const Figure& f = figures()[Shapes::pentagon];
    // This line goes through the vertex type's own equality with no tolerance given, so even a
    // rearranged formula that rounds differently may fail it. The next line checks the same point
    // against its decimal value.
    EXPECT_EQ(f.center(), (Vertex{0.5, std::sqrt(5 * (2 * s5 + 5)) * 0.1}));
    EXPECT_TRUE(near(f.center(), {0.5, 0.6881909602355868}, 1e-15));
    // V[3] is the apex, straight above the middle of edge 0 at half the tangent of 72 degrees:
    // 3.0777 / 2 = 1.5388.
    EXPECT_TRUE(near(f.vertices[3], {0.5, 1.5388417685876268}, 1e-15));
}

// Where the builders place points by hand, and a few crossings whose values
// are known, element by element.
TEST(HandPlacedPoints, LieWhereTheirClosedFormsPutThem) {
    // The star flag picks the list, and element is a zero-based index into it that counts moves
    // and closes too, so element 1 is the first point after the opening move.
    struct Case {
        Shapes kind;
        bool star;
        size_t element;
        PathElement::Kind elementKind;
        Vertex at;
    };
    using K = PathElement::Kind;
    // The square shows how the values arise. From (0.5, 0) a ray at 54 degrees meets its
    // neighbour's on the diagonal x + y = 1, at (0.7104, 0.2896), where 0.2896 / 0.2104 is the
    // tangent of 54. At 72 degrees the same crossing moves to (0.6226, 0.3774).
    const Case cases[] = {
        {Shapes::pentagon, false, 1, K::line, {0.75, 0.3440954801177934}},  // halfway from the centre to V[1]
        {Shapes::pentagon, false, 2, K::line, {1.1545084971874737, 0.47552825814757677}},
        {Shapes::pentagon, true, 1, K::line, {0.6545084971874737, 0.47552825814757677}},  // middle of a diagonal
        {Shapes::hexagon, false, 3, K::line, {1.4045084971874737, 0.5877852522924731}},  // X(1,2) at a 72° corner
        {Shapes::hexagon, true, 5, K::move, {1.4045084971874737, 0.29389262614623657}},
        {Shapes::hexagon, true, 8, K::line, {1, 0.5877852522924731}},
        {Shapes::bowtie, false, 2, K::line, {0.5, 0.5877852522924731}},  // the waist crossings
        {Shapes::bowtie, false, 7, K::line, {0.5, 1.3143277802978339}},
        {Shapes::navette, false, 1, K::line, {1.0590169943749475, 0.7694208842938134}},
        {Shapes::barrel, true, 3, K::line, {-0.15450849718747373, 1.4265847744427302}},
        {Shapes::butterfly, true, 3, K::line, {1.3090169943749475, 0.5877852522924731}},
        {Shapes::square, false, 1, K::line, {0.7104038899188659, 0.28959611008113406}},
        {Shapes::square, true, 1, K::line, {0.6226186376263927, 0.37738136237360725}},
        {Shapes::honeycomb, false, 1, K::line, {0.778605162007315, 0.3834671079368107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(shapes::caseName(c.kind)) + (c.star ? " star pattern" : " strapwork") + " element " +
                     std::to_string(c.element));
        const Figure& f = figures()[c.kind];
        const auto& list = c.star ? f.starPattern->pathElements : f.pattern->pathElements;
        // Guards the indexing below. A list that is too short ends the whole test here, leaving
        // later cases unchecked.
        ASSERT_LT(c.element, list.size());
        EXPECT_EQ(list[c.element].kind, c.elementKind);
        EXPECT_TRUE(near(list[c.element].vertex(), c.at, 1e-12));
    }
}

// Seventeen significant digits are enough to recover a double exactly, so writing the point into a
// recipe loses nothing. Two numbers of at most 24 characters plus punctuation fit well within the
// buffer.
std::string point(Vertex p) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "(%.17g, %.17g)", p.x, p.y);
    return buffer;
}

// Y(i,j) meets two forward rays, Z(i,j) two backward ones. The second chain of
// each list is the first under the half turn about the centre, which takes
// edge k to edge k + 4.
TEST(Butterfly, ListsMeetSameSideRaysWhereTheirValuesSay) {
    const Figure& f = figures()[Shapes::butterfly];
    // V[0] and V[4] are opposite corners of the eight, so the half turn swaps them and their
    // midpoint is its centre.
    const Vertex c{(f.vertices[0].x + f.vertices[4].x) / 2, (f.vertices[0].y + f.vertices[4].y) / 2};
    // A half turn about c takes p to 2c - p. The result is returned as text, ready to go into a
    // recipe.
    auto turned = [&](Vertex p) { return point({2 * c.x - p.x, 2 * c.y - p.y}); };

    const Vertex patternY{1.0590169943749475, 0.7694208842938134}, patternZ{0.5, 0.5877852522924731};
    const Vertex starY{0.5954915028125263, 0.29389262614623657}, starZ{1.1545084971874737, 0.47552825814757677};
    // The first chain visits edges 0, 2, 1, 7 and the second 4, 6, 5, 3, each four further on
    // modulo 8. Only the first chain's points are given as numbers; the second's come from turned.
    const std::string pattern = "move(M(0)); line(" + point(patternY) + "); line(M(2)); line(M(1)); line(" + point(patternZ) +
                                "); line(M(7)); close; move(M(4)); line(" + turned(patternY) +
                                "); line(M(6)); line(M(5)); line(" + turned(patternZ) + "); line(M(3)); close";
    const std::string star = "move(M(0)); line(" + point(starY) + "); line(M(2)); line(X(1,2)); line(M(1)); line(" +
                             point(starZ) + "); line(M(7)); line(X(7,0)); close; move(M(4)); line(" + turned(starY) +
                             "); line(M(6)); line(X(5,6)); line(M(5)); line(" + turned(starZ) +
                             "); line(M(3)); line(X(3,4)); close";
    EXPECT_TRUE(patternsMatch(f, pattern, star));

    // The strapwork's same-side crossings are midpoints of two vertices.
    const auto& v = f.vertices;
    // Index 1 is the forward crossing and index 4 the backward one, counting the opening move as
    // 0. Adding or reordering elements in the chain would make these two lines read other points.
    EXPECT_TRUE(near(f.pattern->pathElements[1].vertex(), {(v[2].x + v[7].x) / 2, (v[2].y + v[7].y) / 2}, 1e-15));
    EXPECT_TRUE(near(f.pattern->pathElements[4].vertex(), {(v[0].x + v[3].x) / 2, (v[0].y + v[3].y) / 2}, 1e-15));
}

}  // namespace
}  // namespace tavrik
