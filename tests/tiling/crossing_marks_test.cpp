/*
 * Checks the marks drawn where bands of a tile's strapwork pass over each other. The small parts
 * come first: crossingLines() turns path elements into segments, corners() joins neighbouring
 * segments, segmentIntersection() finds a proper crossing, and crossings() decides which band lies
 * on top. The later tests call anglePatternPoints() on whole tiles, where the result also depends
 * on the pattern's angle, the line widths of both pattern layers and the links between glued
 * edges.
 */
#include "tiling/crossing_marks.h"

#include <gtest/gtest.h>

#include "support/tilings.h"
#include "tiling/edge_linking.h"
#include "tiling/shape.h"

namespace tavrik {
namespace {

CrossingLine seg(double x0, double y0, double x1, double y1, bool end = false) { return {{x0, y0}, {x1, y1}, end}; }

// The move yields no segment, while the close yields one back to the chain's start, flagged with
// end. That flag tells where one chain stops in a flat list of segments: the last corner, at (0,
// 0), takes its far end (1, 0) from the chain's first segment.
TEST(CrossingLines, SegmentsOfChainsWithTheClosingOneMarked) {
    const std::vector<PathElement> elements{PathElement::move(0, 0), PathElement::line(1, 0), PathElement::line(1, 1),
                                            PathElement::close()};
    const auto lines = crossingLines(elements);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[1].end);
    EXPECT_TRUE(lines[2].end);
    EXPECT_EQ(lines[2].vertex0, (Vertex{1, 1}));
    EXPECT_EQ(lines[2].vertex1, (Vertex{0, 0}));
    const auto k = corners(lines);
    ASSERT_EQ(k.size(), 3u) << "one corner at every vertex of a closed chain";
    EXPECT_EQ(k[0].vertex1, (Vertex{1, 0}));
    EXPECT_EQ(k[2].vertex1, (Vertex{0, 0}));
    EXPECT_EQ(k[2].vertex2, (Vertex{1, 0}));
}

TEST(SegmentIntersection, Table) {
    struct Case {
        const char* what;
        CrossingLine a, b;
        bool crosses;
    };
    // Touching at a shared end must not count, because neighbouring segments of a chain meet that
    // way at every vertex. In the last row the lines meet at (2, 0), beyond the first segment's
    // end at x = 1.
    const Case cases[] = {
        {"a proper crossing", seg(0, 0, 2, 2), seg(0, 2, 2, 0), true},
        {"meeting at a shared end", seg(0, 0, 1, 1), seg(1, 1, 2, 0), false},
        {"parallel and overlapping", seg(0, 0, 2, 0), seg(1, 0, 3, 0), false},
        {"horizontal crossed by vertical", seg(0, 0.5, 2, 0.5), seg(1, 0, 1, 2), true},
        {"vertical end just inside the tolerance", seg(0, 0.5, 2, 0.5), seg(1, 0.5 + 1.0 / 1024, 1, 2), false},
        {"vertical end just past the tolerance", seg(0, 0.5, 2, 0.5), seg(1, 0.49, 1, 2), true},
        {"lines cross beyond the segments", seg(0, 0, 1, 0), seg(2, -1, 2, 1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(segmentIntersection(c.a, c.b).has_value(), c.crosses) << c.what;
    const auto x = segmentIntersection(seg(0, 0, 2, 2), seg(0, 2, 2, 0));
    EXPECT_NEAR(x->x, 1, 1e-12);
    EXPECT_NEAR(x->y, 1, 1e-12);
}

TEST(Crossings, BandOnTopAlternatesAlongAChain) {
    // A long bar (one chain of one segment and its way back) crossed by a
    // closed chain of four segments, each of which crosses the bar's first segment.
    std::vector<CrossingLine> lines{
        seg(0, 0, 10, 0),        // 0: the bar
        seg(10, 0, 0, 0, true),  // 1: its way back, closing the chain (parallel: no crossing with 0)
        seg(1, -1, 2, 1),        // 2..5: a zigzag crossing the bar four times
        seg(2, 1, 3, -1), seg(3, -1, 4, 1), seg(4, 1, 1, -1, true),
    };
    const auto list = crossings(lines);
    // Each zigzag segment crosses both bar segments (which lie on one line): but the
    // bar's way back is parallel to itself only; take the crossings with segment 0.
    std::vector<bool> zigzagOnTop;
    // The test reads line0 as the band on top. The bar's way back has the same ends swapped, so
    // comparing vertex0 with vertex0 leaves it out, and crossings of the zigzag with itself match
    // neither branch.
    for (const Crossing& c : list)
        if (c.line1.vertex0 == lines[0].vertex0 && c.line1.vertex1 == lines[0].vertex1) zigzagOnTop.push_back(true);
        else if (c.line0.vertex0 == lines[0].vertex0 && c.line0.vertex1 == lines[0].vertex1) zigzagOnTop.push_back(false);
    ASSERT_EQ(zigzagOnTop.size(), 4u);
    // Neighbouring entries must differ, so over and under alternate in the order of the list. The
    // count of four is asserted first, as an empty list would pass this loop unnoticed.
    for (size_t i = 1; i < zigzagOnTop.size(); ++i) EXPECT_NE(zigzagOnTop[i], zigzagOnTop[i - 1]) << "crossing " << i;
}

TEST(AnglePatternPoints, EmptyWithoutAngleOrWidth) {
    auto tile = testing_support::squareAt(0, 0);
    const Pattern& p = *tile->figure().pattern;
    tile->patternLayer()->setLineWidth(3);
    tile->patternLayer2()->setLineWidth(1);
    // A copy, so that the angle can be cleared without touching the tile's own pattern. The second
    // half uses that pattern with its angle intact, which leaves zero width as the only reason for
    // an empty result.
    Pattern flat = p;
    flat.angle = 0;
    EXPECT_TRUE(anglePatternPoints(*tile, flat).empty());
    tile->patternLayer()->setLineWidth(0);
    tile->patternLayer2()->setLineWidth(0);
    EXPECT_TRUE(anglePatternPoints(*tile, p).empty());
}

TEST(AnglePatternPoints, EdgeMarksOnlyOnGluedEdgesAndEveryMarkIsAMoveAndALine) {
    auto tiles = testing_support::squaresOn({{0, 0}, {1, 0}});
    for (const auto& t : tiles) {
        t->patternLayer()->setLineWidth(6);
        t->patternLayer2()->setLineWidth(2);
    }
    // Same square and same widths as the pair above, so the missing neighbour is the only
    // difference that can remove the mark.
    auto alone = testing_support::squareAt(5, 5);
    alone->patternLayer()->setLineWidth(6);
    alone->patternLayer2()->setLineWidth(2);
    const Pattern& p = *tiles[0]->figure().pattern;
    const auto glued = anglePatternPoints(*tiles[0], p);
    const auto lone = anglePatternPoints(*alone, p);
    // The square's strapwork is one chain without crossings: a lone tile has no marks.
    EXPECT_TRUE(lone.empty());
    ASSERT_EQ(glued.size(), 2u) << "one mark, at the glued edge's midpoint";
    EXPECT_EQ(glued[0].kind, PathElement::Kind::move);
    EXPECT_EQ(glued[1].kind, PathElement::Kind::line);
    // The mark straddles the midpoint (1, 0.5) of edge 1.
    EXPECT_NEAR((glued[0].x + glued[1].x) / 2, 1, 0.2);
}

TEST(AnglePatternPoints, CrossingMarksOfAStar) {
    auto f = std::make_shared<Figure>(Shapes::octagon, "Octagon");
    f->setDividends(std::vector<int>(8, 1));
    // setDividends changes the outline but leaves the pattern at its single initial move, which
    // has no segments to cross. The chains have to be drawn from the new vertices before marks are
    // asked for.
    f->pattern->update(f->vertices, *f, f->pattern->angle, 0);
    auto tile = Shape::make(f);
    tile->patternLayer()->setLineWidth(4);
    tile->patternLayer2()->setLineWidth(2);
    const auto marks = anglePatternPoints(*tile, *f->pattern);
    ASSERT_FALSE(marks.empty()) << "the octagon's two chains cross";
    // Each border line is a move and a line, so a crossing adds four elements. The tile has no
    // neighbours; a mark on a glued edge would add two and could upset this count.
    ASSERT_EQ(marks.size() % 4, 0u) << "two border lines per crossing";
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_NE(marks[i].kind, PathElement::Kind::close);
        EXPECT_EQ(marks[i].kind, i % 2 == 0 ? PathElement::Kind::move : PathElement::Kind::line);
    }
}

}  // namespace
}  // namespace tavrik
