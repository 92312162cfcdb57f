// The rhombi, stars and the triangle: every kind of the table against its
// weights, fields and lists, the corners where two rays meet head on, the
// arguments the builders refuse, and the mirror symmetry every one of them has.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "figures/builders.h"
#include "support/recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::patternsMatch;
constexpr double pi = std::numbers::pi;

::testing::AssertionResult near(Vertex a, Vertex b, double tolerance) {
    // The tolerance applies to each coordinate on its own, bounds included. A NaN coordinate
    // fails, because every such comparison with NaN is false.
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

Vertex mid(Vertex a, Vertex b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Both rhombus recipes, whole lists with the entry move first.
constexpr const char* kChain =
    "move(M(0)); line(X(0,1)); line(M(1)); line(X(1,2)); line(M(2)); line(X(2,3)); line(M(3)); line(X(3,0)); close";
// Edges 3 and 0 meet at V[0] and edges 1 and 2 at V[2], so the two closed kites sit at the acute
// corners, while the chain runs through all four edges in one closed line. The order inside X
// matters: X(0,3) and X(3,0) are two different corners of the same kite.
constexpr const char* kKites =
    "move(M(0)); line(X(0,3)); line(M(3)); line(X(3,0)); close; move(M(1)); line(X(1,2)); line(M(2)); line(X(2,1)); close";

enum Lines { chain, kites };

struct RhombusCase {
    Shapes kind;
    // The acute angle is p/q of a full turn, and the weights alternate q - 2p and 2p: 3/14 gives
    // 14 - 6 = 8 and 6. One unit of weight is an angle of π/q, so an obtuse and an acute corner
    // add up to π.
    int p, q;
    std::vector<int> dividends;
    Lines pattern, star;
};

// The bounds sit on rhombus (1/5: star kites), rhombus320 (3/20: strapwork
// kites), rhombus112 (1/12), rhombus18 (1/8) and rhombus16 (1/6): all chains.
const RhombusCase kRhombi[] = {
    {Shapes::rhombus, 1, 5, {3, 2, 3, 2}, chain, kites},
    {Shapes::diamond, 1, 10, {8, 2, 8, 2}, chain, kites},
    {Shapes::rhombus18, 1, 8, {6, 2, 6, 2}, chain, chain},
    {Shapes::rhombus16, 1, 6, {4, 2, 4, 2}, chain, chain},
    {Shapes::rhombus112, 1, 12, {10, 2, 10, 2}, chain, kites},
    {Shapes::rhombus17, 1, 7, {5, 2, 5, 2}, kites, chain},
    {Shapes::rhombus314, 3, 14, {8, 6, 8, 6}, chain, chain},
    {Shapes::rhombus19, 1, 9, {7, 2, 7, 2}, chain, kites},
    {Shapes::rhombus114, 1, 14, {12, 2, 12, 2}, kites, kites},
    {Shapes::rhombus29, 2, 9, {5, 4, 5, 4}, chain, chain},
    {Shapes::rhombus118, 1, 18, {16, 2, 16, 2}, kites, kites},
    {Shapes::rhombus111, 1, 11, {9, 2, 9, 2}, chain, kites},
    {Shapes::rhombus211, 2, 11, {7, 4, 7, 4}, chain, kites},
    {Shapes::rhombus522, 5, 22, {12, 10, 12, 10}, chain, chain},
    {Shapes::rhombus322, 3, 22, {16, 6, 16, 6}, kites, chain},
    {Shapes::rhombus122, 1, 22, {20, 2, 20, 2}, kites, kites},
    {Shapes::rhombus124, 1, 24, {22, 2, 22, 2}, kites, kites},
    {Shapes::rhombus524, 5, 24, {14, 10, 14, 10}, chain, chain},
    {Shapes::rhombus116, 1, 16, {14, 2, 14, 2}, kites, kites},
    {Shapes::rhombus316, 3, 16, {10, 6, 10, 6}, chain, kites},
    {Shapes::rhombus120, 1, 20, {18, 2, 18, 2}, kites, kites},
    {Shapes::rhombus320, 3, 20, {14, 6, 14, 6}, kites, chain},
    {Shapes::rhombus730, 7, 30, {16, 14, 16, 14}, chain, chain},
    {Shapes::rhombus215, 2, 15, {11, 4, 11, 4}, kites, chain},
    {Shapes::rhombus115, 1, 15, {13, 2, 13, 2}, kites, kites},
    {Shapes::rhombus130, 1, 30, {28, 2, 28, 2}, kites, kites},
    {Shapes::rhombus121, 1, 21, {19, 2, 19, 2}, kites, kites},
    {Shapes::rhombus221, 2, 21, {17, 4, 17, 4}, chain, kites},
    {Shapes::rhombus542, 5, 42, {32, 10, 32, 10}, chain, kites},
    {Shapes::rhombus421, 4, 21, {13, 8, 13, 8}, chain, kites},
    {Shapes::rhombus521, 5, 21, {11, 10, 11, 10}, chain, chain},
    {Shapes::rhombus142, 1, 42, {40, 2, 40, 2}, kites, kites},
    {Shapes::rhombus136, 1, 36, {34, 2, 34, 2}, kites, kites},
    {Shapes::rhombus536, 5, 36, {26, 10, 26, 10}, kites, chain},
    {Shapes::rhombus736, 7, 36, {22, 14, 22, 14}, chain, kites},
    {Shapes::rhombus128, 1, 28, {26, 2, 26, 2}, kites, kites},
    {Shapes::rhombus328, 3, 28, {22, 6, 22, 6}, chain, kites},
    {Shapes::rhombus528, 5, 28, {18, 10, 18, 10}, chain, kites},
    {Shapes::rhombus132, 1, 32, {30, 2, 30, 2}, kites, kites},
    {Shapes::rhombus332, 3, 32, {26, 6, 26, 6}, chain, kites},
    {Shapes::rhombus532, 5, 32, {22, 10, 22, 10}, chain, chain},
    {Shapes::rhombus732, 7, 32, {18, 14, 18, 14}, chain, chain},
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside
// RhombusCase; without it a failing case would be printed as raw bytes.
void PrintTo(const RhombusCase& c, std::ostream* os) { *os << shapes::caseName(c.kind); }

class RhombusKind : public ::testing::TestWithParam<RhombusCase> {};

TEST_P(RhombusKind, HasItsWeightsOutlineAndLines) {
    const RhombusCase& c = GetParam();
    const Figure& f = figures()[c.kind];
    EXPECT_EQ(f.dividends, c.dividends);
    EXPECT_EQ(f.variantCount, 2);
    EXPECT_EQ(f.axis, Axis::vertex(0));
    EXPECT_EQ(f.heading, Heading::west);
    ASSERT_EQ(f.vertices.size(), 4u);
    // The acute angle 2π·p/q sits at V[0] and V[2].
    const double a = 2 * pi * c.p / c.q;
    // Unit edges, the first from the origin along the x axis: V[3] lies at angle a, and V[2] is
    // V[1] moved by the same step. For 1/5, a is 72° and V[2] is about (1.309, 0.951).
    const Vertex expected[] = {{0, 0}, {1, 0}, {1 + std::cos(a), std::sin(a)}, {std::cos(a), std::sin(a)}};
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(near(f.vertices[i], expected[i], 1e-12)) << "V[" << i << "]";
    EXPECT_TRUE(patternsMatch(f, c.pattern == chain ? kChain : kKites, c.star == chain ? kChain : kKites));
}

INSTANTIATE_TEST_SUITE_P(EveryRow, RhombusKind, ::testing::ValuesIn(kRhombi),
                         [](const auto& row) { return std::string(shapes::caseName(row.param.kind)); });

TEST(Rhombus, RaysThatMeetHeadOnCrossHalfway) {
    const Figure& f = figures()[Shapes::rhombus];
    EXPECT_TRUE(near(f.vertices[2], {1.3090169943749475, 0.9510565162951535}, 1e-15));
    EXPECT_TRUE(near(f.vertices[3], {cos72, sin72}, 1e-15));
    // The strapwork's crossings at the two 72° corners are midpoints of midpoints.
    const auto& strapwork = f.pattern->pathElements;
    const Vertex m[] = {edgeMidpoint(f.vertices, 0), edgeMidpoint(f.vertices, 1), edgeMidpoint(f.vertices, 2),
                        edgeMidpoint(f.vertices, 3)};
    // The size is asserted first because the checks below index the list. In the chain the
    // crossings are the odd elements: 1 is X(0,1), 3 is X(1,2), 5 is X(2,3) and 7 is X(3,0).
    ASSERT_EQ(strapwork.size(), 9u);
    EXPECT_TRUE(near(strapwork[3].vertex(), mid(m[1], m[2]), 1e-12)) << "X(1,2)";
    EXPECT_TRUE(near(strapwork[7].vertex(), mid(m[3], m[0]), 1e-12)) << "X(3,0)";
    // The star kites' inner crossings both fall on the centre.
    const auto& star = f.starPattern->pathElements;
    ASSERT_EQ(star.size(), 10u);
    // Two kites of five elements each: 1 belongs to the first, 8 = 5 + 3 to the second. The centre
    // is half of V[2], (1.3090 / 2, 0.9511 / 2), so the kites touch there.
    EXPECT_TRUE(near(star[1].vertex(), {0.654508497187, 0.475528258148}, 1e-12)) << "X(0,3)";
    EXPECT_TRUE(near(star[8].vertex(), {0.654508497187, 0.475528258148}, 1e-12)) << "X(2,1)";
}

struct StarCase {
    Shapes kind;
    int points;
    // The weight of the reflex corners is 2n - 3 for n points, against 1 at the tips: 5 points
    // give 7. One unit is π/n, so a five-pointed star has tips of 36° and reflex corners of 252°.
    int innerWeight;
};

const StarCase kStars[] = {
    {Shapes::star, 5, 7},           {Shapes::hexstar112, 6, 9},     {Shapes::compass18, 4, 5},
    {Shapes::octastar, 8, 13},      {Shapes::decastar, 10, 17},     {Shapes::dodecastar, 12, 21},
    {Shapes::nonaStar, 9, 15},      {Shapes::heptaStar, 7, 11},     {Shapes::hendecaStar, 11, 19},
    {Shapes::tetradecastar, 14, 25}, {Shapes::hexadecastar, 16, 29}, {Shapes::octadecastar, 18, 33},
    {Shapes::pentadecastar, 15, 27}, {Shapes::icosihenastar, 21, 39},
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << shapes::caseName(c.kind); }

class StarKind : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarKind, HasAKiteInEveryTip) {
    const StarCase& c = GetParam();
    const int n = c.points;
    const Figure& f = figures()[c.kind];
    std::vector<int> weights;
    for (int k = 0; k < n; ++k) weights.insert(weights.end(), {c.innerWeight, 1});
    EXPECT_EQ(f.dividends, weights);
    EXPECT_EQ(f.variantCount, 2);
    EXPECT_EQ(f.axis, Axis::vertex(0));
    EXPECT_EQ(f.heading, Heading::east);
    ASSERT_EQ(f.vertices.size(), size_t(2 * n));
    // Around V[1] the outside angle is 2π - (2n - 3)π/n = 3π/n, so V[2] is V[1] plus the unit step
    // towards V[0] turned by that much. With n = 5 it is 108°, and V[2] is about (1.309, -0.951).
    EXPECT_TRUE(near(f.vertices[2], {1 - std::cos(3 * pi / n), -std::sin(3 * pi / n)}, 1e-12)) << "V[2], the first tip after V[0]";
    // Both lists are replaced: one kite loop(j + 1, j) per tip for odd j, the tip V[0] last.
    std::string kites;
    for (int j = 1; j < 2 * n; j += 2) kites += "loop(" + std::to_string((j + 1) % (2 * n)) + ", " + std::to_string(j) + "); ";
    EXPECT_TRUE(patternsMatch(f, kites, kites));
    // A loop through two edges is a move, three lines and a close, so n kites make 5n elements; an
    // entry move left in front would make one more.
    EXPECT_EQ(f.pattern->pathElements.size(), size_t(5 * n));
    EXPECT_EQ(f.starPattern->pathElements.size(), size_t(5 * n));
}

INSTANTIATE_TEST_SUITE_P(EveryRow, StarKind, ::testing::ValuesIn(kStars),
                         [](const auto& row) { return std::string(shapes::caseName(row.param.kind)); });

TEST(Star, FivePointsOpenAtTheSecondTip) {
    const Figure& f = figures()[Shapes::star];
    EXPECT_TRUE(near(f.vertices[2], {1.3090169943749475, -0.9510565162951535}, 1e-15));
    for (const auto* list : {&f.pattern->pathElements, &f.starPattern->pathElements}) {
        ASSERT_EQ(list->size(), 25u);
        EXPECT_EQ((*list)[0].kind, PathElement::Kind::move);
        EXPECT_TRUE(near((*list)[0].vertex(), {1.4635254915624212, -0.47552825814757677}, 1e-15)) << "M(2)";
    }
    // At a 36° tip the star pattern's rays meet head on: X(1,2) is the midpoint of M(1) and M(2).
    EXPECT_TRUE(near(f.starPattern->pathElements[3].vertex(),
                     mid(edgeMidpoint(f.vertices, 1), edgeMidpoint(f.vertices, 2)), 1e-12));
}

TEST(Triangle, PlacesItsCrossingsInClosedForm) {
    for (Shapes kind : {Shapes::triangle, Shapes::multi}) {
        SCOPED_TRACE(std::string(shapes::caseName(kind)));
        const Figure& f = figures()[kind];
        EXPECT_EQ(f.dividends, (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(f.variantCount, 1);
        EXPECT_EQ(f.axis, Axis::edge(0));
        EXPECT_EQ(f.heading, Heading::south);
        ASSERT_EQ(f.vertices.size(), 3u);
        EXPECT_TRUE(near(f.vertices[2], {0.5, std::sqrt(3.0) / 2}, 1e-15));
        EXPECT_TRUE(patternsMatch(f, "loop(0, 1, 2)", "loop(0, 1, 2)"));

        const auto& p = f.pattern->pathElements;
        const auto& s = f.starPattern->pathElements;
        ASSERT_EQ(p.size(), 7u);
        ASSERT_EQ(s.size(), 7u);
        struct Point {
            const PathElement& element;
            Vertex at;
        };
        // Crossings are at the odd places, with the edge midpoints between them. The star
        // pattern's lie nearer the centroid, whose height is √3/6, about 0.2887: s[3] is 0.0912
        // above it, p[3] 0.1706.
        const Point points[] = {
            {p[1], {0.647755734446353, 0.2033683215379001}},   {p[3], {0.5, 0.4592887607086384}},
            {p[5], {0.35224426555364696, 0.2033683215379001}}, {s[1], {0.5789801544631719, 0.24307592115486246}},
            {s[3], {0.5, 0.3798735614747138}},                 {s[5], {0.42101984553682825, 0.24307592115486246}},
        };
        for (const Point& q : points) EXPECT_TRUE(near(q.element.vertex(), q.at, 1e-15));
    }
}

TEST(Triangle, MultiIsTheTriangleUnderAnotherName) {
    const Figure& t = figures()[Shapes::triangle];
    const Figure& m = figures()[Shapes::multi];
    EXPECT_EQ(m.vertices, t.vertices);
    EXPECT_EQ(m.dividends, t.dividends);
    EXPECT_EQ(m.pattern->pathElements, t.pattern->pathElements);
    EXPECT_EQ(m.starPattern->pathElements, t.starPattern->pathElements);
    EXPECT_EQ(t.name, "Triangle");
    EXPECT_EQ(m.name, "Multi");
}

TEST(BuilderDeathTest, ArgumentsThatGiveNoPolygonStop) {
    // Every case gets its own unbuilt figure. EXPECT_DEATH runs the call in a child process and
    // matches the text against what that process writes to stderr, so the test itself goes on.
    auto fresh = [] { return std::make_unique<Figure>(Shapes::rhombus, "Rhombus"); };
    EXPECT_DEATH(buildRhombus(*fresh(), 0, 5), "a rhombus needs");
    EXPECT_DEATH(buildRhombus(*fresh(), 3, 6), "a rhombus needs");  // a flat rhombus with a weight of 0
    EXPECT_DEATH(buildRhombus(*fresh(), 1, 0), "a rhombus needs");
    EXPECT_DEATH(buildStar(*fresh(), -1), "a star needs");
    EXPECT_DEATH(buildStar(*fresh(), 1), "a star needs");  // weights [-1, 1]
}

// Every kind here is its own mirror twin: the outline its reversed weights
// walk is its own reflected in x = 1/2 and walked backwards, and both lists
// map onto themselves in its mirror axis.
struct Segment {
    // The ends have no order for the comparison below, which tries both, because a reflection
    // reverses the sense in which an outline is walked.
    Vertex a, b;
};

// Turns a list into the line pieces it draws. A move draws nothing; a close draws the piece back
// to the last move, so a kite of a move, three lines and a close gives four segments. Any kind
// other than move and line is handled as a close.
std::vector<Segment> segments(const std::vector<PathElement>& list) {
    std::vector<Segment> out;
    Vertex start{}, last{};
    for (const PathElement& e : list) {
        if (e.kind == PathElement::Kind::move) {
            // Both are set, so that the close of a later loop returns to its own start and not to
            // the first loop's.
            start = last = e.vertex();
        } else if (e.kind == PathElement::Kind::line) {
            out.push_back({last, e.vertex()});
            last = e.vertex();
        } else {
            out.push_back({last, start});
            last = start;
        }
    }
    return out;
}

::testing::AssertionResult mirrorsOntoItself(const std::vector<PathElement>& list, Vertex o, Vertex axisPoint) {
    // d needs unit length for the projection below, so axisPoint must differ from o.
    const double len = std::hypot(axisPoint.x - o.x, axisPoint.y - o.y);
    const Vertex d{(axisPoint.x - o.x) / len, (axisPoint.y - o.y) / len};
    auto reflect = [&](Vertex p) {
        // t is the length of p - o along the axis; the part along it stays and the part across it
        // changes sign. With o = (0, 0) and d = (1, 0), the point (2, 3) has t = 2 and becomes (4
        // - 2, 0 - 3) = (2, -3).
        const double rx = p.x - o.x, ry = p.y - o.y, t = rx * d.x + ry * d.y;
        return Vertex{o.x + 2 * t * d.x - rx, o.y + 2 * t * d.y - ry};
    };
    auto same = [](Vertex a, Vertex b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; };
    const auto all = segments(list);
    for (const Segment& s : all) {
        const Vertex a = reflect(s.a), b = reflect(s.b);
        bool found = false;
        // One direction is enough: reflecting twice gives the start again, so if each image is
        // drawn, each segment is also the image of a drawn one.
        for (const Segment& t : all) found = found || (same(a, t.a) && same(b, t.b)) || (same(a, t.b) && same(b, t.a));
        if (!found)
            return ::testing::AssertionFailure() << "the mirror image of (" << s.a.x << ", " << s.a.y << ")–(" << s.b.x << ", "
                                                 << s.b.y << ") is not drawn";
    }
    return ::testing::AssertionSuccess();
}

TEST(MirrorImages, EveryRhombusStarAndTriangleIsItsOwnTwin) {
    std::vector<Shapes> kinds{Shapes::triangle};
    for (const RhombusCase& c : kRhombi) kinds.push_back(c.kind);
    for (const StarCase& c : kStars) kinds.push_back(c.kind);
    for (Shapes kind : kinds) {
        SCOPED_TRACE(std::string(shapes::caseName(kind)));
        const Figure& f = figures()[kind];
        const size_t n = f.vertices.size();
        Figure twin(kind, "twin");
        twin.setDividends(reverseDividends(f.dividends));
        ASSERT_EQ(twin.vertices.size(), n);
        for (size_t k = 0; k < n; ++k) {
            // Both outlines start with the edge from (0, 0) to (1, 0), so W[0] answers to V[1] and
            // W[1] to V[0], and from there the walk runs backwards: for n = 4 the indices are 1,
            // 0, 3, 2. Adding n before subtracting k keeps the unsigned value from wrapping.
            const Vertex v = f.vertices[(n + 1 - k) % n];
            EXPECT_TRUE(near(twin.vertices[k], {1 - v.x, v.y}, 1e-9)) << "W[" << k << "]";
        }
        const Vertex o = f.center();
        const Vertex axis = axisPoint(f.vertices, f.axis);
        EXPECT_TRUE(mirrorsOntoItself(f.pattern->pathElements, o, axis)) << "strapwork";
        EXPECT_TRUE(mirrorsOntoItself(f.starPattern->pathElements, o, axis)) << "star pattern";
    }
}

}  // namespace
}  // namespace tavrik
