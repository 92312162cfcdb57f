// Cross 1/12 and Cushion 3/10: the hand-chosen edge pairings of both lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kind_rows.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using Row = testing_support::TwoRecipeRow;

void expectRow(const Row& row) { testing_support::expectKind(row); }

TEST(CrossCushion, KindsHaveTheirWeightsHeadingsAndLines) {
    // B(0,7) = loop(0, 7) uses the same midpoints in both lists; around
    // vertex 4 the pattern starts at M(3), the star pattern at M(4).
    const std::vector<Row> rows = {
        {Shapes::cross112, {7, 3, 7, 1, 7, 3, 7, 1}, Heading::west, 4,
         // Kites at the sharp vertices 0 and 4 and one ring across the middle; no entry move.
         "move(M(0)); line(X(0,7)); line(M(7)); line(X(7,0)); close; "
         "move(M(1)); line(X(1,2)); line(M(2)); line(X(2,5)); line(M(5)); line(X(5,6)); line(M(6)); line(X(6,1)); close; "
         "move(M(3)); line(X(3,4)); line(M(4)); line(X(4,3)); close",
         // A kite at each vertex that is not reflex: 0, 2, 4, 6.
         "move(M(0)); line(X(0,7)); line(M(7)); line(X(7,0)); close; "
         "move(M(2)); line(X(2,1)); line(M(1)); line(X(1,2)); close; "
         "move(M(4)); line(X(4,3)); line(M(3)); line(X(3,4)); close; "
         "move(M(6)); line(X(6,5)); line(M(5)); line(X(5,6)); close"},
        // The entry move to (0.5, 0) opens the first ring.
        {Shapes::cushion310, {8, 7, 8, 7, 8, 7, 8, 7}, Heading::southWest, 2,
         "move((0.5, 0)); line(X(0,3)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,7)); line(M(7)); line(X(7,0)); close; "
         "move(M(1)); line(X(1,2)); line(M(2)); line(X(2,5)); line(M(5)); line(X(5,6)); line(M(6)); line(X(6,1)); close",
         "move((0.5, 0)); line(X(0,3)); line(M(3)); line(X(3,4)); line(M(4)); line(X(4,7)); line(M(7)); line(X(7,0)); close; "
         "move(M(1)); line(X(1,2)); line(M(2)); line(X(2,5)); line(M(5)); line(X(5,6)); line(M(6)); line(X(6,1)); close"},
    };
    for (const Row& row : rows) expectRow(row);
}

}  // namespace
}  // namespace tavrik
