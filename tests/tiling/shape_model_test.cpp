/*
 * Checks the ring of edges, the border and the bounds of a tile, and the links and records made
 * when one tile is glued to another. The glue helper first derives the child's transformation from
 * the parent's and then links the two edges. The parent's transformation therefore has to be set
 * before gluing. Edges refer to each other and to their tile by weak links, so a test keeps both
 * tiles alive while it follows them.
 */
#include "tiling/shape_model.h"

#include <gtest/gtest.h>

#include "tiling/catalogue.h"
#include "tiling/shape.h"

namespace tavrik {
namespace {

// The margin that bounds() adds on each side. It is a power of two, so 20 + e is exact in a double
// and can be compared for equality.
constexpr double e = 1.0 / 512;

std::shared_ptr<Figure> squareFigure() {
    auto f = std::make_shared<Figure>(Shapes::square, "Square");
    f->setDividends({1, 1, 1, 1});
    return f;
}

std::shared_ptr<Shape> rootSquare() {
    auto s = Shape::make(squareFigure());
    s->transformation = AffineTransform::scaling(20, 20);
    return s;
}

// Glues `child` by its edge `own` onto `edge` of `parent`, as placing a candidate does.
void glue(Shape& parent, int edge, Shape& child, int own) {
    const auto& p = parent.edges()[size_t(edge)];
    const auto& c = child.edges()[size_t(own)];
    // Both edges are given in their figures' own unit coordinates, and only the parent's
    // transformation enters. The child's edge ends up on the parent's, running the other way.
    child.transformation = gluingTransformation(p->vertex, p->next.lock()->vertex, parent.transformation, c->vertex,
                                                c->next.lock()->vertex);
    p->joinChild(c);
}

TEST(ShapeModel, EdgesFormOneRing) {
    const auto s = rootSquare();
    const std::vector<std::shared_ptr<Edge>> edges = s->edges();
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_TRUE(s->edges() == edges) << "one ring per tile: a second read gives the same edges";
    // The modulo closes the ring: edge 3 leads back to edge 0.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(edges[i]->next.lock(), edges[(i + 1) % 4]);
    EXPECT_EQ(edges[2]->index(), 2);
    EXPECT_EQ(edges[2]->shape.lock(), s);
}

TEST(ShapeModel, BorderAndPaddedBoundsAtScale20) {
    const auto s = rootSquare();
    const auto& b = s->border();
    ASSERT_EQ(b.size(), 4u);
    const Vertex corners[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(b[i].vertex0, corners[i]);
        EXPECT_EQ(b[i].vertex1, corners[(i + 1) % 4]);
    }
    EXPECT_EQ(s->bounds().min, (Vertex{-e, -e}));
    EXPECT_EQ(s->bounds().max, (Vertex{20 + e, 20 + e}));
    EXPECT_EQ(s->center(), (Vertex{10, 10}));
}

TEST(ShapeModel, SquareGluedOnEdgeZeroLiesBelowItsParent) {
    const auto parent = rootSquare();
    const auto child = Shape::make(squareFigure());
    glue(*parent, 0, *child, 0);
    // Edge 0 on edge 0 gives the child a half turn, so its y range 0 to 20 becomes -20 to 0, plus
    // the margin.
    const Box box = child->bounds();
    EXPECT_NEAR(box.min.x, -e, 1e-12);
    EXPECT_NEAR(box.min.y, -20 - e, 1e-12);
    EXPECT_NEAR(box.max.x, 20 + e, 1e-12);
    EXPECT_NEAR(box.max.y, e, 1e-12);
    // Its own edge 0 runs along the parent's edge 0 the other way.
    EXPECT_EQ(child->border()[0].vertex0, (Vertex{20, 0}));
    EXPECT_EQ(child->border()[0].vertex1, (Vertex{0, 0}));
}

TEST(Edge, JoinLinksBothSidesButTheChildLinkOnlyOnTheParent) {
    const auto parent = rootSquare();
    const auto child = Shape::make(squareFigure());
    glue(*parent, 1, *child, 3);
    const auto& p = parent->edges()[1];
    const auto& c = child->edges()[3];
    EXPECT_EQ(p->edge.lock(), c);
    EXPECT_EQ(p->join.lock(), c);
    EXPECT_EQ(c->join.lock(), p);
    EXPECT_TRUE(c->edge.expired());
    // The child's parent link names the edge it hangs on, not the tile.
    EXPECT_EQ(child->parent.lock(), p);
    EXPECT_EQ(child->edgeOffset, 3);
}

TEST(Edge, LinksReadAsAbsentOnceTheOtherTileIsGone) {
    const auto parent = rootSquare();
    auto child = Shape::make(squareFigure());
    glue(*parent, 1, *child, 0);
    // Drops the last owner of the child. The parent's links are weak, so they neither keep it
    // alive nor dangle.
    child.reset();
    EXPECT_TRUE(parent->edges()[1]->edge.expired());
    EXPECT_TRUE(parent->edges()[1]->join.expired());
}

TEST(ShapeInfo, RootAndChildRecordsDiffer) {
    const auto parent = rootSquare();
    parent->index = 0;
    const auto child = Shape::make(squareFigure());
    child->index = 1;
    glue(*parent, 0, *child, 0);
    const ShapeInfo root = ShapeInfo::of(*parent);
    // A root reports 0 for both parent indices, the same as a tile glued to edge 0 of tile 0.
    EXPECT_EQ(root.parentShapeIndex, 0);
    EXPECT_EQ(root.parentEdgeIndex, 0);
    EXPECT_FALSE(root.hadParent);
    EXPECT_EQ(root.transformation, AffineTransform::scaling(20, 20));
    EXPECT_EQ(root.groupJoins.size(), 4u);
    EXPECT_EQ(root.tag, shapes::rawValue(Shapes::square));
    const ShapeInfo glued = ShapeInfo::of(*child);
    // Same parent indices as the root's, told apart by hadParent.
    EXPECT_EQ(glued.parentShapeIndex, 0);
    EXPECT_EQ(glued.parentEdgeIndex, 0);
    EXPECT_TRUE(glued.hadParent);
    EXPECT_EQ(glued.index, 1);
}

TEST(NeighborModel, StartsUnchecked) {
    const NeighborModel candidate(squareFigure());
    EXPECT_EQ(candidate.checked, Checked::unknown);
    EXPECT_TRUE(candidate.parent.expired());
    EXPECT_TRUE(candidate.transformation.isIdentity());
}

}  // namespace
}  // namespace tavrik
