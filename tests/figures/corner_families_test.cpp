// Kinds whose strapwork is corner groups only: each kind's weights, heading,
// axis and both element lists against the groups its corners call for.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "figures/builders.h"
#include "figures/families.h"
#include "support/figure_checks.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// The sharp-corner group at corner j: the kite of edges j+1 and j.
std::string sharp(std::initializer_list<int> corners) {
    // Corner 3 gives "loop(4, 3); ". Numbers are not wrapped: corner 15 of a sixteen-cornered kind
    // gives loop(16, 15), and the recipe matcher has to take 16 as edge 0. Every group ends in ";
    // ", so results can be joined with + as they are.
    std::string out;
    for (int j : corners) out += "loop(" + std::to_string(j + 1) + ", " + std::to_string(j) + "); ";
    return out;
}

// The two-corner group at corners c and c+1: edges c+1, c+2 and c.
std::string pairs(std::initializer_list<int> corners) {
    // Corner 3 gives "loop(4, 5, 3); ". For corner 7 of eight the text is loop(8, 9, 7), meaning
    // edges 0, 1 and 7: the group spans the end of the weight list.
    std::string out;
    for (int c : corners)
        out += "loop(" + std::to_string(c + 1) + ", " + std::to_string(c + 2) + ", " + std::to_string(c) + "); ";
    return out;
}

// Heading codes for the first argument of buildBridge112Family; the rows that pass them expect
// Heading::east for 0 and Heading::west for 2.
constexpr int kEast = 0, kWest = 2;

// One expected figure. A row with a family function is built afresh in the test, while a row with
// nullptr is taken from the catalogue; both then go through the same checks.
struct CornerKind {
    Shapes kind;
    // Kinds whose one-line wrapper lives with other builders are built here
    // straight from the family with the same literals; the rest come from the table.
    std::function<void(Figure&)> family;
    // One weight per corner in order, written out in full even when the family function takes only
    // the repeating part.
    std::vector<int> dividends;
    Heading heading;
    // Number of corners after which the weights repeat, compared with variantCount. 2, 4, 7, 2, 2,
    // 4, 7, 2 has period 4; a list without repetition, such as that of ginko17, has its full
    // length.
    int period;
    std::optional<Axis> axis;  // set only where the family overrides the derived one
    std::string recipe;        // the same groups in both lists
    // Entries in each list. A loop over k edges takes 2k + 1: k midpoints, k crossings and a
    // close. A kite is therefore 5 and a two-corner group 7, so spindle19 with four kites and two
    // pairs has 4 * 5 + 2 * 7 = 34.
    size_t elements;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside CornerKind.
// Failures then show the kind's name.
void PrintTo(const CornerKind& k, std::ostream* os) { *os << shapes::caseName(k.kind); }

// A function instead of a global, so that the rows are built on first use. The suite below asks
// for them while static objects are still being initialised, and the reference stays valid for the
// whole run.
const std::vector<CornerKind>& cornerKinds() {
    using H = Heading;
    // Every second corner. In the rows that use these lists the light weights stand at the odd
    // places: 8, 1, 11, 1 has its ones at 1 and 3.
    const std::initializer_list<int> odd16 = {1, 3, 5, 7, 9, 11, 13, 15};
    const std::initializer_list<int> odd12 = {1, 3, 5, 7, 9, 11};
    const std::initializer_list<int> odd8 = {1, 3, 5, 7};
    // To add a row, find the corners from the weights. Kites go to the corners of smallest weight:
    // in 9, 2, 3, 1 repeated twice only corners 3 and 7 get one, and the twos get none. A pair
    // goes where two equal light weights are neighbours, also across the end: in 1, 3, 3, 1, 1, 3,
    // 3, 1 the pairs start at corners 3 and 7. Corners count from 0, like the weights.
    static const std::vector<CornerKind> rows = {
        // Pairs of equal corners (both lists emptied first).
        {Shapes::s, [](Figure& f) { buildSFamily(f, 2, 2, 4, 7, 2); }, {2, 4, 7, 2, 2, 4, 7, 2}, H::south, 4, {}, pairs({3, 7}), 14},
        {Shapes::funnels316, nullptr, {1, 3, 3, 1, 1, 3, 3, 1}, H::south, 4, {}, pairs({3, 7}), 14},
        {Shapes::x15, [](Figure& f) { buildX15Family(f, 2, 2, 2, 9, 2, 2, 8); }, {2, 2, 9, 2, 2, 8, 2, 2, 9, 2, 2, 8}, H::west, 6, {},
         pairs({0, 3, 6, 9}), 28},
        {Shapes::x314, nullptr, {3, 11, 3, 3, 12, 3, 3, 11, 3, 3, 12, 3}, H::west, 6, {}, pairs({2, 5, 8, 11}), 28},

        // Sharpest corners, sixteen-cornered crosses.
        {Shapes::zigzagCross, [](Figure& f) { buildZigzagCrossFamily(f, 8, 1, 11, 1, 11, 1); },
         {8, 1, 11, 1, 8, 1, 11, 1, 8, 1, 11, 1, 8, 1, 11, 1}, H::south, 4, {}, sharp(odd16), 40},
        {Shapes::zigzagCross18, nullptr, {5, 1, 7, 1, 5, 1, 7, 1, 5, 1, 7, 1, 5, 1, 7, 1}, H::south, 4, {}, sharp(odd16), 40},
        {Shapes::doubleCross112, nullptr, {9, 1, 10, 1, 9, 1, 10, 1, 9, 1, 10, 1, 9, 1, 10, 1}, H::south, 4, {}, sharp(odd16), 40},
        {Shapes::doubleCross120, nullptr, {15, 1, 18, 1, 15, 1, 18, 1, 15, 1, 18, 1, 15, 1, 18, 1}, H::south, 4, {}, sharp(odd16), 40},
        {Shapes::octastar124, nullptr, {20, 1, 20, 1, 20, 1, 20, 1, 20, 1, 20, 1, 20, 1, 20, 1}, H::south, 2, {}, sharp(odd16), 40},
        {Shapes::doubleCross18, nullptr, {16, 3, 20, 3, 16, 3, 20, 3, 16, 3, 20, 3, 16, 3, 20, 3}, H::south, 4, {}, sharp(odd16), 40},
        {Shapes::twinStar18, nullptr, {13, 1, 13, 2, 13, 1, 13, 7, 13, 1, 13, 2, 13, 1, 13, 7}, H::south, 8, {}, sharp({1, 5, 9, 13}), 20},
        {Shapes::doubleCross19, nullptr, {12, 2, 15, 2, 12, 2, 16, 2, 12, 2, 15, 2, 12, 2, 16, 2}, H::south, 8, {}, sharp(odd16), 40},

        // Sharpest corners, twelve corners facing west.
        {Shapes::hexstar118, [](Figure& f) { buildHexstar118Family(f, 14, 1, 14, 1, 14, 1); },
         {14, 1, 14, 1, 14, 1, 14, 1, 14, 1, 14, 1}, H::west, 2, {}, sharp(odd12), 30},
        {Shapes::gear6, nullptr, {4, 1, 4, 1, 4, 1, 4, 1, 4, 1, 4, 1}, H::west, 2, {}, sharp(odd12), 30},
        {Shapes::hexstar130, nullptr, {24, 1, 24, 1, 24, 1, 24, 1, 24, 1, 24, 1}, H::west, 2, {}, sharp(odd12), 30},
        // Its smallest weight is 6, the largest the search admits.
        {Shapes::hexstar15, nullptr, {19, 6, 19, 6, 19, 6, 19, 6, 19, 6, 19, 6}, H::west, 2, {}, sharp(odd12), 30},
        {Shapes::x316, nullptr, {4, 12, 4, 3, 14, 3, 4, 12, 4, 3, 14, 3}, H::west, 6, {}, sharp({3, 5, 9, 11}), 20},
        {Shapes::x16, nullptr, {3, 9, 3, 2, 11, 2, 3, 9, 3, 2, 11, 2}, H::west, 6, {}, sharp({3, 5, 9, 11}), 20},
        {Shapes::hexstar115, nullptr, {23, 2, 23, 2, 23, 2, 23, 2, 23, 2, 23, 2}, H::west, 2, {}, sharp(odd12), 30},
        {Shapes::hexstar215, nullptr, {21, 4, 21, 4, 21, 4, 21, 4, 21, 4, 21, 4}, H::west, 2, {}, sharp(odd12), 30},

        // Sharpest corners, eight corners, heading from the first argument.
        {Shapes::bridge112, [](Figure& f) { buildBridge112Family(f, kWest, 9, 1, 7, 1); }, {9, 1, 7, 1, 9, 1, 7, 1}, H::west, 4, {},
         sharp(odd8), 20},
        {Shapes::two, [](Figure& f) { buildBridge112Family(f, kEast, 9, 2, 3, 1); }, {9, 2, 3, 1, 9, 2, 3, 1}, H::east, 4, {},
         sharp({3, 7}), 10},
        {Shapes::butterfly18, [](Figure& f) { buildBridge112Family(f, kWest, 7, 2, 13, 2); }, {7, 2, 13, 2, 7, 2, 13, 2}, H::west, 4,
         {}, sharp(odd8), 20},
        {Shapes::bridge116, nullptr, {12, 1, 10, 1, 12, 1, 10, 1}, H::west, 4, {}, sharp(odd8), 20},
        {Shapes::bridge114, nullptr, {10, 1, 9, 1, 10, 1, 9, 1}, H::west, 4, {}, sharp(odd8), 20},
        {Shapes::bridge322, nullptr, {14, 3, 13, 3, 14, 3, 13, 3}, H::west, 4, {}, sharp(odd8), 20},
        {Shapes::butterfly16, nullptr, {8, 3, 13, 3, 8, 3, 13, 3}, H::west, 4, {}, sharp(odd8), 20},
        // Two straight corners of weight 4, kept as ordinary corners.
        {Shapes::diabolo18, nullptr, {4, 1, 6, 1, 4, 1, 6, 1}, H::west, 4, {}, sharp(odd8), 20},

        // Sharpest corners of hexagons with an axis set by hand.
        {Shapes::reverseTilde, [](Figure& f) { buildReverseTildeFamily(f, 2, 3, 6, 1, 3, 6, 1); }, {3, 6, 1, 3, 6, 1}, H::west, 3,
         Axis::edge(2), sharp({2, 5}), 10},
        {Shapes::tilde, [](Figure& f) { buildReverseTildeFamily(f, 1, 1, 6, 3, 1, 6, 3); }, {1, 6, 3, 1, 6, 3}, H::west, 3,
         Axis::edge(1), sharp({0, 3}), 10},
        {Shapes::hexagon2516, nullptr, {5, 9, 2, 5, 9, 2}, H::west, 3, Axis::edge(2), sharp({2, 5}), 10},
        {Shapes::hexagon2916, nullptr, {2, 9, 5, 2, 9, 5}, H::west, 3, Axis::edge(1), sharp({0, 3}), 10},
        {Shapes::tilde18, nullptr, {1, 5, 2, 1, 5, 2}, H::west, 3, Axis::edge(1), sharp({0, 3}), 10},
        {Shapes::reverseTilde18, nullptr, {2, 5, 1, 2, 5, 1}, H::west, 3, Axis::edge(2), sharp({2, 5}), 10},
        {Shapes::hexagon127, nullptr, {2, 4, 1, 2, 4, 1}, H::west, 3, Axis::edge(2), sharp({2, 5}), 10},
        {Shapes::hexagon147, nullptr, {1, 4, 2, 1, 4, 2}, H::west, 3, Axis::edge(1), sharp({0, 3}), 10},

        // Literal weight lists.
        {Shapes::trixstar112, nullptr, {8, 1, 10, 1, 8, 1, 10, 1, 8, 1, 10, 1}, H::south, 4, {}, sharp(odd12), 30},
        {Shapes::gear12, nullptr, {9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2}, H::south, 2, {},
         sharp({1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23}), 60},
        {Shapes::bigTristar112, nullptr, {2, 13, 13, 2, 13, 13, 2, 13, 13}, H::south, 3, {}, sharp({0, 3, 6}), 15},
        {Shapes::doubleBoat19, nullptr, {12, 2, 15, 2, 12, 2, 12, 2, 15, 2, 12, 2}, H::south, 6, {}, sharp(odd12), 30},
        // Weight 4 twice in a row at corners 6 and 13, the second across the end of the list.
        {Shapes::spindle19, nullptr, {4, 13, 2, 16, 2, 13, 4, 4, 13, 2, 16, 2, 13, 4}, H::south, 7, {},
         sharp({2, 4, 9, 11}) + pairs({6, 13}), 34},
        {Shapes::trixstar118, nullptr, {13, 1, 15, 1, 13, 1, 15, 1, 13, 1, 15, 1}, H::south, 4, {}, sharp(odd12), 30},
        {Shapes::trixstar19, nullptr, {11, 2, 15, 2, 11, 2, 15, 2, 11, 2, 15, 2}, H::south, 4, {}, sharp(odd12), 30},
        {Shapes::ginko17, nullptr, {8, 3, 3, 12, 3, 3, 8, 2}, H::south, 8, {}, sharp({7}) + pairs({1, 4}), 19},
        {Shapes::zigzagTristar112, nullptr, {7, 1, 11, 1, 7, 1, 11, 1, 7, 1, 11, 1}, H::south, 4, {}, sharp(odd12), 30},
        {Shapes::star215, nullptr, {5, 1, 5, 1, 5, 1, 5, 1, 5, 1}, H::south, 2, {}, sharp({1, 3, 5, 7, 9}), 25},

        // The bench: the kite of edges 0 and 5 goes on from the entry move.
        {Shapes::bench17, nullptr, {4, 1, 4, 1, 4, 4, 1, 4, 1, 4}, H::south, 5, {}, "loop(0, 5); " + sharp({1, 3, 6, 8}), 25},
    };
    return rows;
}

// The axis the weights themselves give, for the kinds that keep it.
Axis derivedAxis(const std::vector<int>& dividends) {
    // Only setDividends runs here and no family function, so the axis read back is one that no
    // builder has changed. The kind and the name are fillers.
    Figure f(Shapes(0), "reference");
    f.setDividends(dividends);
    return f.axis;
}

class CornerGroupKind : public ::testing::TestWithParam<CornerKind> {};

// Puts one row against its figure, from the outline to the drawing. Except for the pointer setup
// the checks are all EXPECT, so one wrong property does not hide the others.
TEST_P(CornerGroupKind, HasItsWeightsHeadingAxisAndCornerGroups) {
    const CornerKind& row = GetParam();
    // Owns a figure built for this test and must outlive f, which refers to it. For a catalogue
    // kind it stays null and the figure is only borrowed.
    std::unique_ptr<Figure> fresh;
    const Figure* built = nullptr;
    // An empty std::function, made from nullptr in the table, tests false and sends the row to the
    // catalogue.
    if (row.family) {
        fresh = std::make_unique<Figure>(row.kind, std::string(shapes::displayName(row.kind)));
        row.family(*fresh);
        built = fresh.get();
    } else {
        built = &figures()[row.kind];
    }
    const Figure& f = *built;

    EXPECT_EQ(f.dividends, row.dividends);
    EXPECT_EQ(f.vertices.size(), row.dividends.size());
    EXPECT_EQ(f.variantCount, row.period);
    EXPECT_EQ(f.heading, row.heading);
    // An empty optional means the family keeps the axis its weights give. The tilde-like hexagons
    // name theirs: 3, 6, 1 repeated expects edge 2, and its mirror 1, 6, 3 expects edge 1.
    const Axis axis = row.axis ? *row.axis : derivedAxis(row.dividends);
    EXPECT_TRUE(f.axis == axis) << "axis " << (f.axis.kind == Axis::Kind::edge ? "edge " : "vertex ") << f.axis.index;

    // The size is held to a number written by hand, apart from the recipe, so a slip in the recipe
    // helpers does not move both expectations together.
    EXPECT_EQ(f.pattern->pathElements.size(), row.elements);
    EXPECT_EQ(f.starPattern->pathElements.size(), row.elements);
    EXPECT_TRUE(testing_support::patternsMatch(f, row.recipe, row.recipe));
    // These kinds draw everything through the first list, so anything in the second is an error.
    EXPECT_TRUE(f.pattern->pathElements2.empty());
    EXPECT_TRUE(f.starPattern->pathElements2.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CornerGroupKind, ::testing::ValuesIn(cornerKinds()),
                         [](const ::testing::TestParamInfo<CornerKind>& row) {
                             // Test names within a suite must be unique, so a kind can have only
                             // one row in the table.
                             return std::string(shapes::caseName(row.param.kind));
                         });

using testing_support::mirrorImages;

// Read backwards, 3, 6, 1 is 1, 6, 3, so the two outlines should be reflections of each other.
// This compares the built figures, where the table above only fixes each twin by itself.
TEST(CornerGroupKinds, MirrorTwinsHaveMirroredOutlines) {
    Figure reverseTilde(Shapes::reverseTilde, "Reverse Tilde"), tilde(Shapes::tilde, "Tilde");
    // The argument after the figure is the edge the axis goes through: 2 here and 1 for the twin,
    // as in the table rows for these two kinds.
    buildReverseTildeFamily(reverseTilde, 2, 3, 6, 1, 3, 6, 1);
    buildReverseTildeFamily(tilde, 1, 1, 6, 3, 1, 6, 3);
    EXPECT_TRUE(mirrorImages(reverseTilde, tilde));
    // These twins come ready built from the catalogue. Each couple has reversed weights, such as
    // 5, 9, 2 and 2, 9, 5.
    const std::pair<Shapes, Shapes> twins[] = {
        {Shapes::reverseTilde18, Shapes::tilde18},
        {Shapes::hexagon2516, Shapes::hexagon2916},
        {Shapes::hexagon127, Shapes::hexagon147},
    };
    for (auto [a, b] : twins)
        EXPECT_TRUE(mirrorImages(figures()[a], figures()[b])) << shapes::caseName(a) << " and " << shapes::caseName(b);
}

}  // namespace
}  // namespace tavrik
