// The delta kinds and their family builders: weights, heading and the one
// closed line of both lists, element by element.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "figures/builders.h"
#include "figures/families.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// Across to the opposite edge and round a sharp corner, three times.
constexpr const char* kDeltaLine =
    "move(M(0)); line(X(0,3)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,1)); line(M(1)); line(X(1,2)); "
    "line(M(2)); line(X(2,5)); line(M(5)); line(X(5,0)); close";

using Family = void (*)(Figure&, int, int);

struct Case {
    Shapes kind;
    // Set for delta518 and delta314, whose one-line wrappers are kept with
    // other builders: the family is called here with their pair.
    Family family;
    int blunt;
    int sharp;
};

void PrintTo(const Case& c, std::ostream* os) { *os << shapes::caseName(c.kind); }

const std::vector<Case> kCases = {
    {Shapes::delta15, nullptr, 7, 3},
    {Shapes::delta518, buildDelta518Family, 7, 5},
    {Shapes::delta524, nullptr, 11, 5},
    {Shapes::delta314, buildDelta314Family, 19, 9},
    {Shapes::delta310, nullptr, 11, 9},
    {Shapes::delta736, nullptr, 17, 7},
    {Shapes::delta724, nullptr, 9, 7},
};

std::unique_ptr<Figure> viaFamily(Family family, int a, int b) {
    auto f = std::make_unique<Figure>(Shapes::delta518, "Delta");
    family(*f, a, b);
    return f;
}

class DeltaFamily : public ::testing::TestWithParam<Case> {};

TEST_P(DeltaFamily, BuildsTheDescribedFigureAndLists) {
    const Case& c = GetParam();
    std::unique_ptr<Figure> fresh;
    const Figure* f = &figures()[c.kind];
    if (c.family) {
        fresh = viaFamily(c.family, c.blunt, c.sharp);
        f = fresh.get();
    } else {
    }
    const int a = c.blunt, b = c.sharp;
    EXPECT_EQ(f->dividends, (std::vector{a, b, a, b, a, b}));
    EXPECT_EQ(f->vertices.size(), 6u);
    EXPECT_EQ(f->variantCount, 2);
    EXPECT_EQ(f->heading, Heading::north);
    EXPECT_EQ(f->axis, Axis::vertex(0));
    EXPECT_EQ(f->pattern->pathElements.size(), 13u);
    EXPECT_EQ(f->starPattern->pathElements.size(), 13u);
    EXPECT_TRUE(testing_support::patternsMatch(*f, kDeltaLine, kDeltaLine));
    EXPECT_TRUE(f->pattern->pathElements2.empty());
    EXPECT_TRUE(f->starPattern->pathElements2.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeltaFamily, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(shapes::caseName(row.param.kind)); });

void expectSameFigure(const Figure& a, const Figure& b) {
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.dividends, b.dividends);
    EXPECT_EQ(a.heading, b.heading);
    EXPECT_EQ(a.axis, b.axis);
    EXPECT_EQ(a.variantCount, b.variantCount);
    EXPECT_TRUE(a.pattern->pathElements == b.pattern->pathElements);
    EXPECT_TRUE(a.starPattern->pathElements == b.starPattern->pathElements);
}

// Both family names are one operation, and Delta 1/5, built from its own
// literals, is what either gives for (7, 3).
TEST(DeltaFamily, FamilyNamesAndDelta15Agree) {
    auto a = viaFamily(buildDelta518Family, 7, 3);
    auto b = viaFamily(buildDelta314Family, 7, 3);
    expectSameFigure(*a, *b);
    Figure own(Shapes::delta15, "Delta");
    buildDelta15(own);
    expectSameFigure(own, *a);
}

}  // namespace
}  // namespace tavrik
