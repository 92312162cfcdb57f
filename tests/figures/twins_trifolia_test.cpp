// Twins, trifolia and the square cross: weights, heading and the rings
// through four consecutive edges that fill both lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "figures/families.h"
#include "support/figure_checks.h"
#include "support/kind_rows.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using Row = testing_support::OneRecipeRow;

void expectRow(const Row& row) { testing_support::expectKind(row); }

// Q(6), Q(2): the rings through edges 6, 7, 0, 1 and 2, 3, 4, 5.
constexpr const char* twinsRings =
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,6)); line(M(6)); line(X(6,7)); line(M(7)); line(X(7,0)); close; "
    "move(M(4)); line(X(4,5)); line(M(5)); line(X(5,2)); line(M(2)); line(X(2,3)); line(M(3)); line(X(3,4)); close";

// Q(10), Q(2), Q(6).
constexpr const char* trifoliumRings =
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,10)); line(M(10)); line(X(10,11)); line(M(11)); line(X(11,0)); close; "
    "loop(4, 5, 2, 3); loop(8, 9, 6, 7)";

// The weights repeat with a period of four, so a figure of 4m edges gets m rings, each shifted by
// four edges from another: 8 edges give two, 12 give three and the square cross's 16 give four.
// Edge numbers wrap round, which is how 6, 7, 0, 1 moves on to 2, 3, 4, 5. In each ring one
// crossing, such as X(1,6), joins the two outer edges of its run. The builder in the first row
// takes one period, 4, 9, 4, 4, and the row's weights hold it twice.
TEST(TwinsTrifolia, KindsHaveTheirWeightsHeadingsAndRings) {
    const std::vector<Row> rows = {
        {Shapes::twins27, [](Figure& f) { buildTwins27Family(f, int(Heading::west), 4, 9, 4, 4); },
         {4, 9, 4, 4, 4, 9, 4, 4}, Heading::west, 4, twinsRings},
        {Shapes::twins1314, nullptr, {3, 8, 3, 4, 3, 8, 3, 4}, Heading::east, 4, twinsRings},
        {Shapes::twins328, nullptr, {2, 5, 2, 3, 2, 5, 2, 3}, Heading::west, 4, twinsRings},
        {Shapes::twins311, nullptr, {6, 13, 6, 8, 6, 13, 6, 8}, Heading::west, 4, twinsRings},
        {Shapes::twins724, nullptr, {7, 14, 7, 8, 7, 14, 7, 8}, Heading::west, 4, twinsRings},
        {Shapes::trifolium14, nullptr, {3, 10, 3, 4, 3, 10, 3, 4, 3, 10, 3, 4}, Heading::south, 4, trifoliumRings},
        {Shapes::trifolium518, nullptr, {1, 3, 1, 1, 1, 3, 1, 1, 1, 3, 1, 1}, Heading::south, 4, trifoliumRings},
        {Shapes::trifolium3512, nullptr, {3, 9, 3, 5, 3, 9, 3, 5, 3, 9, 3, 5}, Heading::south, 4, trifoliumRings},
        {Shapes::squareCross, nullptr, {6, 18, 6, 5, 6, 18, 6, 5, 6, 18, 6, 5, 6, 18, 6, 5}, Heading::south, 4,
         // Q(14), Q(2), Q(6), Q(10).
         "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,14)); line(M(14)); line(X(14,15)); line(M(15)); line(X(15,0)); close; "
         "loop(4, 5, 2, 3); loop(8, 9, 6, 7); loop(12, 13, 10, 11)"},
    };
    // A row is checked even after another has failed: a fatal GoogleTest assertion returns only
    // from the function it stands in, not from this loop.
    for (const Row& row : rows) expectRow(row);
}

}  // namespace
}  // namespace tavrik
