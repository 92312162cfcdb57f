// What a saved document gives back: every tile at the same place on the
// page, whatever the edits made to the tree of tiles before saving (a root
// tile deleted or grabbed, tiles re-hung, groups pasted, undo and redo).

#include <random>

#include "document/tavrik.h"
#include "document_canvas_fixture.h"
#include "tiling/operations.h"

namespace tavrik::canvas_testing {
namespace {

// A tile's place on the page: its transformation, then the document's
// rotation, measured from the page's corner (the user's page, or the box of
// the tiling while there is none).
struct Placement {
    Shapes kind;
    AffineTransform onPage;
};

std::vector<Placement> placements(const std::vector<std::shared_ptr<Shape>>& tiles, const DocumentSettings& s) {
    const auto turn = AffineTransform::rotation(s.rotation * std::numbers::pi / 180);
    Point corner = s.pageBounds.origin;
    if (s.pageBounds.size.width == 0 || s.pageBounds.size.height == 0) {
        corner = {INFINITY, INFINITY};
        for (const auto& t : tiles)
            for (const Vertex& v : t->figure().vertices) {
                const Point p = turn.apply(t->transformation.apply({v.x, v.y}));
                corner = {std::min(corner.x, p.x), std::min(corner.y, p.y)};
            }
    }
    std::vector<Placement> out;
    for (const auto& t : tiles)
        out.push_back({t->figure().tool, AffineTransform::concat(AffineTransform::concat(t->transformation, turn),
                                                                 AffineTransform::translation(-corner.x, -corner.y))});
    return out;
}

// The tiles the file holds: the tree of the first tile without a parent.
std::vector<std::shared_ptr<Shape>> writtenTree(const std::vector<std::shared_ptr<Shape>>& tiles) {
    std::vector<std::shared_ptr<Shape>> out;
    for (const auto& t : tiles)
        if (t->parent.expired()) {
            out.push_back(t);
            break;
        }
    for (size_t i = 0; i < out.size(); ++i)
        for (const auto& e : out[i]->edges())
            if (const auto c = e->edge.lock())
                if (const auto child = c->shape.lock(); child && child->parent.lock() == e) out.push_back(child);
    return out;
}

bool near(const AffineTransform& a, const AffineTransform& b) {
    constexpr double linear = 1e-9, place = 1e-7;  // the 15 digits of the rotation, over a few hundred points
    return std::abs(a.a - b.a) < linear && std::abs(a.b - b.b) < linear && std::abs(a.c - b.c) < linear &&
           std::abs(a.d - b.d) < linear && std::abs(a.tx - b.tx) < place && std::abs(a.ty - b.ty) < place;
}

// Every tile read back from the text lies where a tile of the same kind
// lay on the page before it was written, each a different one.
::testing::AssertionResult samePlacesOnThePage(const std::vector<std::shared_ptr<Shape>>& tiles,
                                               const DocumentSettings& settings, const std::string& text) {
    Tavrik model;
    model.read(text);
    const auto tree = writtenTree(tiles);
    if (model.shapes.size() != tree.size())
        return ::testing::AssertionFailure() << model.shapes.size() << " tiles read back of " << tree.size();
    auto before = placements(tree, settings);
    const auto after = placements(model.shapes, model.settings);
    std::vector<bool> used(before.size(), false);
    for (size_t i = 0; i < after.size(); ++i) {
        bool found = false;
        for (size_t j = 0; j < before.size() && !found; ++j) {
            if (used[j] || before[j].kind != after[i].kind || !near(before[j].onPage, after[i].onPage)) continue;
            used[j] = found = true;
        }
        if (!found) {
            const auto& t = after[i].onPage;
            return ::testing::AssertionFailure() << "tile " << i << " read back at (" << t.tx << ", " << t.ty
                                                 << ") turned (" << t.a << ", " << t.b << "), where no tile was";
        }
    }
    return ::testing::AssertionSuccess();
}

class SavedPlacement : public SquareCanvasTest {
protected:
    // Glues a tile of the kind by its own edge onto a border edge of the canvas.
    void glue(size_t borderEdge, Shapes kind, int ownEdge) {
        const auto edge = canvas->borderSearch().edges()[borderEdge];
        const auto& figure = figures().pointer(kind);
        const auto c = gluedCandidates(figure, parentEdgeMap(*edge, edge->shape.lock()->transformation), edge, ownEdge, 1);
        canvas->place(Shape::fromModel(c[0]));
        canvas->commitAddedTiles();
        undo().closeEventGroup();
    }
    void deleteTile(size_t index) {
        canvas->clearHover();
        canvas->selectTile(int64_t(index));
        canvas->deleteSelection();
        undo().closeEventGroup();
    }
    void rootSquare() {
        canvas->setShapes({tileAt(Shapes::square, AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale))});
        canvas->updateBorder();
    }
};

TEST_F(SavedPlacement, DeletingTheRootOfThreeSquaresInARowKeepsThemInPlace) {
    const struct {
        double rotation;
        Rect page;
    } rows[] = {
        {0, {}},
        {30, {}},
        {-75, {{-35, 10}, {90, 40}}},  // the user's page moves with the tiles
    };
    for (const auto& row : rows) {
        rootSquare();
        glue(1, Shapes::square, 0);                       // right of the root, turned a quarter
        glue(canvas->borderSearch().edges().size() - 2, Shapes::square, 0);  // right of that one
        document.setRotation(row.rotation);
        document.setPageBounds(row.page);
        ASSERT_EQ(canvas->tiles().size(), 3u);
        deleteTile(0);
        ASSERT_EQ(canvas->tiles().size(), 2u);
        EXPECT_TRUE(samePlacesOnThePage(canvas->tiles(), document.settings(), document.makeData())) << row.rotation;
    }
}

TEST_F(SavedPlacement, AFileWhoseRootLiesAsReadIsWrittenAsBefore) {
    // Reading a file puts its root where the reader puts every root: the
    // settings come back exactly as written, page and rotation included.
    rootSquare();
    glue(1, Shapes::triangle, 0);
    document.setRotation(-0.0);
    document.setPageBounds({{-3, 4}, {50, 60}});
    const std::string text = document.makeData();
    EXPECT_NE(text.find("rotation: -0.0\nbounds: -3.0,4.0,50.0,60.0\n"), std::string::npos) << text;
}

// Random edits, each followed by a save that must read back with every tile
// in place: gluing tiles of a few kinds, deleting a tile (the root among
// them), clicking a tile (which re-roots the tree under it), copying or
// cutting two tiles and gluing the group, undo and redo.
TEST_F(SavedPlacement, EveryTileKeepsItsPlaceThroughRandomEdits) {
    const Shapes kinds[] = {Shapes::square, Shapes::triangle, Shapes::hexagon, Shapes::pentagon, Shapes::rhombus};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        rootSquare();
        document.setRotation(double(random() % 360) - 180);
        document.setPageBounds(random() % 2 ? Rect{{-200, -150}, {400, 300}} : Rect{});
        undo().removeAllActions();
        for (int step = 0; step < 30; ++step) {
            const uint32_t what = random() % 11;
            if (what < 5 || canvas->tiles().size() < 2) {
                // Glue the first candidate of a kind that fits on a random border edge.
                if (canvas->borderSearch().edges().empty()) break;
                const auto edge = canvas->borderSearch().edges()[random() % canvas->borderSearch().edges().size()];
                const auto& figure = figures().pointer(kinds[random() % std::size(kinds)]);
                for (const auto& c :
                     gluedCandidates(figure, parentEdgeMap(*edge, edge->shape.lock()->transformation), edge, 0, figure->variantCount)) {
                    if (canvas->overlapsBorder(*c)) continue;
                    canvas->place(Shape::fromModel(c));
                    canvas->commitAddedTiles();
                    break;
                }
            } else if (what < 7) {
                deleteTile(random() % canvas->tiles().size());
            } else if (what < 8) {
                const auto& t = canvas->tiles()[random() % canvas->tiles().size()];
                canvas->updateTransform(false, 1);
                const Point at = windowPoint(t->center());
                canvas->mouseDown(MouseEvent{at, 0, 1, host.id});
                canvas->mouseUp(MouseEvent{at, 0, 1, host.id});
            } else if (what < 9) {
                if (undo().canUndo()) undo().undo();
            } else if (what < 10) {
                if (undo().canRedo()) undo().redo();
            } else {
                canvas->clearHover();
                canvas->selectTile(int64_t(random() % canvas->tiles().size()));
                canvas->selectTile(int64_t(random() % canvas->tiles().size()));
                random() % 2 ? canvas->copy() : canvas->cut();
                undo().closeEventGroup();
                for (const auto& t : canvas->tiles())
                    if (t->marked) canvas->deselectTile(t->index);
                if (canvas->tiles().empty()) rootSquare();
                if (canvas->multiShape() && !canvas->borderSearch().edges().empty()) {
                    const auto edge = canvas->borderSearch().edges()[random() % canvas->borderSearch().edges().size()];
                    edge->neighbors->preset(Shapes::multi);
                    scheduler->runAll();
                    const auto op = EdgeMultiNeighborsOperation::make(edge, *canvas->multiShape());
                    OperationQueue queue("Test", 1);
                    queue.addOperation(op);
                    queue.waitUntilAllOperationsAreFinished();
                    for (const auto& c : edge->neighbors->candidates(Shapes::multi)) {
                        if (canvas->overlapsBorder(*c)) continue;
                        canvas->place(Shape::fromModel(c));
                        canvas->commitAddedTiles();
                        break;
                    }
                }
            }
            undo().closeEventGroup();
            if (canvas->tiles().empty()) rootSquare();
            ASSERT_TRUE(samePlacesOnThePage(canvas->tiles(), document.settings(), document.makeData()))
                << "seed " << seed << ", step " << step;
        }
    }
}

}  // namespace
}  // namespace tavrik::canvas_testing
