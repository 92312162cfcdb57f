// Kinds drawn by the corner helpers and the one-line wrappers around shared
// family builders: weights, fields and both lists per kind, the mirror twins
// against the outlines of their twins' lists, and the Snake family itself.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "figures/families.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::patternsMatch;

struct CornerCase {
    Shapes kind;
    std::vector<int> dividends;  // as stored
    int variantCount;
    Heading heading;
    std::optional<Axis> axis;  // none: the axis the weights imply
    size_t patternElements, starElements;
    const char* pattern;       // the whole list
    const char* star;          // nullptr: the same recipe as the strapwork
};

// Rows print as their kind's case name in test listings.
void PrintTo(const CornerCase& c, std::ostream* os) { *os << shapes::caseName(c.kind); }

Axis derivedAxis(const std::vector<int>& dividends) {
    Figure reference(Shapes(0), "reference");
    reference.setDividends(dividends);
    return reference.axis;
}

// A kite at V[c+1] is loop(c+1, c); a corner triple over the pair at c is loop(c+1, c+2, c).
const CornerCase kOwnBuilders[] = {
    {Shapes::blossom, {2, 8, 2, 2, 8, 2, 2, 8, 2, 2, 8, 2, 2, 8, 2, 2, 8, 2}, 3, Heading::west, {}, 42, 42,
     "loop(3, 4, 2); loop(6, 7, 5); loop(9, 10, 8); loop(12, 13, 11); loop(15, 16, 14); loop(0, 1, 17)", nullptr},
    {Shapes::brick29, {2, 5, 2, 2, 5, 2}, 3, Heading::west, {}, 14, 14, "loop(3, 4, 2); loop(0, 1, 5)", nullptr},
    {Shapes::reverseS, {2, 7, 4, 2, 2, 7, 4, 2}, 4, Heading::south, {}, 14, 14, "loop(4, 5, 3); loop(0, 1, 7)", nullptr},
    {Shapes::five, {1, 3, 2, 9, 1, 3, 2, 9}, 4, Heading::south, {}, 10, 10, "loop(1, 0); loop(5, 4)", nullptr},
    {Shapes::ginko110, {6, 2, 2, 9, 2, 2, 6, 1}, 8, Heading::south, {}, 19, 19, "loop(0, 7); loop(2, 3, 1); loop(5, 6, 4)",
     nullptr},
    {Shapes::leftHand, {2, 7, 1, 8, 1, 3, 6, 2}, 8, Heading::south, Axis::edge(0), 17, 17,
     "loop(3, 2); loop(5, 4); loop(0, 1, 7)", nullptr},
    {Shapes::rightHand, {2, 6, 3, 1, 8, 1, 7, 2}, 8, Heading::south, Axis::edge(0), 17, 17,
     "loop(4, 3); loop(6, 5); loop(0, 1, 7)", nullptr},
    {Shapes::tadpole2, {9, 2, 6, 1, 3, 8, 2, 3, 1}, 9, Heading::north, Axis::vertex(8), 10, 10, "loop(4, 3); loop(0, 8)",
     nullptr},
    {Shapes::tadpole, {1, 3, 2, 8, 3, 1, 6, 2, 9}, 9, Heading::north, Axis::vertex(2), 10, 10, "loop(1, 0); loop(6, 5)",
     nullptr},
    {Shapes::leftSeat, {2, 7, 1, 7, 3, 1, 6, 6, 2}, 9, Heading::south, Axis::edge(0), 17, 17,
     "loop(3, 2); loop(6, 5); loop(0, 1, 8)", nullptr},
    {Shapes::rightSeat, {2, 6, 6, 1, 3, 7, 1, 7, 2}, 9, Heading::south, Axis::edge(0), 17, 17,
     "loop(4, 3); loop(7, 6); loop(0, 1, 8)", nullptr},
    {Shapes::banner2, {8, 1, 7, 3, 1, 8, 1, 7, 3, 1}, 5, Heading::east, Axis::vertex(5), 20, 20,
     "loop(2, 1); loop(5, 4); loop(7, 6); loop(0, 9)", nullptr},
    {Shapes::banner, {1, 3, 7, 1, 8, 1, 3, 7, 1, 8}, 5, Heading::east, Axis::vertex(6), 20, 20,
     "loop(1, 0); loop(4, 3); loop(6, 5); loop(9, 8)", nullptr},
    {Shapes::snake2, {1, 3, 8, 2, 6, 1, 3, 8, 2, 6}, 5, Heading::south, {}, 10, 10, "loop(1, 0); loop(6, 5)", nullptr},
    {Shapes::reverseBridgeZ, {1, 4, 8, 1, 6, 1, 4, 8, 1, 6}, 5, Heading::south, Axis::edge(4), 20, 20,
     "loop(1, 0); loop(4, 3); loop(6, 5); loop(9, 8)", nullptr},
    {Shapes::m, {9, 2, 9, 1, 3, 2, 8, 2, 3, 1}, 10, Heading::south, {}, 10, 10, "loop(4, 3); loop(0, 9)", nullptr},
    {Shapes::reverseN, {9, 2, 2, 6, 1, 9, 2, 2, 6, 1}, 5, Heading::south, {}, 24, 24,
     "loop(5, 4); loop(0, 9); loop(2, 3, 1); loop(7, 8, 6)", nullptr},
    {Shapes::n, {1, 6, 2, 2, 9, 1, 6, 2, 2, 9}, 5, Heading::south, Axis::edge(9), 24, 24,
     "loop(1, 0); loop(6, 5); loop(3, 4, 2); loop(8, 9, 7)", nullptr},
    {Shapes::rightHelmet, {6, 1, 7, 4, 2, 2, 9, 2, 6, 1}, 10, Heading::south, Axis::vertex(1), 17, 17,
     "loop(2, 1); loop(0, 9); loop(5, 6, 4)", nullptr},
    {Shapes::leftHelmet, {1, 6, 2, 9, 2, 2, 4, 7, 1, 6}, 10, Heading::south, Axis::vertex(0), 17, 17,
     "loop(1, 0); loop(9, 8); loop(5, 6, 4)", nullptr},
};

// The one-line wrappers: what the shared builder makes of the literals each passes.
const CornerCase kWrappers[] = {
    {Shapes::bridge112, {9, 1, 7, 1, 9, 1, 7, 1}, 4, Heading::west, {}, 20, 20,
     "loop(2, 1); loop(4, 3); loop(6, 5); loop(0, 7)", nullptr},
    {Shapes::twins27, {4, 9, 4, 4, 4, 9, 4, 4}, 4, Heading::west, {}, 18, 18, "loop(0, 1, 6, 7); loop(4, 5, 2, 3)", nullptr},
    {Shapes::hexstar118, {14, 1, 14, 1, 14, 1, 14, 1, 14, 1, 14, 1}, 2, Heading::west, {}, 30, 30,
     "loop(2, 1); loop(4, 3); loop(6, 5); loop(8, 7); loop(10, 9); loop(0, 11)", nullptr},
    {Shapes::propeller29, {4, 11, 11, 4, 4, 11, 11, 4, 4, 11, 11, 4}, 4, Heading::south, {}, 28, 28,
     "loop(4, 5, 3); loop(8, 9, 7); loop(0, 1, 11); loop(2, 6, 10)", nullptr},
    {Shapes::hexstar19, {13, 2, 13, 2, 13, 2, 13, 2, 13, 2, 13, 2}, 2, Heading::west, {}, 30, 30,
     "loop(0, 11); loop(2, 1); loop(4, 3); loop(6, 5); loop(8, 7); loop(10, 9)", nullptr},
    // Continued: the ring keeps the entry move; the star list opens with two moves.
    {Shapes::hexagon49, {5, 8, 5, 5, 8, 5}, 3, Heading::west, {}, 13, 15, "loop(0, 1, 2, 3, 4, 5)",
     "move(M(0)); loop(3, 4, 2); loop(0, 1, 5)"},
    {Shapes::tristar118, {11, 1, 11, 1, 11, 1}, 2, Heading::north, {}, 15, 15, "loop(0, 5); loop(2, 1); loop(4, 3)", nullptr},
    {Shapes::bridge19, {11, 2, 12, 2, 11, 2, 12, 2}, 4, Heading::north, {}, 20, 20,
     "loop(0, 7); loop(2, 1); loop(4, 3); loop(6, 5)", nullptr},
    {Shapes::reverseTilde, {3, 6, 1, 3, 6, 1}, 3, Heading::west, Axis::edge(2), 10, 10, "loop(3, 2); loop(0, 5)", nullptr},
    {Shapes::tilde, {1, 6, 3, 1, 6, 3}, 3, Heading::west, Axis::edge(1), 10, 10, "loop(1, 0); loop(4, 3)", nullptr},
    {Shapes::s, {2, 4, 7, 2, 2, 4, 7, 2}, 4, Heading::south, {}, 14, 14, "loop(4, 5, 3); loop(0, 1, 7)", nullptr},
    {Shapes::two, {9, 2, 3, 1, 9, 2, 3, 1}, 4, Heading::east, {}, 10, 10, "loop(4, 3); loop(0, 7)", nullptr},
    {Shapes::snake, {6, 2, 8, 3, 1, 6, 2, 8, 3, 1}, 5, Heading::south, {}, 10, 10, "loop(5, 4); loop(0, 9)", nullptr},
    {Shapes::bridgeZ, {6, 1, 8, 4, 1, 6, 1, 8, 4, 1}, 5, Heading::south, {}, 20, 20,
     "loop(2, 1); loop(5, 4); loop(7, 6); loop(0, 9)", nullptr},
};

class CornerKind : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CornerKind, WeightsFieldsAndListsAreTheOnesWritten) {
    const CornerCase& c = GetParam();
    // A wrapper's kind stays a stand-in until its shared builder exists.
    const Figure& f = figures()[c.kind];
    EXPECT_EQ(f.dividends, c.dividends);
    EXPECT_EQ(f.vertices.size(), c.dividends.size());
    EXPECT_EQ(f.variantCount, c.variantCount);
    EXPECT_EQ(f.heading, c.heading);
    EXPECT_EQ(f.axis, c.axis.value_or(derivedAxis(c.dividends)));
    EXPECT_EQ(f.pattern->pathElements.size(), c.patternElements);
    EXPECT_EQ(f.starPattern->pathElements.size(), c.starElements);
    EXPECT_TRUE(patternsMatch(f, c.pattern, c.star ? c.star : c.pattern));
}

auto kindName = [](const ::testing::TestParamInfo<CornerCase>& info) {
    return std::string(shapes::caseName(info.param.kind));
};
INSTANTIATE_TEST_SUITE_P(OwnBuilders, CornerKind, ::testing::ValuesIn(kOwnBuilders), kindName);
INSTANTIATE_TEST_SUITE_P(Wrappers, CornerKind, ::testing::ValuesIn(kWrappers), kindName);

struct MirrorCase {
    Shapes twin;
    std::vector<int> sourceList;  // the weights of the kind it mirrors
    std::optional<Shapes> source; // that kind, where it also stores an axis
};

const MirrorCase kMirrors[] = {
    {Shapes::reverseS, {2, 4, 7, 2, 2, 4, 7, 2}, {}},
    {Shapes::five, {9, 2, 3, 1, 9, 2, 3, 1}, {}},
    {Shapes::rightHand, {2, 7, 1, 8, 1, 3, 6, 2}, Shapes::leftHand},
    {Shapes::tadpole, {9, 2, 6, 1, 3, 8, 2, 3, 1}, Shapes::tadpole2},
    {Shapes::rightSeat, {2, 7, 1, 7, 3, 1, 6, 6, 2}, Shapes::leftSeat},
    {Shapes::banner, {8, 1, 7, 3, 1, 8, 1, 7, 3, 1}, Shapes::banner2},
    {Shapes::snake2, {6, 2, 8, 3, 1, 6, 2, 8, 3, 1}, {}},
    {Shapes::reverseBridgeZ, {6, 1, 8, 4, 1, 6, 1, 8, 4, 1}, {}},
    {Shapes::n, {9, 2, 2, 6, 1, 9, 2, 2, 6, 1}, {}},
    {Shapes::leftHelmet, {6, 1, 7, 4, 2, 2, 9, 2, 6, 1}, Shapes::rightHelmet},
};

Vertex reflected(Vertex v) { return {1 - v.x, v.y}; }

// A twin's outline is its source's walked the other way and reflected in
// x = 1/2: W[k] = reflection of V[(1 − k) mod n]; where both store an icon
// axis, the twin's passes through the reflection of the source's axis point.
TEST(CornerKindMirror, TwinsAreReflectionsOfTheirSources) {
    for (const MirrorCase& c : kMirrors) {
        SCOPED_TRACE(std::string(shapes::caseName(c.twin)));
        const Figure& twin = figures()[c.twin];
        Figure source(Shapes(0), "source");
        source.setDividends(c.sourceList);
        EXPECT_EQ(twin.dividends, std::vector<int>(c.sourceList.rbegin(), c.sourceList.rend()));
        const int n = int(source.vertices.size());
        ASSERT_EQ(int(twin.vertices.size()), n);
        for (int k = 0; k < n; ++k) {
            const Vertex expected = reflected(source.vertices[size_t(((1 - k) % n + n) % n)]);
            EXPECT_NEAR(twin.vertices[size_t(k)].x, expected.x, 1e-9) << "W[" << k << "]";
            EXPECT_NEAR(twin.vertices[size_t(k)].y, expected.y, 1e-9) << "W[" << k << "]";
        }
        if (!c.source) continue;
        const Figure& stored = figures()[*c.source];
        const Vertex mirroredAxis = reflected(axisPoint(stored.vertices, stored.axis));
        const Vertex twinAxis = axisPoint(twin.vertices, twin.axis);
        EXPECT_NEAR(twinAxis.x, mirroredAxis.x, 1e-9);
        EXPECT_NEAR(twinAxis.y, mirroredAxis.y, 1e-9);
    }
}

// The family places any eight weights around the fixed 1 and 6, and lays a
// kite only at the one corner of the smallest weight, the fixed 1.
TEST(SnakeFamily, PlacesItsArgumentsAroundTheFixedCorners) {
    Figure f(Shapes::snake, "Snake");
    buildSnakeFamily(f, 2, 3, 4, 5, 7, 8, 9, 10);
    EXPECT_EQ(f.dividends, (std::vector<int>{2, 3, 4, 5, 1, 6, 7, 8, 9, 10}));
    EXPECT_EQ(f.vertices.size(), 10u);
    EXPECT_EQ(f.heading, Heading::south);
    EXPECT_EQ(f.axis, derivedAxis(f.dividends));
    EXPECT_TRUE(patternsMatch(f, "loop(5, 4)", "loop(5, 4)")) << "the entry move must be gone";
}

}  // namespace
}  // namespace tavrik
