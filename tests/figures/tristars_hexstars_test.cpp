// Tristars, hexstars and propellers: weights, heading, the kites at the
// stars' points and the propellers' corner groups with their centre triangle.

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

// B(0,5), B(2,1), B(4,3): a kite at each point, never at a reflex corner.
constexpr const char* tristarKites =
    "move(M(0)); line(X(0,5)); line(M(5)); line(X(5,0)); close; "
    "move(M(2)); line(X(2,1)); line(M(1)); line(X(1,2)); close; "
    "move(M(4)); line(X(4,3)); line(M(3)); line(X(3,4)); close";

// B(0,11), B(2,1), …, B(10,9).
constexpr const char* hexstarKites =
    "move(M(0)); line(X(0,11)); line(M(11)); line(X(11,0)); close; "
    "loop(2, 1); loop(4, 3); loop(6, 5); loop(8, 7); loop(10, 9)";

// G(3), G(7), G(11) at the three pairs of corners of weight v, then the
// triangle T, whose crossings pair edges four apart.
constexpr const char* propellerLines =
    "move(M(4)); line(X(4,5)); line(M(5)); line(X(5,3)); line(M(3)); line(X(3,4)); close; "
    "loop(8, 9, 7); "
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,11)); line(M(11)); line(X(11,0)); close; "
    "move(M(2)); line(X(2,6)); line(M(6)); line(X(6,10)); line(M(10)); line(X(10,2)); close";

TEST(TristarsHexstars, KindsHaveTheirWeightsHeadingsAndLines) {
    const std::vector<Row> rows = {
        {Shapes::tristar118, [](Figure& f) { buildTristar118Family(f, 11, 1); }, {11, 1, 11, 1, 11, 1}, Heading::north, 2,
         tristarKites},
        {Shapes::tristar542, [](Figure& f) { buildTristar118Family(f, 23, 5); }, {23, 5, 23, 5, 23, 5}, Heading::north, 2,
         tristarKites},
        {Shapes::tristar536, nullptr, {19, 5, 19, 5, 19, 5}, Heading::north, 2, tristarKites},
        {Shapes::hexstar19, [](Figure& f) { buildHexstar19Family(f, 13, 2); },
         {13, 2, 13, 2, 13, 2, 13, 2, 13, 2, 13, 2}, Heading::west, 2, hexstarKites},
        {Shapes::hexstar142, nullptr, {34, 1, 34, 1, 34, 1, 34, 1, 34, 1, 34, 1}, Heading::west, 2, hexstarKites},
        {Shapes::propeller29, [](Figure& f) { buildPropeller29Family(f, 4, 4, 11, 11, 4); },
         {4, 11, 11, 4, 4, 11, 11, 4, 4, 11, 11, 4}, Heading::south, 4, propellerLines},
        {Shapes::propeller524, nullptr, {1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}, Heading::south, 4, propellerLines},
        {Shapes::propeller421, nullptr, {8, 27, 27, 8, 8, 27, 27, 8, 8, 27, 27, 8}, Heading::south, 4, propellerLines},
    };
    for (const Row& row : rows) expectRow(row);
}

}  // namespace
}  // namespace tavrik
