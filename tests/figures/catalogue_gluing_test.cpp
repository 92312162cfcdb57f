// Every kind glued at every offset onto a square lands its glued edge exactly
// on the square's edge, the other way round, and offsets a variant apart give
// the same tile.

#include <gtest/gtest.h>

#include "tiling/catalogue.h"
#include "tiling/shape.h"

namespace tavrik {
namespace {

// Corners in edge order, carried from the figure's own coordinates to where the tile's
// transformation puts them.
std::vector<Point> corners(const ShapeModel& tile) {
    std::vector<Point> out;
    for (const auto& e : tile.edges()) out.push_back(tile.transformation.apply({e->vertex.x, e->vertex.y}));
    return out;
}

// Compares without regard to order, because two offsets that give the same tile list its corners
// from different starting points. Each corner of a needs a partner in b within 1e-7 on both axes.
bool sameTile(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size()) return false;
    for (const Point& p : a) {
        bool found = false;
        for (const Point& q : b) found = found || (std::abs(p.x - q.x) < 1e-7 && std::abs(p.y - q.y) < 1e-7);
        if (!found) return false;
    }
    return true;
}

TEST(Gluing, EveryKindAtEveryOffsetLandsOnTheParentEdge) {
    auto squareFigure = std::make_shared<Figure>(Shapes::square, "Square");
    squareFigure->setDividends({1, 1, 1, 1});
    const auto square = Shape::make(squareFigure);
    square->transformation = AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale);
    // The side of the square at x = 20 once scaled; the check on the inside point below depends on
    // this choice of edge.
    const auto& parentEdge = square->edges()[1];
    const Vertex v = parentEdge->vertex, n = parentEdge->next.lock()->vertex;
    const Point pv = square->transformation.apply({v.x, v.y}), pn = square->transformation.apply({n.x, n.y});
    for (Shapes kind : shapes::all()) {
        const Figure& f = figures()[kind];
        const int count = int(f.vertices.size());
        std::vector<std::vector<Point>> placed;
        for (int k = 0; k < count; ++k) {
            NeighborModel candidate(figures().pointer(kind));
            // The next edge is held weakly, so lock() works only while the candidate that owns the
            // edges is alive.
            const auto& own = candidate.edges()[size_t(k)];
            const Vertex s = own->vertex, e = own->next.lock()->vertex;
            candidate.transformation = gluingTransformation(v, n, square->transformation, s, e);
            // Neighbours run along a shared edge in opposite directions: the start of the glued
            // edge must land on the parent's end, and its end on the parent's start.
            const Point ps = candidate.transformation.apply({s.x, s.y}), pe = candidate.transformation.apply({e.x, e.y});
            EXPECT_NEAR(ps.x, pn.x, 1e-9) << shapes::caseName(kind) << " offset " << k;
            EXPECT_NEAR(ps.y, pn.y, 1e-9) << shapes::caseName(kind) << " offset " << k;
            EXPECT_NEAR(pe.x, pv.x, 1e-9) << shapes::caseName(kind) << " offset " << k;
            EXPECT_NEAR(pe.y, pv.y, 1e-9) << shapes::caseName(kind) << " offset " << k;
            // The tile lies on the far side of the edge: just inside its glued edge is right of x = 20.
            const Point inside = candidate.transformation.apply({(s.x + e.x) / 2 - (e.y - s.y) * 0.01, (s.y + e.y) / 2 + (e.x - s.x) * 0.01});
            // Matching end points alone would also admit a mirrored tile lying over the square.
            // The tested point is the middle of the glued edge, moved by a hundredth of its length
            // along the edge direction turned a quarter, (dx, dy) to (-dy, dx).
            EXPECT_GT(inside.x, 20) << shapes::caseName(kind) << " offset " << k;
            placed.push_back(corners(candidate));
        }
        // At least 1, since k % 0 is undefined. With 12 corners and 3 variants, offset 7 is
        // compared with offset 1.
        const int variants = std::max(f.variantCount, 1);
        for (int k = variants; k < count; ++k)
            EXPECT_TRUE(sameTile(placed[size_t(k)], placed[size_t(k % variants)]))
                << shapes::caseName(kind) << " offsets " << k << " and " << k % variants;
    }
}

}  // namespace
}  // namespace tavrik
