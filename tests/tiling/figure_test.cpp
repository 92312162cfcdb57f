/*
 * Checks how a Figure gets its outline from a list of corner weights, and the values it derives
 * from that outline. setDividends() lays unit edges from (0, 0) and finds the shortest repeat and
 * the mirror axes; center(), radius(), angles(), the paths and the rest are computed from the
 * vertices when asked for and then kept. Tests with hand-worked figures come first, then limits
 * and programming errors. The property tests at the end run expectWellFormedOutline() over regular
 * polygons and random weight lists.
 */
#include "tiling/figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace tavrik {
namespace {

constexpr double pi = std::numbers::pi;

std::unique_ptr<Figure> figureOf(std::vector<int> weights) {
    auto f = std::make_unique<Figure>(Shapes(0), "Test");
    f->setDividends(std::move(weights));
    return f;
}

TEST(Figure, StartsWithTheFirstEdgeAndOneMovePerPattern) {
    const Figure f(Shapes(0), "Test");
    EXPECT_EQ(f.vertices, (std::vector<Vertex>{{0, 0}, {1, 0}}));
    EXPECT_EQ(f.heading, Heading::south);
    EXPECT_EQ(f.axis, Axis::edge(0));
    EXPECT_EQ(f.variantCount, 1);
    EXPECT_EQ(f.name, "Test");
    // The starting move is the midpoint of the first edge, from (0, 0) to (1, 0).
    EXPECT_EQ(f.pattern->pathElements, std::vector{PathElement::move(0.5, 0)});
    EXPECT_EQ(f.starPattern->pathElements, std::vector{PathElement::move(0.5, 0)});
    EXPECT_DOUBLE_EQ(f.pattern->angle, 0.3 * pi);
    EXPECT_DOUBLE_EQ(f.starPattern->angle, 0.4 * pi);
    EXPECT_EQ(f.pattern->angle2, 0);
}

TEST(Figure, SetDividendsExamples) {
    struct Case {
        std::vector<int> weights;
        int variantCount;
        Axis axis;
        std::vector<Axis> vertexAxes, edgeAxes;
    };
    using A = Axis;
    // In the fourth row neither list has an axis, and axis still reads edge 0, so it does not by
    // itself prove a symmetry. The third row mirrors about d[1] = 8, the corner at vertex 2, and
    // d[5] = 2, at vertex 6. With an odd count, as in the last row, one line runs from an edge to
    // a corner: edge 0 lies between the two 5s and vertex 4 carries d[3].
    const Case cases[] = {
        {{1, 1, 1, 1}, 1, A::edge(0), {A::vertex(0), A::vertex(1), A::vertex(2), A::vertex(3)},
         {A::edge(0), A::edge(1), A::edge(2), A::edge(3)}},
        {{3, 2, 3, 2}, 2, A::vertex(0), {A::vertex(0), A::vertex(1), A::vertex(2), A::vertex(3)}, {}},
        {{3, 8, 3, 1, 6, 2, 6, 1}, 8, A::vertex(2), {A::vertex(2), A::vertex(6)}, {}},
        {{3, 4, 2, 3, 4, 2}, 3, A::edge(0), {}, {}},
        {{5, 1, 11, 1, 11, 1, 5}, 7, A::edge(0), {A::vertex(4)}, {A::edge(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.weights));
        const auto f = figureOf(c.weights);
        EXPECT_EQ(f->variantCount, c.variantCount);
        EXPECT_EQ(f->axis, c.axis);
        EXPECT_EQ(f->vertexAxes(), c.vertexAxes);
        EXPECT_EQ(f->edgeAxes(), c.edgeAxes);
        EXPECT_EQ(f->vertices.size(), c.weights.size());
    }
}

TEST(Figure, UnitSquareIsExact) {
    const auto f = figureOf({1, 1, 1, 1});
    EXPECT_EQ(f->vertices, (std::vector<Vertex>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(f->center(), (Vertex{0.5, 0.5}));
    EXPECT_EQ(f->middle(), (Vertex{0.5, 0.5}));
    EXPECT_DOUBLE_EQ(f->radius(), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(f->area(), 1);
    EXPECT_DOUBLE_EQ(f->minimumDistance(), 1);
    EXPECT_DOUBLE_EQ(f->angle(), 90);
    EXPECT_EQ(f->angles(), std::vector<double>{90});
    EXPECT_EQ(f->concave(), 0);
    // points() moves each corner inwards by 1/32 along both axes, so they are not the vertices
    // themselves.
    const double k = 1.0 / 32;
    EXPECT_EQ(f->points(), (std::vector<Vertex>{{k, k}, {1 - k, k}, {1 - k, 1 - k}, {k, 1 - k}}));
    const Rect box = f->ballsPath2().boundingBox();
    EXPECT_NEAR(box.minX(), -0.25, 1e-12);
    EXPECT_NEAR(box.maxY(), 1.25, 1e-12);
    EXPECT_EQ(f->ballsPath().elements().size(), 4u * 6u);  // four circles of move, four curves, close
}

TEST(Figure, ConcaveCountCoversTheWholeOutline) {
    // A ten-sided star, weights 1 and 2: corners of 96° and 192°.
    const auto f = figureOf({1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    // The weights sum to 15 and the angles to 8 · 180° = 1440°, so one unit of weight is 96°.
    // angles() lists one period, here two corners, while concave() counts round all ten and finds
    // the five of 192°.
    EXPECT_EQ(f->variantCount, 2);
    ASSERT_EQ(f->angles().size(), 2u);
    EXPECT_NEAR(f->angles()[0], 96, 1e-9);
    EXPECT_NEAR(f->angles()[1], 192, 1e-9);
    EXPECT_NEAR(f->angle(), 96, 1e-9);
    EXPECT_EQ(f->concave(), 5);
}

TEST(Figure, StoredCentreIsKept) {
    auto f = figureOf({1, 1, 1, 1, 1});
    // The centre computed for this regular pentagon would be near (0.5, 0.688), so reading 0.75
    // shows that the stored one wins.
    f->setCenter({0.5, 0.75});
    EXPECT_EQ(f->center(), (Vertex{0.5, 0.75}));
}

TEST(Figure, LazyValuesAreComputedOnceAndKept) {
    auto f = figureOf({1, 1, 1});
    const Path& first = f->path();
    const Vertex c = f->center();
    f->vertices.push_back({9, 9});  // never done to a built figure; shows nothing is recomputed
    EXPECT_TRUE(f->path().sameAs(first));
    EXPECT_EQ(f->center(), c);
}

TEST(Figure, TinyOutlineHasRadiusOneHalf) {
    Figure f(Shapes(0), "Tiny");
    f.vertices = {{0, 0}, {0.01, 0}, {0, 0.01}};
    // The corners lie about a hundredth of a unit apart, so 0.5 is not a measured distance but the
    // value used for very small outlines.
    EXPECT_EQ(f.radius(), 0.5);
}

TEST(Figure, PathSkipsLaterVerticesAtTheOrigin) {
    Figure f(Shapes(0), "Loop");
    // The first vertex has to stay as the path's start; the one dropped is the second (0, 0), at
    // index 2.
    f.vertices = {{0, 0}, {1, 0}, {0, 0}, {0, 1}};
    const auto elements = f.path().elements();
    ASSERT_EQ(elements.size(), 4u);  // move, line to (1,0), line to (0,1), close
    EXPECT_EQ(elements[2].points[0], (Point{0, 1}));
}

TEST(Figure, ReverseDividends) {
    EXPECT_EQ(reverseDividends({3, 8, 3, 1}), (std::vector<int>{1, 3, 8, 3}));
    EXPECT_EQ(reverseDividends({4}), std::vector<int>{4});
    EXPECT_EQ(reverseDividends({}), std::vector<int>{});
}

TEST(Figure, Constants) {
    EXPECT_DOUBLE_EQ(sqrt5, 2.23606797749979);
    EXPECT_DOUBLE_EQ(goldenRatio, 1.618033988749895);
    EXPECT_DOUBLE_EQ(sqrt3, 1.7320508075688772);
    EXPECT_DOUBLE_EQ(cos72, 0.30901699437494745);
    EXPECT_DOUBLE_EQ(sin72, 0.9510565162951535);
    EXPECT_DOUBLE_EQ(tan72, 3.0776835371752536);
}

TEST(FigureDeathTest, ProgrammingErrorsStop) {
    // The death check runs the call in a child process and matches the text against its error
    // output, so rewording a message breaks the test. Corner angles are shares of the weight sum,
    // and 1 - 1 + 0 leaves nothing to divide by.
    EXPECT_DEATH(figureOf({1, -1, 0}), "sum to zero");
    Figure empty(Shapes(0), "Empty");
    empty.vertices.clear();
    EXPECT_DEATH(empty.area(), "without vertices");
    // An empty outline is an error for area() but not for points(), which returns an empty list; a
    // single vertex stops points() as well.
    EXPECT_TRUE(empty.points().empty());
    Figure one(Shapes(0), "One");
    one.vertices = {{0, 0}};
    EXPECT_DEATH(one.minimumDistance(), "two vertices");
    EXPECT_DEATH(one.points(), "single vertex");
    Figure none(Shapes(0), "None");
    none.variantCount = 0;
    EXPECT_DEATH(none.angle(), "variant count");
}

TEST(Figure, FewerThanThreeWeightsAddNoVertex) {
    // The outline keeps the two vertices it was constructed with, but the repeat is still found: 1
    // and 2 differ, so the period is 2.
    const auto f = figureOf({1, 2});
    EXPECT_EQ(f->vertices.size(), 2u);
    EXPECT_EQ(f->variantCount, 2);
}

// Properties of every outline built from weights: unit edges that close,
// interior angles (n − 2)·π·d[i]/Σd, and a variant count that is a period.
void expectWellFormedOutline(const std::vector<int>& d) {
    SCOPED_TRACE(testing::PrintToString(d));
    const auto f = figureOf(d);
    const size_t n = d.size();
    // An ASSERT leaves only this helper, not the test that called it, and it guards the indexing
    // below.
    ASSERT_EQ(f->vertices.size(), n);
    double sum = 0;
    for (int w : d) sum += w;
    for (size_t i = 0; i < n; ++i) {
        const Vertex a = f->vertices[i], b = f->vertices[(i + 1) % n], c = f->vertices[(i + 2) % n];
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 1, 1e-9) << "edge " << i;
        // The angle at b from its outgoing edge round to its incoming one, on the inner side of a
        // counter-clockwise outline. In the unit square at (1, 0) that is π - π/2 = π/2. The
        // difference of two atan2 results can be negative, as at corners wider than a half turn,
        // so a full turn is added then.
        double theta = std::atan2(a.y - b.y, a.x - b.x) - std::atan2(c.y - b.y, c.x - b.x);
        if (theta < 0) theta += 2 * pi;
        EXPECT_NEAR(theta, double(n - 2) * pi * d[i] / sum, 1e-9) << "corner at vertex " << i + 1;
    }
    const size_t v = size_t(f->variantCount);
    ASSERT_GT(v, 0u);
    EXPECT_EQ(n % v, 0u);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(d[i], d[(i + v) % n]);
    // No shorter period exists.
    for (size_t p = 1; p < v; ++p) {
        // Trying the divisors of n is enough: a list that repeats round the ring after p places
        // also repeats after the greatest common divisor of p and n.
        if (n % p) continue;
        bool periodic = true;
        for (size_t i = 0; i < n; ++i) periodic = periodic && d[i] == d[(i + p) % n];
        EXPECT_FALSE(periodic) << "period " << p << " is shorter";
    }
    bool convex = true;
    // The corner angle stays below π exactly when (n - 2) · w is below the sum. For weights 1 and
    // 2 taken five times, 8 · 2 = 16 exceeds 15, so that star is not convex and the sign of its
    // area is not checked.
    for (int w : d) convex = convex && double(n - 2) * w < sum;
    if (convex) {
        EXPECT_GT(f->area(), 0) << "a convex outline runs counter-clockwise";
    }
}

TEST(FigureProperty, RegularPolygons) {
    for (int n = 3; n <= 42; ++n) expectWellFormedOutline(std::vector<int>(size_t(n), 1));
}

TEST(FigureProperty, RandomWeightLists) {
    // A list repeated m ≥ 2 times closes for any weights (its turns are
    // rotationally symmetric); keep those whose corners stay below a full turn.
    std::mt19937 random(20261231);
    // Counts accepted lists only, so rejected draws never reduce the number of outlines checked.
    int tried = 0;
    while (tried < 300) {
        const int k = std::uniform_int_distribution(1, 6)(random);
        const int m = std::uniform_int_distribution(2, 5)(random);
        std::vector<int> base(static_cast<size_t>(k));
        for (int& w : base) w = std::uniform_int_distribution(1, 9)(random);
        std::vector<int> d;
        for (int r = 0; r < m; ++r) d.insert(d.end(), base.begin(), base.end());
        // One weight repeated twice gives two corners, too few for a polygon.
        if (d.size() < 3) continue;
        double sum = 0;
        for (int w : d) sum += w;
        bool fits = true;
        // The quotient is the corner angle in units of π. A limit of 1.9 keeps it clear of a full
        // turn, where the helper's angle, read between 0 and 2π, would wrap and mismatch.
        for (int w : d) fits = fits && double(d.size() - 2) * w / sum < 1.9;
        if (!fits) continue;
        ++tried;
        expectWellFormedOutline(d);
    }
}

}  // namespace
}  // namespace tavrik
