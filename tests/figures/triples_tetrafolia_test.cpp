// Triples, tetrafolia and Trifolium 2/9: weights and the groups through three
// or four consecutive edges; the tetrafolia and Trifolium 2/9 draw their two
// lists differently.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/figure_checks.h"
#include "support/kind_rows.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using Row = testing_support::TwoRecipeRow;

void expectRow(const Row& row) { testing_support::expectKind(row); }

// G(8), G(2), G(5): every edge in exactly one group.
constexpr const char* tripleGroups =
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,8)); line(M(8)); line(X(8,0)); close; "
    "move(M(3)); line(X(3,4)); line(M(4)); line(X(4,2)); line(M(2)); line(X(2,3)); close; "
    "move(M(6)); line(X(6,7)); line(M(7)); line(X(7,5)); line(M(5)); line(X(5,6)); close";

// G(15), G(3), G(7), G(11): edges 2, 6, 10 and 14 are left out.
constexpr const char* tetrafoliumStar =
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,15)); line(M(15)); line(X(15,0)); close; "
    "loop(4, 5, 3); loop(8, 9, 7); loop(12, 13, 11)";

TEST(TriplesTetrafolia, KindsHaveTheirWeightsAndLines) {
    const std::vector<Row> rows = {
        {Shapes::triple724, {1, 2, 1, 1, 2, 1, 1, 2, 1}, Heading::south, 3, tripleGroups, tripleGroups},
        {Shapes::triple518, {5, 11, 5, 5, 11, 5, 5, 11, 5}, Heading::south, 3, tripleGroups, tripleGroups},
        {Shapes::tetrafolium, {7, 8, 20, 7, 7, 8, 20, 7, 7, 8, 20, 7, 7, 8, 20, 7}, Heading::south, 4,
         // Q(15), Q(3), Q(7), Q(11): rings from M(1).
         "move(M(1)); line(X(1,2)); line(M(2)); line(X(2,15)); line(M(15)); line(X(15,0)); line(M(0)); line(X(0,1)); close; "
         "loop(5, 6, 3, 4); loop(9, 10, 7, 8); loop(13, 14, 11, 12)",
         tetrafoliumStar},
        {Shapes::tetrafolium2, {7, 20, 8, 7, 7, 20, 8, 7, 7, 20, 8, 7, 7, 20, 8, 7}, Heading::south, 4,
         // Q(14), Q(2), Q(6), Q(10): rings from M(0).
         "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,14)); line(M(14)); line(X(14,15)); line(M(15)); line(X(15,0)); close; "
         "loop(4, 5, 2, 3); loop(8, 9, 6, 7); loop(12, 13, 10, 11)",
         tetrafoliumStar},
        {Shapes::trifolium29, {15, 4, 7, 4, 15, 4, 7, 4, 15, 4, 7, 4}, Heading::south, 4,
         // Q(1), Q(5), Q(9).
         "move(M(3)); line(X(3,4)); line(M(4)); line(X(4,1)); line(M(1)); line(X(1,2)); line(M(2)); line(X(2,3)); close; "
         "loop(7, 8, 5, 6); "
         "move(M(11)); line(X(11,0)); line(M(0)); line(X(0,9)); line(M(9)); line(X(9,10)); line(M(10)); line(X(10,11)); close",
         // A kite at each corner of weight 4, in the order of the edges they end:
         // B(2,1), B(4,3), …, and last B(0,11), around vertex 0.
         "move(M(2)); line(X(2,1)); line(M(1)); line(X(1,2)); close; "
         "loop(4, 3); loop(6, 5); loop(8, 7); loop(10, 9); "
         "move(M(0)); line(X(0,11)); line(M(11)); line(X(11,0)); close"},
    };
    for (const Row& row : rows) expectRow(row);
}

// Tetrafolium 2 has the Tetrafolium's weights reversed, so its outline is the
// Tetrafolium's reflected in x = 1/2 and walked the other way round.
TEST(TriplesTetrafolia, TetrafoliaAreMirrorImages) {
    const Figure& v = figures()[Shapes::tetrafolium];
    const Figure& w = figures()[Shapes::tetrafolium2];
    EXPECT_TRUE(testing_support::mirroredWeights(v.dividends, w.dividends));
    const int n = int(v.vertices.size());
    ASSERT_EQ(int(w.vertices.size()), n);
    for (int k = 0; k < n; ++k) {
        const Vertex p = v.vertices[size_t(((1 - k) % n + n) % n)];
        EXPECT_NEAR(w.vertices[size_t(k)].x, 1 - p.x, 1e-9) << "vertex " << k;
        EXPECT_NEAR(w.vertices[size_t(k)].y, p.y, 1e-9) << "vertex " << k;
    }
}

}  // namespace
}  // namespace tavrik
