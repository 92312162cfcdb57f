// House and Propeller 5: weights, outline and both element lists against the
// recipes written out for them.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::patternsMatch;

bool near(Vertex a, Vertex b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

void expectDerivedAxis(const Figure& f) {
    Figure fresh(f.tool, "");
    fresh.setDividends(f.dividends);
    EXPECT_EQ(f.axis, fresh.axis) << "the builder leaves the axis the weights give";
}

TEST(House, OutlineAndLists) {
    const Figure& f = figures()[Shapes::house];
    EXPECT_EQ(shapes::rawValue(Shapes::house), 142);
    EXPECT_EQ(f.name, "House");
    EXPECT_EQ(f.dividends, (std::vector<int>{3, 5, 2, 5, 3}));
    EXPECT_EQ(f.heading, Heading::south);
    EXPECT_EQ(f.variantCount, 5);
    expectDerivedAxis(f);
    const std::vector<Vertex> corners = {{0, 0}, {1, 0}, {1, 1}, {0.5, 1 + std::sqrt(3.0) / 2}, {0, 1}};
    ASSERT_EQ(f.vertices.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) EXPECT_TRUE(near(f.vertices[i], corners[i])) << "V[" << i << "]";

    // A ring through all five midpoints; the star pattern crosses from wall to
    // wall and lays a kite at the apex. Both go on from the entry move.
    EXPECT_EQ(f.pattern->pathElements.size(), 11u);
    EXPECT_EQ(f.starPattern->pathElements.size(), 12u);
    EXPECT_TRUE(patternsMatch(f, "loop(0, 1, 2, 3, 4)",
                              "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,4)); line(M(4)); line(X(4,0)); close; "
                              "move(M(2)); line(X(2,3)); line(M(3)); line(X(3,2)); close"));
    EXPECT_EQ(f.pattern->pathElements.front(), PathElement::move(0.5, 0));
    EXPECT_EQ(f.starPattern->pathElements.front(), PathElement::move(0.5, 0));
}

TEST(Propeller5, WeightsAndLists) {
    const Figure& f = figures()[Shapes::propeller5];
    EXPECT_EQ(shapes::rawValue(Shapes::propeller5), 148);
    EXPECT_EQ(f.name, "Propeller\u00a05");
    EXPECT_EQ(f.dividends, (std::vector<int>{2, 7, 7, 2, 2, 7, 7, 2, 2, 7, 7, 2, 2, 7, 7, 2, 2, 7, 7, 2}));
    EXPECT_EQ(f.vertices.size(), 20u);
    EXPECT_EQ(f.heading, Heading::south);
    EXPECT_EQ(f.variantCount, 4);
    expectDerivedAxis(f);

    // One triple per blade end, then the ring through the notch floors; the
    // entry move is gone.
    constexpr const char* recipe =
        "loop(4, 5, 3); loop(8, 9, 7); loop(12, 13, 11); loop(16, 17, 15); loop(0, 1, 19); loop(2, 6, 10, 14, 18)";
    EXPECT_EQ(f.pattern->pathElements.size(), 46u);
    EXPECT_EQ(f.starPattern->pathElements.size(), 46u);
    EXPECT_TRUE(patternsMatch(f, recipe, recipe));
}

// Turning the propeller by a fifth of a turn about its centre takes edge i to
// edge i + 4, and each list, taken as a set of segments, onto itself.
TEST(Propeller5, ListsHaveTheFiveFoldSymmetry) {
    const Figure& f = figures()[Shapes::propeller5];
    const Vertex c = f.center();
    const double a = 2 * std::numbers::pi / 5;
    auto turn = [&](Vertex p) {
        const double x = p.x - c.x, y = p.y - c.y;
        return Vertex{c.x + x * std::cos(a) - y * std::sin(a), c.y + x * std::sin(a) + y * std::cos(a)};
    };
    ASSERT_TRUE(near(turn(f.vertices[0]), f.vertices[4])) << "the outline itself turns onto edge 4";
    for (const auto* list : {&f.pattern->pathElements, &f.starPattern->pathElements}) {
        std::vector<std::pair<Vertex, Vertex>> segments;
        Vertex start{}, last{};
        for (const PathElement& e : *list) {
            if (e.kind == PathElement::Kind::move) start = last = e.vertex();
            else {
                const Vertex next = e.kind == PathElement::Kind::close ? start : e.vertex();
                segments.push_back({last, next});
                last = next;
            }
        }
        for (const auto& [p, q] : segments) {
            const Vertex tp = turn(p), tq = turn(q);
            bool found = false;
            for (const auto& [r, s] : segments)
                found = found || (near(tp, r) && near(tq, s)) || (near(tp, s) && near(tq, r));
            EXPECT_TRUE(found) << "segment (" << p.x << ", " << p.y << ")–(" << q.x << ", " << q.y << ") has no turned twin";
        }
    }
}

}  // namespace
}  // namespace tavrik
