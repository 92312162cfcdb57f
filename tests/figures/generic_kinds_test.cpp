// Kinds whose strapwork is the generic construction over their outline: each
// kind's weights and heading, and both lists as that construction gives them
// for the listed weights at the list's own contact angle.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "figures/builders.h"
#include "support/figure_checks.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// One row of the table. The period is compared with the figure's variantCount: it is the number of
// weights after which the list repeats, so four runs of 14, 3, 22, 3 have period 4 although the
// outline has sixteen edges.
struct GenericKind {
    Shapes kind;
    std::vector<int> dividends;
    Heading heading;
    int period;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a row by
// name in its output.
void PrintTo(const GenericKind& k, std::ostream* os) { *os << shapes::caseName(k.kind); }

// Writes the run out count times in order, so times(3, {16, 3, 28, 3}) gives twelve weights. The
// run need not be the shortest repeat: the period column is stated separately and has to be kept
// in step by hand.
std::vector<int> times(int count, std::initializer_list<int> run) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), run);
    return out;
}

// The table is built on the first call and shared afterwards. A kind may appear only once, because
// its case name becomes the test's name and GoogleTest rejects duplicate names.
const std::vector<GenericKind>& genericKinds() {
    using H = Heading;
    static const std::vector<GenericKind> rows = {
        // Kinds with their own weight list.
        {Shapes::viking, times(3, {21, 2, 21, 6}), H::north, 4},
        {Shapes::hexadecastar124, times(8, {21, 1, 22, 1}), H::south, 4},
        {Shapes::decastar130, times(10, {26, 1}), H::south, 2},
        {Shapes::bench130, {16, 1, 26, 1, 16, 16, 1, 26, 1, 16}, H::south, 5},
        {Shapes::eye215, {7, 7, 2, 7, 7, 7, 7, 2, 7, 7}, H::south, 5},
        {Shapes::twins720, {7, 7, 12, 7, 7, 7, 7, 12, 7, 7}, H::east, 5},
        {Shapes::baluster310, {4, 13, 6, 13, 4, 4, 13, 6, 13, 4}, H::south, 5},
        {Shapes::eye15, {9, 9, 4, 9, 9, 9, 9, 4, 9, 9}, H::south, 5},
        {Shapes::spool18, {5, 1, 4, 1, 5, 5, 1, 4, 1, 5}, H::south, 5},
        {Shapes::wheel, times(5, {1, 3, 4, 3, 1, 2}), H::south, 6},
        {Shapes::spinningTop18, {5, 10, 2, 10, 5, 5, 10, 2, 10, 5}, H::west, 5},
        {Shapes::baluster415, {3, 10, 4, 10, 3, 3, 10, 4, 10, 3}, H::south, 5},
        {Shapes::hexcross, times(6, {5, 13, 20, 13, 5}), H::south, 5},
        {Shapes::eye16, {11, 11, 4, 11, 11, 11, 11, 4, 11, 11}, H::south, 5},

        // Heading first, then A, B, C, B, B.
        {Shapes::heptagonTwins, {8, 5, 5, 5, 5, 8, 5, 5, 5, 5}, H::west, 5},
        // All three pairs equal: a ten-cornered star of period 2.
        {Shapes::star115, times(5, {11, 1}), H::east, 2},
        {Shapes::star130, times(5, {23, 1}), H::east, 2},
        // A, B four times.
        {Shapes::doubleCross18112, times(4, {14, 3, 22, 3}), H::south, 4},
        {Shapes::cross13, times(4, {3, 11, 3, 4}), H::south, 4},
        // A, B six times.
        {Shapes::zigzagStar112, times(6, {9, 1, 11, 1}), H::south, 4},
        {Shapes::bigHexstar112, times(6, {9, 6, 1, 6}), H::south, 4},
        // A, B, A, C, D, C.
        {Shapes::hexstar110, times(6, {22, 3}), H::south, 2},
        {Shapes::trixstar110, times(3, {16, 3, 28, 3}), H::south, 4},
        // Equal weights within each pair give period 6.
        {Shapes::oval720, {9, 9, 7, 7, 9, 9, 9, 9, 7, 7, 9, 9}, H::south, 6},
        {Shapes::hexstar730, times(6, {18, 7}), H::south, 2},
        {Shapes::hexstar14, times(6, {7, 3}), H::south, 2},
        // A, B, C three times.
        {Shapes::longTrixstar, times(3, {1, 6, 9, 6, 1, 9}), H::south, 6},
        {Shapes::rightTurbine, times(6, {1, 11, 4}), H::south, 3},
        {Shapes::leftTurbine, times(6, {4, 11, 1}), H::south, 3},
        // Heading first, then A, B twice.
        {Shapes::bridge130, times(2, {26, 1, 17, 1}), H::west, 4},
        {Shapes::navette215, times(2, {14, 13, 14, 4}), H::east, 4},
        {Shapes::cross115, times(2, {16, 11, 16, 2}), H::east, 4},
        {Shapes::cross16, times(2, {16, 8, 16, 5}), H::east, 4},
        {Shapes::cross17, times(2, {8, 3, 8, 2}), H::east, 4},
        {Shapes::bridge17, times(2, {9, 2, 8, 2}), H::west, 4},
        // A, B twice, reversed.
        {Shapes::reverseS18, times(2, {1, 6, 3, 2}), H::south, 4},
        {Shapes::reverseZ, times(2, {2, 7, 1, 5}), H::south, 4},
    };
    return rows;
}

::testing::AssertionResult sameList(const std::vector<PathElement>& built, const std::vector<PathElement>& expected) {
    // Comparing sizes first lets the loop use one index for both lists, and reports a missing or
    // extra element as a count instead of as a shifted difference.
    if (built.size() != expected.size())
        return ::testing::AssertionFailure() << built.size() << " elements, expected " << expected.size();
    for (size_t i = 0; i < built.size(); ++i) {
        const PathElement& a = built[i];
        const PathElement& b = expected[i];
        // A close element has no point to compare, so its kind alone decides. For the others both
        // coordinates must agree to within 1e-9, which absorbs rounding but not a different
        // crossing.
        const bool same = a.kind == b.kind &&
                          (a.kind == PathElement::Kind::close ||
                           (std::abs(a.vertex().x - b.vertex().x) < 1e-9 && std::abs(a.vertex().y - b.vertex().y) < 1e-9));
        // Stops at the first difference, since one wrong element often throws off those after it.
        if (!same) return ::testing::AssertionFailure() << "element " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

class GenericPatternKind : public ::testing::TestWithParam<GenericKind> {};

// Rebuilds both lists from the row's weights and compares them with the catalogue's figure. The
// reference never takes anything from the catalogue except the kind, so a wrong weight there
// cannot hide by appearing on both sides.
TEST_P(GenericPatternKind, HasItsWeightsHeadingAndGenericPatterns) {
    const GenericKind& row = GetParam();
    const Figure& f = figures()[row.kind];

    // What the listed weights give on their own: outline, axis and both constructions.
    Figure reference(row.kind, "reference");
    // This has to run before the updates and the axis comparison, as it supplies the vertices and
    // the axis they use.
    reference.setDividends(row.dividends);
    Pattern pattern, star;
    // The contact angles are written out, 54 degrees for the strapwork and 72 for the star
    // pattern, instead of being read from the figure. A builder that used another angle would
    // therefore fail here.
    pattern.update(reference.vertices, reference, 0.3 * std::numbers::pi, 0);
    star.update(reference.vertices, reference, 0.4 * std::numbers::pi, 0);

    EXPECT_EQ(f.dividends, row.dividends);
    EXPECT_EQ(f.vertices.size(), row.dividends.size());
    EXPECT_EQ(f.variantCount, row.period);
    EXPECT_EQ(f.heading, row.heading);
    // The table has no axis column; the expected axis is whatever setDividends derived for the
    // reference.
    EXPECT_TRUE(f.axis == reference.axis) << "the weights' own axis is kept";

    // The angles are checked as well as the lists, because a figure could hold the right points
    // and still carry an angle that a later update would turn into different ones.
    EXPECT_DOUBLE_EQ(f.pattern->angle, 0.3 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(f.starPattern->angle, 0.4 * std::numbers::pi);
    EXPECT_EQ(f.pattern->angle2, 0);
    EXPECT_EQ(f.starPattern->angle2, 0);
    EXPECT_TRUE(sameList(f.pattern->pathElements, pattern.pathElements)) << "strapwork";
    EXPECT_TRUE(sameList(f.starPattern->pathElements, star.pathElements)) << "star pattern";
    // Every kind here repeats at least twice round, so there is no inner rosette.
    EXPECT_TRUE(f.pattern->pathElements2.empty());
    EXPECT_TRUE(f.starPattern->pathElements2.empty());
}

// The generator turns each row's kind into the test name, so case names must be unique and made
// only of characters GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Kinds, GenericPatternKind, ::testing::ValuesIn(genericKinds()),
                         [](const ::testing::TestParamInfo<GenericKind>& row) {
                             return std::string(shapes::caseName(row.param.kind));
                         });

using testing_support::mirrorImages;

// Swapping left and right reverses the order in which the weights are met. The turbines show it:
// 1, 11, 4 repeated becomes 4, 11, 1 repeated. The first kind of the other two pairs has no row
// above, so its figure is taken from the catalogue as it stands.
TEST(GenericPatternKinds, MirrorTwinsHaveMirroredOutlines) {
    const std::pair<Shapes, Shapes> twins[] = {
        {Shapes::s18, Shapes::reverseS18},
        {Shapes::z, Shapes::reverseZ},
        {Shapes::rightTurbine, Shapes::leftTurbine},
    };
    // EXPECT lets the remaining pairs run after one fails, and the message names the pair.
    for (auto [a, b] : twins)
        EXPECT_TRUE(mirrorImages(figures()[a], figures()[b])) << shapes::caseName(a) << " and " << shapes::caseName(b);
}

}  // namespace
}  // namespace tavrik
