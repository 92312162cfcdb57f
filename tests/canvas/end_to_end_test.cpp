#include "document_canvas_fixture.h"
#include "document/document.h"

namespace tavrik::canvas_testing {
namespace {

// The document text of three squares in a row placed with the mouse.
constexpr const char* kGoldenText =
    "Tavrik 0.4\n"
    "12,00AAAAFF,FFFFFFE5,00AAAA00\n"
    "0,1,12,0,00AAAAFF,FFFFFFE5,00AAAA00\n"  // glued to the root's right edge by its own edge 0
    "1,2,12,0,00AAAAFF,FFFFFFE5,00AAAA00\n"  // the second tile's edge 2 is its right edge
    "patternMode: 5\n"
    "patternAngle: 90.0\n"
    "shapeMode: 1\n"
    "strokeColor: 3802DAFF\n"
    "strokeColor2: FFFFFFFF\n"
    "lineWidth: 2.0\n"
    "lineWidth2: 0.5\n"
    "fillColor: 00AAAAFF\n"
    "fillColor2: 00AAAA00\n"
    "shadowColor: 310217FF\n"
    "shadowColor2: 310217FF\n"
    "shapeColor: FFFFFFE5\n"
    "borderColor: 000000FF\n"
    "borderWidth: 2.0\n"
    "backgroundColor: 1A4DCC00\n"
    "scale: 20.0\n"
    "rotation: 0.0\n";

struct TileRecord {
    int64_t index;
    Color fill, fill2, shape;
    AffineTransform transformation;
    friend bool operator==(const TileRecord&, const TileRecord&) = default;
};

std::vector<TileRecord> records(const std::vector<std::shared_ptr<Shape>>& tiles) {
    std::vector<TileRecord> out;
    for (const auto& t : tiles) out.push_back({t->index, t->fillColor(), t->fillColor2(), t->shapeColor(), t->transformation});
    return out;
}

class EndToEnd : public SquareCanvasTest {
protected:
    // One user event, as the view delivers it: inside its own undo group.
    void clickAt(Vertex canvasPoint) {
        click(windowPoint(canvasPoint));
        undo().closeEventGroup();
    }
    std::shared_ptr<NeighborModel> highlightedCandidate() const {
        return std::dynamic_pointer_cast<NeighborModel>(canvas->hovered());
    }
};

TEST_F(EndToEnd, PlaceThreeTilesUndoRedoAndSave) {
    // An empty canvas offers the free candidate under the pointer.
    moveTo({123, 456});
    ASSERT_NE(highlightedCandidate(), nullptr);
    EXPECT_EQ(highlightedCandidate(), canvas->borderSearch().freeCandidates()[0]);
    EXPECT_FALSE(canvas->layers().hover()->hidden());

    click({123, 456});
    undo().closeEventGroup();
    ASSERT_EQ(canvas->tiles().size(), 1u);
    EXPECT_EQ(canvas->tiles()[0]->index, 0);
    EXPECT_EQ(canvas->layout().snappedPageBounds(), (Rect{{-20, -20}, {60, 60}})) << "the tile's box grown by 20";
    EXPECT_EQ(document.exportWidth(), 240);

    // Near a border edge the search runs; its results show up under the pointer.
    for (Vertex at : {Vertex{30, 10}, Vertex{50, 10}}) {
        moveTo(windowPoint(at));
        EXPECT_EQ(highlightedCandidate(), nullptr) << "nothing computed yet";
        EXPECT_GT(scheduler->runAll(), 0u);
        const auto candidate = highlightedCandidate();
        ASSERT_NE(candidate, nullptr) << at.x;
        EXPECT_NEAR(candidate->center().x, at.x, 1e-9);
        EXPECT_NEAR(candidate->center().y, at.y, 1e-9);
        clickAt(at);
    }
    ASSERT_EQ(canvas->tiles().size(), 3u);
    EXPECT_EQ(canvas->borderSearch().lines().size(), 8u);
    EXPECT_EQ(undo().undoActionName(), "Add Tile");
    EXPECT_EQ(undo().undoCount(), 3u);
    EXPECT_EQ(window.countTitle, "3");

    const auto placed = records(canvas->tiles());
    undo().undo();
    EXPECT_EQ(canvas->tiles().size(), 2u);
    EXPECT_EQ(canvas->borderSearch().lines().size(), 6u);
    EXPECT_EQ(undo().redoActionName(), "Add Tile");
    undo().redo();
    ASSERT_EQ(canvas->tiles().size(), 3u);
    EXPECT_EQ(records(canvas->tiles()), placed);
    EXPECT_EQ(canvas->borderSearch().lines().size(), 8u);
    EXPECT_EQ(undo().undoActionName(), "Add Tile");

    EXPECT_EQ(document.makeData(), kGoldenText);
}

}  // namespace
}  // namespace tavrik::canvas_testing
