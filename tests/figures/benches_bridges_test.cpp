// Benches, bridges, the × kinds and the small corner-helper kinds: weights,
// heading, axis and both element lists against the recipes written out for
// them. Two kinds whose wrappers live elsewhere are built here through the
// bench and bridge families with their arguments.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "figures/families.h"
#include "support/figure_checks.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::patternsMatch;

constexpr std::string_view kBridge = "loop(0, 7); loop(2, 1); loop(4, 3); loop(6, 5)";
// Only the crossing between E(0) and E(5) opens with the entry move.
constexpr std::string_view kBench =
    "move(M(0)); line(X(0,5)); line(M(5)); line(X(5,0)); close; loop(2, 1); loop(4, 3); loop(7, 6); loop(9, 8)";
constexpr std::string_view kTriples2To11 = "loop(3, 4, 2); loop(6, 7, 5); loop(9, 10, 8); loop(0, 1, 11)";
constexpr std::string_view kLanternKites = "loop(2, 1); loop(4, 3); loop(6, 5); loop(8, 7); loop(10, 9); loop(0, 11)";

struct Kind {
    Shapes kind;
    int raw;
    const char* name;
    void (*family)(Figure&);  // set for the kinds whose wrapper another group writes
    std::vector<int> dividends;
    Heading heading;
    int variantCount;
    std::string_view recipe;  // the same for both lists
    size_t elements;          // per list
};

void PrintTo(const Kind& k, std::ostream* os) { *os << shapes::caseName(k.kind); }

const std::vector<Kind> kKinds = {
    {Shapes::bridge19, 65, "Bridge ¹⁄₉", [](Figure& f) { buildBridge19Family(f, 11, 2, 12, 2); },
     {11, 2, 12, 2, 11, 2, 12, 2}, Heading::north, 4, kBridge, 20},
    {Shapes::x15, 99, "X ¹⁄₅", nullptr, {2, 2, 9, 2, 2, 8, 2, 2, 9, 2, 2, 8}, Heading::west, 6,
     "loop(1, 2, 0); loop(4, 5, 3); loop(7, 8, 6); loop(10, 11, 9)", 28},
    {Shapes::pentaBlossom, 104, "Penta\u00a0Blossom", nullptr, {2, 9, 2, 2, 9, 2, 2, 9, 2, 2, 9, 2, 2, 9, 2},
     Heading::east, 3, "loop(3, 4, 2); loop(6, 7, 5); loop(9, 10, 8); loop(12, 13, 11); loop(0, 1, 14)", 35},
    {Shapes::lantern, 105, "Lantern", nullptr, {6, 1, 8, 1, 8, 1, 6, 1, 8, 1, 8, 1}, Heading::south, 6, kLanternKites, 30},
    {Shapes::anvil, 106, "Anvil", nullptr, {2, 7, 1, 5, 1, 7, 2}, Heading::south, 7, "loop(3, 2); loop(5, 4); loop(0, 1, 6)",
     17},
    {Shapes::multiplication524, 107, "× ⁵⁄₂₄", nullptr, {2, 8, 2, 2, 8, 2, 2, 8, 2, 2, 8, 2}, Heading::southWest, 3,
     kTriples2To11, 28},
    {Shapes::multiplication316, 119, "× ³⁄₁₆", nullptr, {3, 14, 3, 3, 14, 3, 3, 14, 3, 3, 14, 3}, Heading::southWest, 3,
     kTriples2To11, 28},
    {Shapes::zigzagCross, 121, "Zigzag\u00a0Cross ¹⁄₁₂", nullptr, {8, 1, 11, 1, 8, 1, 11, 1, 8, 1, 11, 1, 8, 1, 11, 1},
     Heading::south, 4,
     "loop(2, 1); loop(4, 3); loop(6, 5); loop(8, 7); loop(10, 9); loop(12, 11); loop(14, 13); loop(0, 15)", 40},
    {Shapes::lantern112, 122, "Lantern ¹⁄₁₂", nullptr, {7, 1, 10, 1, 10, 1, 7, 1, 10, 1, 10, 1}, Heading::south, 6,
     kLanternKites, 30},
    {Shapes::crux, 128, "Crux", nullptr, {3, 14, 2, 14, 3, 3, 14, 2, 14, 3, 3, 14, 2, 14, 3, 3, 14, 2, 14, 3},
     Heading::southWest, 5,
     "loop(3, 2); loop(8, 7); loop(13, 12); loop(18, 17); loop(5, 6, 4); loop(10, 11, 9); loop(15, 16, 14); "
     "loop(0, 1, 19)",
     48},
    {Shapes::butterfly18, 129, "Butterfly ¹⁄₈", nullptr, {7, 2, 13, 2, 7, 2, 13, 2}, Heading::west, 4,
     "loop(2, 1); loop(4, 3); loop(6, 5); loop(0, 7)", 20},
    {Shapes::bench116, 132, "Bench ¹⁄₁₆", nullptr, {10, 1, 10, 1, 10, 10, 1, 10, 1, 10}, Heading::south, 5, kBench, 25},
    {Shapes::crown118, 137, "Crown ¹⁄₁₈", nullptr, {7, 1, 15, 1, 15, 1, 15, 1, 7}, Heading::south, 9,
     "loop(2, 1); loop(4, 3); loop(6, 5); loop(8, 7)", 20},
    {Shapes::crown122, 141, "Crown ¹⁄₂₂", nullptr, {9, 1, 19, 1, 19, 1, 19, 1, 19, 1, 9}, Heading::south, 11,
     "loop(2, 1); loop(4, 3); loop(6, 5); loop(8, 7); loop(10, 9)", 25},
    {Shapes::bridge215, 154, "Bridge ²⁄₁₅", nullptr, {18, 4, 19, 4, 18, 4, 19, 4}, Heading::north, 4, kBridge, 20},
    {Shapes::tristar542, 162, "Tristar ⁵⁄₄₂", nullptr, {23, 5, 23, 5, 23, 5}, Heading::north, 2,
     "loop(0, 5); loop(2, 1); loop(4, 3)", 15},
    {Shapes::bench17, 210, "Bench ¹⁄₇", [](Figure& f) { buildBench116Family(f, 4, 1, 4, 4, 1, 4); },
     {4, 1, 4, 1, 4, 4, 1, 4, 1, 4}, Heading::south, 5, kBench, 25},
};

class BenchesBridges : public ::testing::TestWithParam<Kind> {};

TEST_P(BenchesBridges, MatchesItsMemberRowAndRecipe) {
    const Kind& k = GetParam();
    EXPECT_EQ(shapes::rawValue(k.kind), k.raw);
    EXPECT_EQ(shapes::displayName(k.kind), k.name);
    std::unique_ptr<Figure> own;
    if (k.family) {
        own = std::make_unique<Figure>(k.kind, k.name);
        k.family(*own);
    }
    const Figure& f = own ? *own : figures()[k.kind];
    EXPECT_EQ(f.dividends, k.dividends);
    EXPECT_EQ(f.vertices.size(), k.dividends.size());
    EXPECT_EQ(f.heading, k.heading);
    EXPECT_EQ(f.variantCount, k.variantCount);
    // No builder here writes the axis: it is the one the weights give.
    Figure fresh(k.kind, "");
    fresh.setDividends(k.dividends);
    EXPECT_EQ(f.axis, fresh.axis);
    EXPECT_EQ(f.pattern->pathElements.size(), k.elements);
    EXPECT_EQ(f.starPattern->pathElements.size(), k.elements);
    EXPECT_TRUE(patternsMatch(f, k.recipe, k.recipe));
    // Figures built here never reach the catalogue test: hold them to its invariants.
    if (own) {
        for (const auto& finding : testing_support::checkFigure(f))
            ADD_FAILURE() << testing_support::checkName(finding.check) << ": " << finding.detail;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BenchesBridges, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& row) { return std::string(shapes::caseName(row.param.kind)); });

Vertex midpoint(Vertex a, Vertex b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// At a corner of interior angle π − 2t the two rays of its crossing run along
// one line towards each other, and the crossing is the midpoint of the two
// edge midpoints: 72° corners of weight 2 in the strapwork of Penta Blossom
// and Anvil, 36° corners of weight 1 in the star patterns of Lantern and
// Anvil, and the third point of each star-pattern triple of the first two.
TEST(BenchesBridges, ParallelRaysMeetHalfway) {
    struct Case {
        Shapes kind;
        bool star;
        size_t element;
        int a, b;  // the element is (M(a) + M(b))/2
    };
    const Case cases[] = {
        {Shapes::pentaBlossom, false, 1, 3, 4},  // X(3,4) of loop(3, 4, 2)
        {Shapes::pentaBlossom, false, 5, 2, 3},  // X(2,3)
        {Shapes::pentaBlossom, true, 3, 4, 2},   // X(4,2)
        {Shapes::anvil, false, 11, 0, 1},        // X(0,1) of loop(0, 1, 6)
        {Shapes::anvil, false, 15, 6, 0},        // X(6,0)
        {Shapes::anvil, true, 13, 1, 6},         // X(1,6)
        {Shapes::anvil, true, 3, 2, 3},          // X(2,3) of the kite at V[3]
        {Shapes::anvil, true, 8, 4, 5},          // X(4,5) of the kite at V[5]
        {Shapes::lantern, true, 3, 1, 2},        // X(1,2) of the kite at V[2]
    };
    for (const Case& c : cases) {
        const Figure& f = figures()[c.kind];
        const auto& list = (c.star ? f.starPattern : f.pattern)->pathElements;
        ASSERT_LT(c.element, list.size());
        const Vertex expected = midpoint(edgeMidpoint(f.vertices, c.a), edgeMidpoint(f.vertices, c.b));
        EXPECT_NEAR(list[c.element].x, expected.x, 1e-9) << shapes::caseName(c.kind) << " element " << c.element;
        EXPECT_NEAR(list[c.element].y, expected.y, 1e-9) << shapes::caseName(c.kind) << " element " << c.element;
    }
}

}  // namespace
}  // namespace tavrik
