#include <cmath>

#include "canvas_fixture.h"
#include "polygon_overlap.h"
#include "tiling/operations.h"

namespace tavrik::canvas_testing {
namespace {

std::vector<std::shared_ptr<Shape>> squaresOnCells(const std::vector<std::pair<int, int>>& cells) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (auto [x, y] : cells) tiles.push_back(squareOn(x, y));
    return tiles;
}

// A square candidate covering canvas points x…x+20, y…y+20.
std::shared_ptr<NeighborModel> squareCandidate(double x, double y) {
    auto c = std::make_shared<NeighborModel>(figures().pointer(Shapes::square));
    c->transformation = AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::translation(x, y));
    return c;
}

// A tile of the kind laid as a file's root tile is.
std::shared_ptr<Shape> rootTile(Shapes kind) {
    return tileAt(kind, AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale));
}

std::vector<Vertex> mapped(const AffineTransform& t, const std::vector<Vertex>& points) {
    std::vector<Vertex> out;
    for (const Vertex& v : points) {
        const Point p = t.apply({v.x, v.y});
        out.push_back({p.x, p.y});
    }
    return out;
}

// The area, in unit squares, that a model's outline inset by 1/32 of each
// edge (what the canvas tests) shares with a tile, by an independent clipping.
double sharedArea(const ShapeModel& model, const Shape& tile) {
    return tools::overlapArea(mapped(model.transformation, model.figure().points()),
                              mapped(tile.transformation, tile.figure().vertices)) /
           (ShapeModel::scale * ShapeModel::scale);
}

size_t operationsOfType(const HeldScheduler& s, bool group) {
    size_t n = 0;
    for (const auto& op : s.held()) {
        if (op->isCancelled()) continue;
        const bool isGroup = dynamic_cast<const EdgeMultiNeighborsOperation*>(op.get()) != nullptr;
        if (isGroup == group) ++n;
    }
    return n;
}

TEST_F(CanvasTest, BorderOfTwoSquaresHasSixLinesWithoutTheSharedEdge) {
    install(squaresOnCells({{0, 0}, {1, 0}}));
    ASSERT_EQ(canvas->borderSearch().lines().size(), 6u);
    ASSERT_EQ(canvas->borderSearch().edges().size(), 6u);
    for (const Line& l : canvas->borderSearch().lines()) EXPECT_FALSE(l.vertex0.x == 20 && l.vertex1.x == 20) << "shared edge on the border";
}

TEST_F(CanvasTest, BorderCoordinatesAreRoundedTo1024ths) {
    // A third of a point is not a multiple of 1/1024: it is rounded.
    install({tileAt(Shapes::square, AffineTransform::concat(AffineTransform::scaling(20, 20),
                                                            AffineTransform::translation(1.0 / 3, 0)))});
    for (const Line& l : canvas->borderSearch().lines()) {
        EXPECT_EQ(l.vertex0.x * 1024, std::round(l.vertex0.x * 1024));
        EXPECT_NEAR(l.vertex0.x, std::round(l.vertex0.x), 0.34);
    }
}

TEST_F(CanvasTest, SearchQueuesOnlyForEdgesStrictlyWithin100Points) {
    install({squareOn(0, 0)});
    scheduler->runAll();
    const struct {
        Vertex at;
        size_t operations;
    } rows[] = {
        {{-100, 0}, 0},    // exactly 100 from the edge starting at (0, 0)
        {{-99.9, 0}, 1},
        {{10, 10}, 4},     // every start within reach
        {{500, 500}, 0},
    };
    for (const auto& row : rows) {
        canvas->searchNeighbors(row.at);
        EXPECT_EQ(scheduler->heldCount(), row.operations) << row.at.x;
        scheduler->cancelAllOperations();
        scheduler->runAll();
    }
}

TEST_F(CanvasTest, NoSelectedKindsQueueNothing) {
    install({squareOn(0, 0)});
    scheduler->runAll();
    canvas->selectTools({});
    canvas->searchNeighbors({10, 10});
    EXPECT_EQ(scheduler->heldCount(), 0u);
}

class GroupSearch : public CanvasTest {
protected:
    void SetUp() override {
        install({squareOn(0, 0)});
        scheduler->runAll();
        auto templates = squaresOnCells({{5, 5}, {6, 5}});
        linkEdgesSerially(templates);
        canvas->setMultiShape(MultiShape::make(templates[0], templates));
        canvas->setHoverPoint({500, 500});  // choosing the tool searches nothing near the tiling
        canvas->selectTools({Shapes::multi});
    }
};

TEST_F(GroupSearch, OnlyTheGroupKindQueuesGroupOperationsOncePerEdge) {
    canvas->searchNeighbors({10, 10});
    EXPECT_EQ(operationsOfType(*scheduler, true), 4u);
    EXPECT_EQ(operationsOfType(*scheduler, false), 0u);
    scheduler->runAll();
    canvas->searchNeighbors({10, 10});
    EXPECT_EQ(scheduler->heldCount(), 0u) << "an edge with a group entry is not searched again";
    // With a catalogue kind too, both are searched.
    canvas->setHoverPoint({500, 500});
    canvas->selectTools({Shapes::multi, Shapes::square});
    canvas->searchNeighbors({10, 10});
    EXPECT_EQ(operationsOfType(*scheduler, false), 4u);
}

TEST_F(GroupSearch, AGroupEntryCancelledBeforeItsOperationRanIsSearchedAgain) {
    canvas->searchNeighbors({10, 10});
    ASSERT_EQ(operationsOfType(*scheduler, true), 4u);
    // Rebuilding the border cancels the queued group operations before they
    // ran (its own search afterwards is far from the tiling).
    canvas->setHoverPoint({500, 500});
    canvas->updateBorder();
    scheduler->runAll();
    for (const auto& edge : canvas->borderSearch().edges()) EXPECT_FALSE(edge->neighbors->has(Shapes::multi));
    canvas->searchNeighbors({10, 10});
    EXPECT_EQ(operationsOfType(*scheduler, true), 4u);
    scheduler->runAll();
    // Finished entries stay through a rebuild and are not searched again.
    canvas->updateBorder();
    for (const auto& edge : canvas->borderSearch().edges()) EXPECT_FALSE(edge->neighbors->candidates(Shapes::multi).empty());
    canvas->searchNeighbors({10, 10});
    EXPECT_EQ(operationsOfType(*scheduler, true), 0u);
}

TEST_F(GroupSearch, CancellingGroupSearchesKeepsTheOtherCandidates) {
    canvas->selectTools({Shapes::multi, Shapes::square});
    canvas->searchNeighbors({10, 10});
    scheduler->runAll();
    canvas->cancelNeighborOperations();
    for (const auto& edge : canvas->borderSearch().edges()) {
        EXPECT_FALSE(edge->neighbors->has(Shapes::multi));
        EXPECT_TRUE(edge->neighbors->has(Shapes::square));
    }
}

TEST_F(GroupSearch, AHoveredGroupCandidateIsOutlinedWithItsTemplates) {
    canvas->searchNeighbors({10, 10});
    scheduler->runAll();
    const auto candidates = canvas->borderSearch().edges()[1]->neighbors->candidates(Shapes::multi);
    ASSERT_FALSE(candidates.empty());
    canvas->showHover(candidates[0]);
    EXPECT_EQ(canvas->layers().hoverStroke()->lineWidth(), 1);
    EXPECT_FALSE(canvas->layers().hoverStroke()->path().isEmpty());
    EXPECT_EQ(canvas->layers().hover()->path(), candidates[0]->figure().path().transformed(candidates[0]->transformation));
    // A placed tile: no group outline.
    canvas->showHover(canvas->tiles()[0]);
    EXPECT_EQ(canvas->layers().hoverStroke()->lineWidth(), 0);
    EXPECT_TRUE(canvas->layers().hoverStroke()->path().isEmpty());
}

// The hover test among candidates that the test puts on the border edges.
class Hover : public CanvasTest {
protected:
    void SetUp() override {
        install({squareOn(0, 0)});
        scheduler->runAll();
        for (const auto& e : canvas->borderSearch().edges()) e->neighbors->clear();
        canvas->selectTools({Shapes::square});
    }
    void offer(size_t edge, std::vector<std::shared_ptr<NeighborModel>> list) {
        canvas->borderSearch().edges()[edge]->neighbors->set(Shapes::square, NeighborList(list.begin(), list.end()));
    }
    std::shared_ptr<ShapeModel> hovered() const { return canvas->hovered(); }
};

TEST_F(Hover, StrictlyNearerCentreWinsAndATieKeepsTheEarlierEdge) {
    // Beside the square's right side; b is shifted so that both contain points between.
    const auto a = squareCandidate(20, 0);  // centre (30, 10)
    const auto b = squareCandidate(25, 0);  // centre (35, 10)
    offer(1, {b});
    offer(2, {a});
    const struct {
        Vertex at;
        std::shared_ptr<NeighborModel> expected;
    } rows[] = {
        {{31, 10}, a},    // nearer a, though b comes first
        {{34, 10}, b},
        {{32.5, 10}, b},  // equal distance: the earlier edge's candidate stays
        {{22, 10}, a},    // only a contains the point
    };
    for (const auto& row : rows) {
        canvas->clearHover();
        canvas->hoverHitTest(row.at);
        EXPECT_EQ(hovered(), row.expected) << row.at.x;
        EXPECT_EQ(canvas->borderSearch().hoverPoint(), row.at);
    }
}

TEST_F(Hover, OverlappingCandidateIsMarkedOnceAndSkippedUntilAReset) {
    const auto over = squareCandidate(10, 0);  // half over the placed square
    offer(0, {over});
    canvas->hoverHitTest({25, 10});
    EXPECT_EQ(over->checked, Checked::overlapping);
    // Falls back to nothing (the point is outside the placed tile).
    EXPECT_EQ(hovered(), nullptr);
    EXPECT_TRUE(canvas->layers().hover()->hidden());
    canvas->resetNeighborChecks({Shapes::square});
    EXPECT_EQ(over->checked, Checked::unknown);
    // Kinds not reset keep their verdicts.
    canvas->hoverHitTest({25, 10});
    canvas->resetNeighborChecks({Shapes::pentagon});
    EXPECT_EQ(over->checked, Checked::overlapping);
}

TEST_F(Hover, ANearerCandidateThatOverlapsGivesWayToTheNextThatFits) {
    const auto over = squareCandidate(10, 0);    // centre (20, 10), half over the placed square
    const auto beside = squareCandidate(20, 0);  // centre (30, 10)
    const auto far = squareCandidate(22, 0);     // centre (32, 10), fits as well, but farther
    offer(1, {far, beside});
    offer(2, {over});
    canvas->hoverHitTest({24, 10});
    EXPECT_EQ(hovered(), beside);
    EXPECT_EQ(over->checked, Checked::overlapping);
    EXPECT_EQ(beside->checked, Checked::ok);
}

TEST_F(Hover, FallsBackToThePlacedTileUnderThePointer) {
    canvas->hoverHitTest({5, 5});
    EXPECT_EQ(hovered(), canvas->tiles()[0]);
    EXPECT_FALSE(canvas->layers().hover()->hidden());
    EXPECT_EQ(canvas->layers().hover()->fillColor(), (Color{0.1f, 0.1f, 0.1f, 1}));
    canvas->hoverHitTest({-50, -50});
    EXPECT_EQ(hovered(), nullptr);
}

TEST_F(Hover, KindsNotSelectedAreNotOffered) {
    offer(1, {squareCandidate(20, 0)});
    canvas->selectTools({Shapes::pentagon});
    canvas->hoverHitTest({30, 10});
    EXPECT_EQ(hovered(), nullptr);
}

TEST_F(CanvasTest, EmptyCanvasOffersItsFreeCandidateWherever) {
    canvas->selectTools({Shapes::square});
    ASSERT_EQ(canvas->borderSearch().freeCandidates().size(), 1u);
    canvas->hoverHitTest({-5000, 7000});
    EXPECT_EQ(canvas->hovered(), canvas->borderSearch().freeCandidates()[0]);
    EXPECT_EQ(canvas->layers().hover()->fillColor(), (Color{0, 0, 0.75f, 1}));
    // With two kinds the nearest centre wins.
    canvas->selectTools({Shapes::square, Shapes::triangle});
    ASSERT_EQ(canvas->borderSearch().freeCandidates().size(), 2u);
    for (const auto& n : canvas->borderSearch().freeCandidates()) {
        canvas->clearHover();
        canvas->hoverHitTest(n->center());
        EXPECT_EQ(canvas->hovered(), n);
    }
}

TEST_F(CanvasTest, ArrowKeyVerdictCountsAFreeCandidateAsFitting) {
    canvas->selectTools({Shapes::square});
    EXPECT_TRUE(canvas->candidateFits(*canvas->borderSearch().freeCandidates()[0]));
    install({squareOn(0, 0)});
    auto over = squareCandidate(5, 5);
    EXPECT_FALSE(canvas->candidateFits(*over));
    EXPECT_EQ(over->checked, Checked::overlapping);
    auto beside = squareCandidate(20, 0);
    EXPECT_TRUE(canvas->candidateFits(*beside));
    EXPECT_EQ(beside->checked, Checked::ok);
}

TEST_F(CanvasTest, OverlapTestAgainstTheOutline) {
    // A ring of eight squares around the hole at cell (1, 1).
    install(squaresOnCells({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
    ASSERT_EQ(canvas->borderSearch().lines().size(), 16u);
    const struct {
        Vertex at;
        bool overlaps;
        const char* what;
    } rows[] = {
        {{20, 20}, false, "exactly in the hole"},
        {{60, 0}, false, "glued outside"},
        {{0, 0}, true, "on a placed tile"},
        {{25, 25}, true, "sticking out of the hole"},
        {{50, 10}, true, "partly over the ring's side"},
        {{-15, -15}, true, "a corner over the corner tile"},
    };
    for (const auto& row : rows) EXPECT_EQ(canvas->overlapsBorder(*squareCandidate(row.at.x, row.at.y)), row.overlaps) << row.what;
}

// Pairs found by gluing every kind to every kind whose overlapping candidate
// has its inset corners exactly on the placed tile's border lines. Every
// candidate of the kind on that edge is judged as its true overlap says.
TEST_F(CanvasTest, CornersOnTheTilesBorderLinesDoNotHideAnOverlap) {
    const struct {
        Shapes placed;
        int edge;
        Shapes kind;
        int overlappingOwnEdge;
    } rows[] = {
        {Shapes::x15, 3, Shapes::hexagon, 1},
        {Shapes::x15, 3, Shapes::butterfly, 3},
        {Shapes::x15, 3, Shapes::handle, 1},
        {Shapes::x15, 3, Shapes::wheel, 4},
        {Shapes::reverseZ, 5, Shapes::cross, 3},
    };
    for (const auto& row : rows) {
        reset();
        install({rootTile(row.placed)});
        const auto& tile = *canvas->tiles()[0];
        const auto& edge = canvas->borderSearch().edges()[size_t(row.edge)];
        ASSERT_EQ(edge->index(), row.edge);
        const auto& figure = figures().pointer(row.kind);
        const auto name = tile.figure().name + " / " + figure->name;
        for (const auto& c : gluedCandidates(figure, parentEdgeMap(*edge, tile.transformation), edge, 0, figure->variantCount)) {
            const double area = sharedArea(*c, tile);
            if (c->edgeOffset == row.overlappingOwnEdge) {
                ASSERT_GT(area, 0.25) << name;
            }
            EXPECT_EQ(canvas->overlapsBorder(*c), area > 1e-4) << name << ", own edge " << c->edgeOffset << ": " << area;
        }
    }
}

TEST_F(CanvasTest, AClickBesideXOneFifthPlacesNoHexagonOverItsEdge) {
    install({rootTile(Shapes::x15)});
    canvas->selectTools({Shapes::hexagon});
    canvas->updateTransform(false, 1);
    const Point at = windowPoint({18.82, 22.65});
    moveTo(at);
    scheduler->runAll();
    click(at);
    // The hexagon that fits beside the overlapping one is placed instead.
    ASSERT_EQ(canvas->tiles().size(), 2u);
    EXPECT_EQ(canvas->tiles()[1]->figure().tool, Shapes::hexagon);
    EXPECT_LT(sharedArea(*canvas->tiles()[1], *canvas->tiles()[0]), 1e-4);
}

TEST_F(CanvasTest, PageAndColourHandlesSetTheDragAction) {
    // Out of a window the moves lay nothing out: the page stays in window coordinates.
    host.inWindow = false;
    canvas->layers().page()->setHidden(false);
    canvas->layers().page()->setTransform({});
    // The automatic page is the tiling's box grown by 20 on every side.
    canvas->setPageBounds(Rect{{120, 120}, {160, 60}});
    canvas->updatePageBoundsLayer();
    ASSERT_EQ(canvas->layout().snappedPageBounds(), (Rect{{100, 100}, {200, 100}}));
    const struct {
        Point at;
        DragAction action;
    } rows[] = {
        {{105, 95}, DragAction::bottomLeftBounds}, {{95, 195}, DragAction::topLeftBounds},
        {{105, 150}, DragAction::leftBounds},      {{299, 101}, DragAction::bottomRightBounds},
        {{309, 191}, DragAction::topRightBounds},  {{300, 150}, DragAction::rightBounds},
        {{200, 91}, DragAction::bottomBounds},     {{200, 209}, DragAction::topBounds},
        {{200, 150}, DragAction::move},            {{400, 400}, DragAction::ignore},
    };
    for (const auto& row : rows) {
        canvas->mouseMoved(MouseEvent{row.at, 0, 0, host.id});
        EXPECT_EQ(canvas->dragAction(), row.action) << row.at.x << "," << row.at.y;
    }
    host.inWindow = true;
    const int before = host.cursorInvalidations;
    canvas->updateHover(false);
    EXPECT_EQ(host.cursorInvalidations, before) << "an unchanged action keeps the cursor";
    // While the page is hidden the colour well decides.
    canvas->layers().page()->setHidden(true);
    install({squareOn(0, 0)});
    window.colorWellActive = true;
    canvas->updateHover(false);
    EXPECT_EQ(canvas->dragAction(), DragAction::color);
    canvas->tiles()[0]->marked = true;
    canvas->showHover(canvas->tiles()[0]);
    EXPECT_EQ(canvas->dragAction(), DragAction::ignore);
    window.colorWellActive = false;
    canvas->tiles()[0]->marked = false;
    canvas->updateHover(false);
    EXPECT_EQ(canvas->dragAction(), DragAction::ignore);
}

TEST_F(CanvasTest, PointerMoveWhileThePageIsEditedClearsTheHover) {
    install({squareOn(0, 0)});
    canvas->updateTransform(false, 1);
    moveTo(windowPoint({10, 10}));
    EXPECT_EQ(canvas->hovered(), canvas->tiles()[0]);
    canvas->layers().page()->setHidden(false);
    const bool mark = canvas->marks().filled();
    moveTo(windowPoint({10, 10}));
    EXPECT_EQ(canvas->hovered(), nullptr);
    EXPECT_EQ(canvas->marks().filled(), mark);
}

TEST_F(CanvasTest, PointerMovesFromAnotherWindowKeepTheLastLocation) {
    canvas->mouseMoved(MouseEvent{{12, 34}, 0, 0, host.id});
    canvas->mouseMoved(MouseEvent{{99, 99}, 0, 0, host.id + 1});
    EXPECT_EQ(canvas->locationInWindow(), (Point{12, 34}));
}

}  // namespace
}  // namespace tavrik::canvas_testing
