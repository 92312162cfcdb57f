// The six-cornered ray-crossing kinds and their family builders: weights,
// orientation and both element lists, element by element.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "figures/families.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// The corner ring through all six midpoints.
constexpr const char* kRing =
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,2)); line(M(2)); line(X(2,3)); line(M(3)); line(X(3,4)); "
    "line(M(4)); line(X(4,5)); line(M(5)); line(X(5,0)); close";
// Hexagon 3/16 family star: the midpoints of edges 1 and 4 are left out.
constexpr const char* kSkippingStar =
    "move(M(0)); line(X(0,2)); line(M(2)); line(X(2,3)); line(M(3)); line(X(3,5)); line(M(5)); line(X(5,0)); close";
// Hexagon 4/9 family star: the entry move, then G(2) and G(5).
constexpr const char* kCornerGroups =
    "move(M(0)); move(M(3)); line(X(3,4)); line(M(4)); line(X(4,2)); line(M(2)); line(X(2,3)); close; "
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,5)); line(M(5)); line(X(5,0)); close";
// Hexagon 1/8 family: B(0,3), B(1,2), B(4,5) in the strapwork ...
constexpr const char* kBandPattern =
    "move(M(0)); line(X(0,3)); line(M(3)); line(X(3,0)); close; move(M(1)); line(X(1,2)); line(M(2)); "
    "line(X(2,1)); close; move(M(4)); line(X(4,5)); line(M(5)); line(X(5,4)); close";
// ... and B(0,3), B(4,5), B(1,2) in the star pattern.
constexpr const char* kBandStar =
    "move(M(0)); line(X(0,3)); line(M(3)); line(X(3,0)); close; move(M(4)); line(X(4,5)); line(M(5)); "
    "line(X(5,4)); close; move(M(1)); line(X(1,2)); line(M(2)); line(X(2,1)); close";

using Family = void (*)(Figure&, int, int, int, int, int, int);

// One row describes one figure, whichever way it is made. The test takes the figure from the
// catalogue when family is null and otherwise calls family with the row's own weights; the same
// expectations then apply to both.
struct Case {
    Shapes kind;
    // Set for the kinds whose one-line wrappers are kept with other builders:
    // the family is called here with their literals (the weights below).
    Family family;
    // These serve twice in a row with a family: as the arguments of the builder and as the value
    // its figure must report. They must number six, since viaFamily reads exactly d[0] to d[5].
    std::vector<int> dividends;
    Heading heading;
    Axis axis;
    // Each of the six edges brings two elements and each loop one close, so a ring has 13 and
    // three bands have 15. The corner groups also reach 15, by two loops and a bare entry move, so
    // the count alone cannot tell them from the bands; the recipe comparison does.
    size_t patternCount;
    size_t starCount;
    const char* pattern;
    const char* star;
};

void PrintTo(const Case& c, std::ostream* os) { *os << shapes::caseName(c.kind); }

const Heading W = Heading::west;
const Heading S = Heading::south;

// The weights share out the 720 degrees of a hexagon's corners. For hexagon49 they add up to 36,
// so one unit is 20 degrees and the weight 8 stands for 160 degrees, which is 4/9 of a full turn.
const std::vector<Case> kCases = {
    // The 3/16 family turns about vertex 0 though its weights name no mirror axis.
    {Shapes::hexagon3616, nullptr, {6, 7, 3, 6, 7, 3}, W, Axis::vertex(0), 13, 9, kRing, kSkippingStar},
    {Shapes::hexagon3716, nullptr, {7, 6, 3, 7, 6, 3}, W, Axis::vertex(0), 13, 9, kRing, kSkippingStar},
    {Shapes::hexagon49, buildHexagon49Family, {5, 8, 5, 5, 8, 5}, W, Axis::edge(0), 13, 15, kRing, kCornerGroups},
    {Shapes::hexagon512, nullptr, {7, 10, 7, 7, 10, 7}, W, Axis::edge(0), 13, 15, kRing, kCornerGroups},
    {Shapes::hexagon310, nullptr, {7, 6, 7, 7, 6, 7}, S, Axis::edge(0), 13, 13, kRing, kRing},
    {Shapes::hexagon18, buildHexagon18Family, {7, 2, 7, 7, 2, 7}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon110, buildHexagon18Family, {9, 2, 9, 9, 2, 9}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon112, buildHexagon18Family, {11, 2, 11, 11, 2, 11}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon114, nullptr, {13, 2, 13, 13, 2, 13}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon116, nullptr, {15, 2, 15, 15, 2, 15}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon118, nullptr, {17, 2, 17, 17, 2, 17}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon120, nullptr, {19, 2, 19, 19, 2, 19}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon221, nullptr, {19, 4, 19, 19, 4, 19}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon215, nullptr, {13, 4, 13, 13, 4, 13}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon121, nullptr, {10, 1, 10, 10, 1, 10}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
    {Shapes::hexagon115, nullptr, {7, 1, 7, 7, 1, 7}, S, Axis::edge(0), 15, 15, kBandPattern, kBandStar},
};

// Makes a figure outside the catalogue, so a builder can be tried with any kind and weights. The
// caller owns the result.
std::unique_ptr<Figure> viaFamily(Family family, Shapes kind, const std::vector<int>& d) {
    auto f = std::make_unique<Figure>(kind, std::string(shapes::displayName(kind)));
    // The builder fills in the figure it is given, taking the weights as six separate ints. The
    // indexing is unchecked, so a shorter vector would be read past its end.
    family(*f, d[0], d[1], d[2], d[3], d[4], d[5]);
    return f;
}

class HexagonRayFamilies : public ::testing::TestWithParam<Case> {};

TEST_P(HexagonRayFamilies, BuildsTheDescribedFigureAndLists) {
    const Case& c = GetParam();
    // Declared outside the branch because f may point into it: the figure has to live until the
    // last expectation has run.
    std::unique_ptr<Figure> fresh;
    const Figure* f = &figures()[c.kind];
    if (c.family) {
        fresh = viaFamily(c.family, c.kind, c.dividends);
        f = fresh.get();
    } else {
    }
    EXPECT_EQ(f->dividends, c.dividends);
    EXPECT_EQ(f->vertices.size(), 6u);
    EXPECT_EQ(f->variantCount, 3);
    EXPECT_EQ(f->heading, c.heading);
    EXPECT_EQ(f->axis, c.axis);
    EXPECT_EQ(f->pattern->pathElements.size(), c.patternCount);
    EXPECT_EQ(f->starPattern->pathElements.size(), c.starCount);
    // The recipes are evaluated against the figure under test, so a wrong outline can show up here
    // as well as in the weights.
    EXPECT_TRUE(testing_support::patternsMatch(*f, c.pattern, c.star));
    EXPECT_TRUE(f->pattern->pathElements2.empty());
    EXPECT_TRUE(f->starPattern->pathElements2.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HexagonRayFamilies, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(shapes::caseName(row.param.kind)); });

// The three names of the band family are one operation.
TEST(HexagonRayFamilies, BandFamilyNamesBuildTheSameFigure) {
    // These are the weights of the hexagon215 row. The kind is also the same for all three calls,
    // which leaves the builder as the only thing that differs.
    const std::vector<int> d = {13, 4, 13, 13, 4, 13};
    // This figure is the reference that both other builders are compared with, so it is made once,
    // before the loop.
    auto a = viaFamily(buildHexagon18Family, Shapes::hexagon215, d);
    for (Family other : {Family(buildHexagon221Family), Family(buildHexagon121Family)}) {
        auto b = viaFamily(other, Shapes::hexagon215, d);
        EXPECT_EQ(a->vertices, b->vertices);
        EXPECT_EQ(a->dividends, b->dividends);
        EXPECT_EQ(a->heading, b->heading);
        EXPECT_EQ(a->axis, b->axis);
        EXPECT_EQ(a->variantCount, b->variantCount);
        // The comparison sits inside EXPECT_TRUE, so a mismatch is reported as a plain false
        // rather than as a dump of two 15-element lists.
        EXPECT_TRUE(a->pattern->pathElements == b->pattern->pathElements);
        EXPECT_TRUE(a->starPattern->pathElements == b->starPattern->pathElements);
    }
}

}  // namespace
}  // namespace tavrik
