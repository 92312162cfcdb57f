#include "tiling/multi_shape.h"

#include <gtest/gtest.h>

#include <random>

#include "support/tilings.h"
#include "tiling/edge_linking.h"

namespace tavrik {
namespace {

using testing_support::squaresOn;

std::vector<std::pair<int, int>> ringCells() {
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) cells.push_back({x, y});
    return cells;
}

// Whether a point lies strictly inside or on the figure's outline polygon.
bool outlineHasPoint(const Figure& f, double x, double y) {
    for (const Vertex& v : f.vertices)
        if (std::abs(v.x - x) < 1e-9 && std::abs(v.y - y) < 1e-9) return true;
    return false;
}

TEST(MultiShape, OneSquare) {
    auto tiles = squaresOn({{0, 0}});
    const auto group = MultiShape::make(tiles[0], tiles);
    const Figure& f = *group->figure();
    EXPECT_EQ(f.vertices, (std::vector<Vertex>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(f.variantCount, 4);
    EXPECT_EQ(f.name, "Multi");
    EXPECT_EQ(f.tool, Shapes::multi);
    ASSERT_EQ(group->border().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(group->border()[i], tiles[0]->edges()[i]);
    EXPECT_EQ(MultiShape::current(), group);
}

TEST(MultiShape, TwoSquaresGiveSixVertices) {
    auto tiles = squaresOn({{0, 0}, {1, 0}});
    const auto group = MultiShape::make(tiles[1], tiles);
    const Figure& f = *group->figure();
    EXPECT_EQ(f.vertices.size(), 6u);
    EXPECT_EQ(f.variantCount, 6);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {1.0, 1.0}, {0.0, 1.0}})
        EXPECT_TRUE(outlineHasPoint(f, x, y)) << x << "," << y;
    EXPECT_EQ(group->border().size(), 6u);
    // The tree is rooted at the grabbed tile.
    EXPECT_TRUE(tiles[1]->parent.expired());
    EXPECT_EQ(tiles[0]->parent.lock()->shape.lock(), tiles[1]);
    EXPECT_EQ(tiles[0]->index, 1);
    EXPECT_EQ(tiles[1]->index, 1);
}

TEST(MultiShape, RingAroundAHoleFollowsTheOuterBorder) {
    auto tiles = squaresOn(ringCells());
    const auto group = MultiShape::make(tiles[4], tiles);
    const Figure& f = *group->figure();
    EXPECT_EQ(f.vertices.size(), 12u) << "three unit edges on each side of the 3 by 3 square";
    for (const Vertex& v : f.vertices) EXPECT_TRUE(v.x == 0 || v.x == 3 || v.y == 0 || v.y == 3) << v.x << "," << v.y;
}

TEST(MultiShape, TemplatesLoseGluesToOutsideTilesOnly) {
    auto tiles = squaresOn({{0, 0}, {1, 0}, {2, 0}});
    std::vector<std::shared_ptr<Shape>> group{tiles[0], tiles[1]};
    MultiShape::make(tiles[0], group);
    EXPECT_TRUE(tiles[1]->edges()[1]->join.expired()) << "cut from the outside tile";
    EXPECT_TRUE(tiles[2]->edges()[3]->join.expired()) << "on both sides";
    EXPECT_EQ(tiles[0]->edges()[1]->join.lock(), tiles[1]->edges()[3]) << "glues inside the group stay";
}

TEST(MultiShape, UnconnectedTemplatesAddNothing) {
    auto tiles = squaresOn({{0, 0}, {5, 5}});
    const auto group = MultiShape::make(tiles[0], tiles);
    EXPECT_EQ(group->figure()->vertices.size(), 4u);
    EXPECT_EQ(tiles[1]->index, 0) << "never visited";
    EXPECT_TRUE(tiles[1]->parent.expired());
}

// A ring of seven squares around the cell (1,1) whose hole touches the
// outside at the point (1,2), which the outline passes twice: the outline
// keeps to the outer envelope, so the group's figure covers every tile.
TEST(MultiShape, HoleTouchingTheBorderKeepsTheOuterEnvelope) {
    auto tiles = squaresOn({{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}});
    const auto group = MultiShape::make(tiles[0], tiles);
    const Figure& f = *group->figure();
    EXPECT_EQ(f.vertices.size(), 12u);
    EXPECT_EQ(group->border().size(), 12u);
    for (const auto& t : tiles) {
        const Vertex c = t->center();
        EXPECT_TRUE(polygonContains(f.vertices, c.x * 0.05, c.y * 0.05)) << "tile at " << c.x << "," << c.y << " left outside";
    }
}

std::shared_ptr<Shape> polygonTile(std::vector<Vertex> vertices) {
    auto f = std::make_shared<Figure>(Shapes::multi, "Piece");
    f->vertices = std::move(vertices);
    auto t = Shape::make(f);
    t->transformation = AffineTransform::scaling(20, 20);
    return t;
}

// A C of three pieces whose arms touch at their common leftmost point P =
// (0, 0), enclosing a hole that reaches P. The outline passes P twice; the
// outer ring and the hole's ring both have their least x there. Taking the
// earlier ring on such a tie could make the hole the group's figure, and then
// pasted copies could overlap the group. The outer ring is chosen.
TEST(MultiShape, PinchVertexAtTheLeftmostPointChoosesTheOuterRing) {
    auto upper = polygonTile({{0, 0}, {3, 1}, {3, 3}});
    auto lower = polygonTile({{0, 0}, {3, -3}, {3, -1}});
    auto right = polygonTile({{3, -3}, {4, -3}, {4, 3}, {3, 3}, {3, 1}, {3, -1}});
    std::vector<std::shared_ptr<Shape>> tiles{upper, right, lower};
    linkEdgesSerially(tiles);
    ASSERT_FALSE(upper->edges()[1]->join.expired());
    ASSERT_FALSE(lower->edges()[1]->join.expired());
    for (const auto& grabbed : {upper, lower, right}) {
        auto copies = std::vector<std::shared_ptr<Shape>>{polygonTile(upper->figure().vertices), polygonTile(right->figure().vertices),
                                                          polygonTile(lower->figure().vertices)};
        linkEdgesSerially(copies);
        const size_t which = grabbed == upper ? 0 : grabbed == right ? 1 : 2;
        const auto group = MultiShape::make(copies[which], copies);
        const Figure& f = *group->figure();
        EXPECT_EQ(f.vertices.size(), 5u) << "the outer ring: two arms' outer edges and three sides of the right piece";
        for (Vertex c : {Vertex{2, 1.3}, Vertex{2, -1.3}, Vertex{3.5, 0}})
            EXPECT_TRUE(polygonContains(f.vertices, c.x, c.y)) << "a piece at " << c.x << "," << c.y << " is outside the figure";
    }
}

TEST(MultiShape, OpenOutlineGivesAnEmptyFigure) {
    // A tile whose own edge ring does not close in canvas points (a figure that
    // does not close) cannot form an outline ring.
    auto open = std::make_shared<Figure>(Shapes::multi, "Open");
    open->vertices = {{0, 0}, {1, 0}, {1, 1}};
    auto t = Shape::make(open);
    t->transformation = AffineTransform::scaling(20, 20);
    // Break the ring: the last edge's next leaves the chain dangling.
    t->edges()[2]->next = t->edges()[1];
    const auto g = MultiShape::make(t, {t});
    EXPECT_TRUE(g->figure()->vertices.empty());
    EXPECT_EQ(g->figure()->variantCount, 0);
    EXPECT_TRUE(g->border().empty());
}

TEST(MultiShape, NewGroupReleasesThePrevious) {
    auto a = squaresOn({{0, 0}});
    std::weak_ptr<MultiShape> first = MultiShape::make(a[0], a);
    auto b = squaresOn({{3, 3}});
    MultiShape::make(b[0], b);
    EXPECT_TRUE(first.expired());
}

// A tile laid where `outline` (figure units, counter-clockwise) lies on the
// canvas at scale 20 from `offset`, but through a transformation turned about
// another origin, so
// that its corners come back to the canvas with last digits of their own.
std::shared_ptr<Shape> turnedTile(const std::vector<Vertex>& outline, double turn, Point origin, Point offset) {
    const AffineTransform t = AffineTransform::concat(
        AffineTransform::concat(AffineTransform::rotation(turn), AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale)),
        AffineTransform::translation(origin.x, origin.y));
    const AffineTransform back = t.inverted();
    auto figure = std::make_shared<Figure>(Shapes::multi, "Multi");
    figure->vertices.clear();
    for (const Vertex& v : outline) {
        const Point local = back.apply({offset.x + ShapeModel::scale * v.x, offset.y + ShapeModel::scale * v.y});
        figure->vertices.push_back({local.x, local.y});
    }
    figure->variantCount = int(outline.size());
    auto tile = Shape::make(figure);
    tile->transformation = t;
    return tile;
}

// Two tiles round a four-sided hole whose left corner P = (0, 0) is the
// group's leftmost point: the tile above the hole and the one below meet at P
// and along one edge right of the hole. The hole's ring reaches P through the
// upper tile, the outer ring through the lower one.
TEST(MultiShape, AHoleTouchingTheLeftmostPointLosesTheTie) {
    const std::vector<Vertex> above{{0, 0}, {2, 1}, {4, 0}, {5, 0}, {5, 3}, {0.5, 3}};
    const std::vector<Vertex> below{{0, 0}, {0.5, -3}, {5, -3}, {5, 0}, {4, 0}, {2, -1}};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> turn(-3, 3), place(-400, 400);
    for (int k = 0; k < 200; ++k) {
        const Point offset{place(random), place(random)};
        const std::vector<std::shared_ptr<Shape>> tiles{turnedTile(above, turn(random), {place(random), place(random)}, offset),
                                                        turnedTile(below, turn(random), {place(random), place(random)}, offset)};
        linkEdgesSerially(tiles);
        ASSERT_FALSE(tiles[0]->edges()[2]->join.expired()) << "the tiles share the edge right of the hole";
        const auto group = MultiShape::make(tiles[0], tiles);
        EXPECT_EQ(group->figure()->vertices.size(), 6u) << "the hole's ring was taken, round " << k;
    }
}

}  // namespace
}  // namespace tavrik
