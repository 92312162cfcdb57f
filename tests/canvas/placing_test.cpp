#include <algorithm>

#include "canvas_fixture.h"
#include "document/tavrik.h"

namespace tavrik::canvas_testing {
namespace {

// Templates of a copied group in a chain A–B–C (left to right), each with its own colour.
struct Chain {
    std::vector<std::shared_ptr<Shape>> templates;
    std::shared_ptr<MultiShape> group;
    static constexpr Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1};
};

Chain chainGroup() {
    Chain chain;
    chain.templates = {squareOn(0, 0), squareOn(1, 0), squareOn(2, 0)};
    const Color colors[] = {Chain::a, Chain::b, Chain::c};
    for (size_t i = 0; i < 3; ++i) chain.templates[i]->setShapeColor(colors[i]);
    linkEdgesSerially(chain.templates);
    chain.group = MultiShape::make(chain.templates[0], chain.templates);
    return chain;
}

// The group's outer edge that belongs to the template, on the side facing away from the chain.
int outerEdgeOf(const MultiShape& group, const Shape& tile, double x) {
    for (size_t i = 0; i < group.border().size(); ++i) {
        const auto& e = group.border()[i];
        if (e->shape.lock().get() != &tile) continue;
        const auto next = e->next.lock();
        const Point p = tile.transformation.apply({e->vertex.x, e->vertex.y});
        const Point q = tile.transformation.apply({next->vertex.x, next->vertex.y});
        if (p.x == x && q.x == x) return int(i);
    }
    return -1;
}

std::shared_ptr<Shape> groupCandidate(const MultiShape& group, int edgeOffset) {
    auto x = Shape::make(group.figure());
    x->edgeOffset = edgeOffset;
    return x;
}

TEST_F(CanvasTest, GroupChainPlacedByItsEndMakesTheTilesBreadthFirstFromThere) {
    const auto chain = chainGroup();
    canvas->setMultiShape(chain.group);
    const int offset = outerEdgeOf(*chain.group, *chain.templates[2], 60);  // C's right edge
    ASSERT_GE(offset, 0);
    canvas->place(groupCandidate(*chain.group, offset));
    ASSERT_EQ(canvas->tiles().size(), 3u);
    EXPECT_EQ(canvas->placed().added().size(), 3u);
    const Color order[] = {Chain::c, Chain::b, Chain::a};
    for (size_t i = 0; i < 3; ++i) {
        const auto& tile = canvas->tiles()[i];
        EXPECT_EQ(tile->shapeColor(), order[i]) << i;
        EXPECT_TRUE(tile->customShapesColors);
        EXPECT_EQ(tile->index, int64_t(i));
    }
    // On an empty canvas the first tile is a root at the scale of every root tile.
    EXPECT_TRUE(canvas->tiles()[0]->parent.expired());
    EXPECT_EQ(canvas->tiles()[0]->transformation, AffineTransform::scaling(20, 20));
    // Each later tile hangs from the one it was reached from, and is linked both ways.
    for (size_t i = 1; i < 3; ++i) {
        const auto parent = canvas->tiles()[i]->parent.lock();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->shape.lock(), canvas->tiles()[i - 1]);
        EXPECT_EQ(parent->edge.lock(), canvas->tiles()[i]->edges()[size_t(canvas->tiles()[i]->edgeOffset)]);
        EXPECT_FALSE(parent->join.expired());
    }
    // The three lie in a row, without overlapping.
    canvas->updateBorder();
    EXPECT_EQ(canvas->borderSearch().lines().size(), 8u);
}

TEST_F(CanvasTest, GroupCandidateBeyondTheGroupsEdgesPlacesNothing) {
    const auto chain = chainGroup();
    canvas->setMultiShape(chain.group);
    canvas->place(groupCandidate(*chain.group, int(chain.group->border().size())));
    EXPECT_TRUE(canvas->tiles().empty());
    EXPECT_TRUE(canvas->placed().added().empty());
}

TEST_F(CanvasTest, FirstTileOnAnEmptyCanvas) {
    canvas->selectTools({Shapes::square});
    // A marked tile picked up: new tiles come marked as it was.
    const auto picked = Shape::fromModel(canvas->borderSearch().freeCandidates()[0]);
    picked->marked = true;
    canvas->pickUp(*picked);
    canvas->place(Shape::fromModel(canvas->borderSearch().freeCandidates()[0]));
    ASSERT_EQ(canvas->tiles().size(), 1u);
    const auto& tile = canvas->tiles()[0];
    EXPECT_EQ(tile->index, 0);
    EXPECT_TRUE(tile->parent.expired());
    EXPECT_EQ(tile->transformation, AffineTransform::scaling(20, 20));
    // The canvas's mark and colours go to a new tile, and the mark outline follows.
    EXPECT_TRUE(tile->marked);
    EXPECT_EQ(tile->shapeColor(), canvas->style().shapeColor);
    EXPECT_EQ(tile->fillColor(), canvas->style().fillColor);
    EXPECT_FALSE(canvas->layers().marks()->path().isEmpty());
    EXPECT_EQ(tile->layer()->superlayer(), canvas->layers().tiles().get());
    EXPECT_EQ(tile->patternLayer3()->superlayer(), canvas->layers().pattern().get());
    EXPECT_EQ(tile->angleLayer2()->superlayer(), canvas->layers().angle2().get());
    const auto& recent = recentTools();
    ASSERT_NE(std::find(recent.begin(), recent.end(), Shapes::square), recent.end());
    const auto before = recent;
    canvas->place(tileAt(Shapes::square, AffineTransform::concat(AffineTransform::scaling(20, 20),
                                                                 AffineTransform::translation(20, 0))));
    EXPECT_EQ(recentTools(), before) << "a kind placed before keeps its place in the list";
}

// The line widths of a new tile's pattern family shown by the mode; the
// families of other modes are made once a mode shows them.
TEST_F(CanvasTest, PatternLineWidthsOfANewTileFollowTheMode) {
    using Getter = const std::shared_ptr<ShapeLayer>& (Shape::*)();
    const struct {
        PatternMode mode;
        double outer, inner;
        Getter outerLayer, innerLayer;
    } rows[] = {{PatternMode::shapeAndPattern2, 3, 2, &Shape::patternLayer, &Shape::patternLayer2},
                {PatternMode::shapeAndPattern, 2, 2, &Shape::patternLayer, &Shape::patternLayer2},
                {PatternMode::shapeAndStarPattern2, 3, 2, &Shape::starPatternLayer, &Shape::starPatternLayer2},
                {PatternMode::shapeAndStarPattern, 2, 2, &Shape::starPatternLayer, &Shape::starPatternLayer2}};
    int x = 0;
    for (const auto& row : rows) {
        canvas->setPatternMode(row.mode);
        canvas->place(squareOn(x++ * 3, 0));
        for (const auto& tile : canvas->tiles()) {
            EXPECT_EQ(((*tile).*row.outerLayer)()->lineWidth(), row.outer) << "tile " << tile->index;
            EXPECT_EQ(((*tile).*row.innerLayer)()->lineWidth(), row.inner) << "tile " << tile->index;
        }
    }
}

TEST_F(CanvasTest, PlacingLinksCoincidentEdgesAlsoOfTilesThatOnlyTouch) {
    canvas->place(squareOn(0, 0));
    canvas->place(squareOn(1, 0));   // shares an edge
    canvas->place(squareOn(2, 1));   // touches the second at a corner only
    size_t joins = 0;
    for (const auto& tile : canvas->tiles())
        for (const auto& e : tile->edges()) joins += !e->join.expired();
    EXPECT_EQ(joins, 2u);
    const auto& shared = canvas->tiles()[0]->edges()[1];
    EXPECT_EQ(shared->join.lock(), canvas->tiles()[1]->edges()[3]);
}

// Two squares, one on top of the other, read from document text.
constexpr const char* kStackedSquares =
    "Tavrik 0.4\n"
    "12,00AAAAFF,FFFFFFE5,00AAAA00\n"
    "0,2,12,0,00AAAAFF,FFFFFFE5,00AAAA00\n";

TEST_F(CanvasTest, StackedSquaresReadFromTextGetOnePairOfLinksWhateverTheOrder) {
    // The reader already links its tiles: installing them links nothing twice,
    // and links them from scratch when they come unlinked, in either order.
    const struct {
        bool unlinked, reversed;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        for (int run = 0; run < 20; ++run) {
            reset();
            Tavrik model;
            model.read(kStackedSquares);
            ASSERT_EQ(model.shapes.size(), 2u);
            auto tiles = model.shapes;
            for (const auto& tile : tiles)
                for (const auto& e : tile->edges()) {
                    if (c.unlinked) e->join.reset();
                    // Candidates left from before: a new link drops them, a free edge keeps them.
                    e->neighbors->set(Shapes::square, {std::make_shared<NeighborModel>(figures().pointer(Shapes::square))});
                }
            if (c.reversed) std::reverse(tiles.begin(), tiles.end());
            canvas->setShapes(tiles);
            std::vector<std::pair<const Edge*, const Edge*>> links;
            for (const auto& tile : canvas->tiles())
                for (const auto& e : tile->edges()) {
                    if (auto j = e->join.lock()) links.push_back({e.get(), j.get()});
                    if (c.unlinked) {
                        EXPECT_EQ(e->neighbors->empty(), !e->join.expired());
                    }
                }
            ASSERT_EQ(links.size(), 2u) << "one pair, seen from both sides";
            EXPECT_EQ(links[0].first, links[1].second);
            EXPECT_EQ(links[0].second, links[1].first);
            EXPECT_NE(links[0].first->shape.lock(), links[0].second->shape.lock());
        }
    }
}

}  // namespace
}  // namespace tavrik::canvas_testing

namespace tavrik::canvas_testing {
namespace {

// After each commit the border must be exactly what a full rebuild gives, in
// the same order: placements grow it from the one already there.
TEST_F(CanvasTest, BorderAfterPlacingEqualsAFullRebuild) {
    const std::pair<int, int> cells[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1} /* fills the notch */, {3, 0}, {2, 0} /* joins two */};
    canvas->setRotationValue(30);  // the content box is kept in the turned frame
    for (auto [x, y] : cells) {
        canvas->place(squareOn(x, y));
        canvas->commitAddedTiles();
        const auto border = canvas->borderSearch().lines();
        const auto edges = canvas->borderSearch().edges();
        const Rect page = canvas->layout().pageBounds();
        canvas->updateBorder();
        canvas->updateContentLayout();
        ASSERT_EQ(edges, canvas->borderSearch().edges()) << x << "," << y;
        ASSERT_EQ(border.size(), canvas->borderSearch().lines().size());
        for (size_t i = 0; i < border.size(); ++i) {
            EXPECT_EQ(border[i].vertex0, canvas->borderSearch().lines()[i].vertex0);
            EXPECT_EQ(border[i].vertex1, canvas->borderSearch().lines()[i].vertex1);
        }
        EXPECT_EQ(page, canvas->layout().pageBounds());
    }
    EXPECT_EQ(canvas->borderSearch().lines().size(), 12u);
}

}  // namespace
}  // namespace tavrik::canvas_testing

namespace tavrik::canvas_testing {
namespace {

TEST_F(CanvasTest, GroupCandidateGluedToAPlacedTileMakesTilesBesideIt) {
    const auto chain = chainGroup();
    install({squareOn(0, 5)});
    canvas->setMultiShape(chain.group);
    canvas->selectTools({Shapes::multi});
    canvas->searchNeighbors({10, 110});
    scheduler->runAll();
    // The candidates glued onto the square's right edge (edge 1), one per outer edge of the group.
    const auto& right = canvas->tiles()[0]->edges()[1];
    const auto candidates = right->neighbors->candidates(Shapes::multi);
    ASSERT_EQ(candidates.size(), chain.group->border().size());
    size_t fitting = 0;
    for (const auto& candidate : candidates) {
        if (!canvas->candidateFits(*candidate)) continue;
        ++fitting;
        canvas->place(Shape::fromModel(candidate));
        ASSERT_EQ(canvas->tiles().size(), 4u);
        // The first new tile hangs from the square's right edge, glued both ways.
        const auto& first = canvas->tiles()[1];
        EXPECT_EQ(first->parent.lock(), right);
        EXPECT_EQ(right->edge.lock(), first->edges()[size_t(first->edgeOffset)]);
        EXPECT_FALSE(right->join.expired());
        canvas->commitAddedTiles();
        // Four squares, none over another: 16 edges less the three glued pairs.
        EXPECT_EQ(canvas->borderSearch().lines().size(), 10u);
        for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(canvas->tiles()[i]->customShapesColors);
        // Taken away again, as undo does, for the next candidate.
        canvas->removeTiles({1, 2, 3});
        ASSERT_EQ(canvas->tiles().size(), 1u);
        EXPECT_TRUE(right->join.expired());
        EXPECT_TRUE(right->edge.expired());
    }
    EXPECT_GT(fitting, 0u);
}

}  // namespace
}  // namespace tavrik::canvas_testing
