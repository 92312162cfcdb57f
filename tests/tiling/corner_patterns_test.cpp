/*
 * Checks three ways in which a Figure turns its corner weights into closed chains of path
 * elements: makeSharpestCornerPatterns, makeCornerPatterns and makeRunPatterns. Each test sets
 * weights, calls one builder and reads the elements left in pattern and starPattern. The expected
 * points come from edge midpoints and from ray(), which calls Pattern::rayIntersection on two
 * edges. The first builder empties the lists before it draws, while the other two append after the
 * initial move, which is why their expected counts start with 1.
 */
#include <gtest/gtest.h>

#include "tiling/figure.h"

namespace tavrik {
namespace {

using Kind = PathElement::Kind;

std::unique_ptr<Figure> figureOf(std::vector<int> weights) {
    auto f = std::make_unique<Figure>(Shapes(0), "Test");
    f->setDividends(std::move(weights));
    return f;
}

// A chain opens with one move, so the moves count the chains, plus one where the initial move is
// still in the list.
std::vector<Vertex> movesOf(const std::vector<PathElement>& elements) {
    std::vector<Vertex> moves;
    for (const auto& e : elements)
        if (e.kind == Kind::move) moves.push_back(e.vertex());
    return moves;
}

// Edge e runs from vertex e to vertex e + 1. The order of e and g matters: the tests expect ray(2,
// 1) and ray(1, 2) as separate points of one kite.
Vertex ray(const Figure& f, int e, int g, double angle) {
    const auto& v = f.vertices;
    const int n = int(v.size());
    // Wraps an index in both directions; the second remainder is for negative ones, since -1 % 10
    // is -1 in C++ and adding 10 makes it 9.
    auto at = [&](int i) { return v[size_t(((i % n) + n) % n)]; };
    return Pattern::rayIntersection(at(e), at(e + 1), at(g), at(g + 1), angle);
}

TEST(SharpestCornerPatterns, FivePointedStarGetsOneKitePerTip) {
    auto f = figureOf({7, 1, 7, 1, 7, 1, 7, 1, 7, 1});
    f->makeSharpestCornerPatterns();
    for (const auto* p : {f->pattern.get(), f->starPattern.get()}) {
        ASSERT_EQ(p->pathElements.size(), 25u);
        const auto moves = movesOf(p->pathElements);
        // Weight d[i] belongs to the corner at vertex i + 1, so tip d[1] is at vertex 2, where
        // edge 2 leaves. The last tip, d[9], is at vertex 10, which wraps to vertex 0 and edge 0.
        ASSERT_EQ(moves.size(), 5u);
        // Tips at weights d[1], d[3], …: each kite starts at the midpoint of the edge leaving the tip.
        for (int t = 0; t < 5; ++t) EXPECT_EQ(moves[size_t(t)], edgeMidpoint(f->vertices, (2 * t + 2) % 10));
    }
    // The kite across the corner at vertex 2 (weight d[1]), element by element.
    const double a = Figure::defaultStarPatternAngle;
    const auto& s = f->starPattern->pathElements;
    EXPECT_EQ(s[0], PathElement::move(edgeMidpoint(f->vertices, 2)));
    EXPECT_EQ(s[1], PathElement::line(ray(*f, 2, 1, a)));
    EXPECT_EQ(s[2], PathElement::line(edgeMidpoint(f->vertices, 1)));
    EXPECT_EQ(s[3], PathElement::line(ray(*f, 1, 2, a)));
    EXPECT_EQ(s[4].kind, Kind::close);
}

TEST(SharpestCornerPatterns, EmptiesTheListsAndPicksTheLowestWeightPresent) {
    auto regular = figureOf({1, 1, 1, 1, 1});
    regular->makeSharpestCornerPatterns();  // drops the initial move as well
    EXPECT_EQ(regular->pattern->pathElements.size(), 25u);
    auto heavy = figureOf({7, 7, 7, 7, 7, 7});
    heavy->makeSharpestCornerPatterns();
    EXPECT_TRUE(heavy->pattern->pathElements.empty()) << "no weight from 1 to 6";
    EXPECT_TRUE(heavy->starPattern->pathElements.empty());
    // No corner has weight 1 here, so the lowest weight present is 2, and the two corners of
    // weight 3 get no kite.
    auto mixed = figureOf({3, 2, 3, 2});
    mixed->makeSharpestCornerPatterns();
    EXPECT_EQ(movesOf(mixed->pattern->pathElements).size(), 2u) << "only the corners of weight 2";
}

TEST(CornerPatterns, SelectsPairsOfConsecutiveCornersInTheList) {
    std::vector<int> d;
    // Gives 18 weights in which the 2s at indices 2 and 3 are neighbours, then 5 and 6, and so on.
    // The last pair is 17 and 0, so the search has to wrap round the end of the list.
    for (int r = 0; r < 6; ++r) d.insert(d.end(), {2, 8, 2});
    auto f = figureOf(d);
    f->makeCornerPatterns({2});
    for (const auto* p : {f->pattern.get(), f->starPattern.get()}) {
        ASSERT_EQ(p->pathElements.size(), 1u + 6u * 7u) << "the initial move, then six chains of seven";
        const auto moves = movesOf(p->pathElements);
        ASSERT_EQ(moves.size(), 7u);
        const int starts[] = {2, 5, 8, 11, 14, 17};
        for (int c = 0; c < 6; ++c) EXPECT_EQ(moves[size_t(c + 1)], edgeMidpoint(f->vertices, (starts[c] + 1) % 18));
    }
    const double a = Figure::defaultPatternAngle;
    const auto& chain = f->pattern->pathElements;  // first chain, b = 2
    // The pair d[2], d[3] touches edges 2, 3 and 4. The chain visits the midpoints of edges 3, 4
    // and 2 with a crossing after each; the second crossing joins the outer edges 4 and 2.
    EXPECT_EQ(chain[2], PathElement::line(ray(*f, 3, 4, a)));
    EXPECT_EQ(chain[3], PathElement::line(edgeMidpoint(f->vertices, 4)));
    EXPECT_EQ(chain[4], PathElement::line(ray(*f, 4, 2, a)));
    EXPECT_EQ(chain[5], PathElement::line(edgeMidpoint(f->vertices, 2)));
    EXPECT_EQ(chain[6], PathElement::line(ray(*f, 2, 3, a)));
    EXPECT_EQ(chain[7].kind, Kind::close);

    auto none = figureOf({1, 1, 1, 1});
    none->makeCornerPatterns({});
    EXPECT_EQ(none->pattern->pathElements.size(), 1u);
}

TEST(RunPatterns, OneTenPointChainPerRunStart) {
    auto f = figureOf(std::vector<int>(8, 1));
    f->makeRunPatterns(1);
    // Eleven elements per chain: a move, nine lines and a close, for five midpoints and five
    // crossings. With all eight weights equal, every corner starts a run, and runs wrap round the
    // end.
    ASSERT_EQ(f->pattern->pathElements.size(), 1u + 8u * 11u);
    EXPECT_EQ(f->pattern->pathElements[0], PathElement::move(0.5, 0)) << "appends after what was there";
    const auto& c = f->starPattern->pathElements;
    const double a = Figure::defaultStarPatternAngle;
    // The chain of run start b = 0: the last crossing closes back over the first edge.
    EXPECT_EQ(c[1], PathElement::move(edgeMidpoint(f->vertices, 0)));
    EXPECT_EQ(c[2], PathElement::line(ray(*f, 0, 1, a)));
    EXPECT_EQ(c[9], PathElement::line(edgeMidpoint(f->vertices, 4)));
    EXPECT_EQ(c[10], PathElement::line(ray(*f, 4, 0, a)));
    EXPECT_EQ(c[11].kind, Kind::close);

    // A run is four equal weights in a row, touching five edges. The 2s at indices 0 to 4 hold
    // runs starting at 0 and at 1; the three 2s below hold none.
    auto five = figureOf({2, 2, 2, 2, 2, 1, 3, 1, 3, 1});
    five->makeRunPatterns(2);
    EXPECT_EQ(movesOf(five->pattern->pathElements).size(), 1u + 2u) << "five equal weights give two runs";
    auto short3 = figureOf({2, 2, 2, 1, 1, 1});
    short3->makeRunPatterns(2);
    EXPECT_EQ(short3->pattern->pathElements.size(), 1u);
}

}  // namespace
}  // namespace tavrik
