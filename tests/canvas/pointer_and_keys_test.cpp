// What the pointer and the keys do to the canvas as a person uses it: a
// press that places is no click, the arrows walk real candidates, a drag's
// end and Escape leave the hover and the gesture as the pointer says, and
// the hover never outlives what made it.

#include <algorithm>
#include <cmath>

#include "document_canvas_fixture.h"
#include "document/document.h"
#include "platform/undo_manager.h"

namespace tavrik::canvas_testing {
namespace {

class PointerAndKeys : public DocumentCanvasTest {
protected:
    MouseEvent at(Vertex p, ModifierFlags mods = 0, int clicks = 1) const {
        return MouseEvent{windowPoint(p), mods, clicks, host.id};
    }
    void moveTo(Vertex p) {
        host.mouse = windowPoint(p);
        CanvasTest::moveTo(windowPoint(p));
    }
    // Press and release at one point, as one user event each; the search the
    // press started finishes while the button is down, as it does on screen.
    void clickAt(Vertex p, ModifierFlags mods = 0) {
        moveTo(p);
        canvas->mouseDown(at(p, mods));
        undo().closeEventGroup();
        scheduler->runAll();
        canvas->mouseUp(at(p, mods));
        undo().closeEventGroup();
    }
    bool press(char32_t k) {
        const bool used = canvas->keyDown(KeyEvent{{k}, 0, host.id});
        undo().closeEventGroup();
        return used;
    }
    // The candidate under a point once the search there has run.
    std::shared_ptr<NeighborModel> candidateAt(Vertex p) {
        moveTo(p);
        scheduler->runAll();
        moveTo(p);
        return std::dynamic_pointer_cast<NeighborModel>(canvas->hovered());
    }
    int markedCount() const {
        return int(std::count_if(canvas->tiles().begin(), canvas->tiles().end(), [](const auto& t) { return t->marked; }));
    }
    // A point beside the first tile, outside it, in the direction of `angle` (radians).
    Vertex beside(double angle, double distance = 40) const {
        const Vertex c = canvas->tiles().front()->center();
        return {c.x + distance * std::cos(angle), c.y + distance * std::sin(angle)};
    }
    void placeFirst(Shapes kind) {
        window.tools = {kind};
        canvas->selectTools({kind});
        undo().closeEventGroup();
        clickAt({0, 0});
        ASSERT_EQ(canvas->tiles().size(), 1u);
    }
};

// --- A press that places ----------------------------------------------------

TEST_F(PointerAndKeys, APressThatPlacesIsNotAlsoAClickOnTheNewTile) {
    placeFirst(Shapes::decagon);
    EXPECT_EQ(markedCount(), 0) << "the first tile";
    const auto candidate = candidateAt(beside(0, 45));
    ASSERT_TRUE(candidate) << "no candidate beside the decagon";
    clickAt(beside(0, 45));
    ASSERT_EQ(canvas->tiles().size(), 2u);
    EXPECT_EQ(markedCount(), 0) << "the placed tile is not marked";
    EXPECT_EQ(undo().undoActionName(), "Add Tile");
    undo().undo();
    EXPECT_EQ(canvas->tiles().size(), 1u) << "one undo takes the placement back";
}

TEST_F(PointerAndKeys, APressThatPlacesAPastedGroupMarksNone) {
    window.tools = {Shapes::square};
    canvas->selectTools({Shapes::square});
    clickAt({0, 0});
    for (int x = 1; x < 3; ++x) {
        ASSERT_TRUE(candidateAt({20.0 * x + 10, 10}));
        clickAt({20.0 * x + 10, 10});
    }
    ASSERT_EQ(canvas->tiles().size(), 3u);
    canvas->selectAll(0);
    canvas->copy();
    canvas->selectAll(modifier::option);
    undo().closeEventGroup();
    ASSERT_TRUE(canvas->multiShape());
    ASSERT_TRUE(canvas->selectedTools().count(Shapes::multi));
    bool placed = false;
    for (Vertex spot : {Vertex{30, 30}, Vertex{30, -10}, Vertex{10, 30}, Vertex{50, 30}}) {
        const auto c = candidateAt(spot);
        if (!c || c->figure().tool != Shapes::multi) continue;
        clickAt(spot);
        placed = true;
        break;
    }
    ASSERT_TRUE(placed) << "no group candidate beside the row";
    EXPECT_EQ(canvas->tiles().size(), 6u);
    EXPECT_EQ(markedCount(), 0);
    EXPECT_EQ(undo().undoActionName(), "Add Tiles");
}

// --- Arrow keys over real candidates ------------------------------------------

TEST_F(PointerAndKeys, ArrowsWalkTheCandidatesAroundAPlacedTile) {
    struct Case {
        Shapes kind;
        double startAngle;  // where the first highlighted candidate lies
        char32_t key;
    } cases[] = {
        {Shapes::decagon, 0, key::upArrow},      {Shapes::decagon, 0, key::downArrow},
        {Shapes::decagon, M_PI / 2, key::rightArrow}, {Shapes::decagon, M_PI / 2, key::leftArrow},
        {Shapes::hexagon, 0, key::leftArrow},    {Shapes::hexagon, M_PI, key::rightArrow},
        {Shapes::square, 0, key::upArrow},       {Shapes::square, M_PI, key::downArrow},
    };
    for (const Case& c : cases) {
        reset();
        SetUp();
        placeFirst(c.kind);
        // The search around the tile runs; the walk starts from the candidate
        // lying most nearly in the start direction.
        const Vertex o = canvas->tiles().front()->center();
        moveTo(o);
        scheduler->runAll();
        std::shared_ptr<NeighborModel> first;
        double off = 10;
        for (const auto& edge : canvas->borderSearch().edges())
            for (const auto& candidate : edge->neighbors->candidates(c.kind)) {
                const Vertex m = candidate->center();
                const double d = std::abs(std::remainder(std::atan2(m.y - o.y, m.x - o.x) - c.startAngle, 2 * M_PI));
                if (d < off) first = candidate, off = d;
            }
        ASSERT_TRUE(first) << shapes::displayName(c.kind) << ": no candidates around the tile";
        canvas->showHover(first);
        EXPECT_TRUE(press(c.key));
        // The step searches around its choice; what that search brings must
        // not pull the highlight back under the pointer.
        scheduler->runAll();
        const auto now = std::dynamic_pointer_cast<NeighborModel>(canvas->hovered());
        EXPECT_TRUE(now && now != first) << shapes::displayName(c.kind) << ", key " << uint32_t(c.key)
                                         << ": the highlight did not move to another candidate";
        if (now) {
            EXPECT_EQ(now->checked, Checked::ok);
        }
    }
}

TEST_F(PointerAndKeys, AfterReturnTheHoverFollowsThePointerAgain) {
    placeFirst(Shapes::decagon);
    const auto first = canvas->tiles().front();
    moveTo(first->center());
    scheduler->runAll();
    ASSERT_EQ(canvas->hovered(), first);
    EXPECT_TRUE(press(key::rightArrow));
    ASSERT_TRUE(std::dynamic_pointer_cast<NeighborModel>(canvas->hovered()));
    EXPECT_TRUE(press(key::carriageReturn));
    ASSERT_EQ(canvas->tiles().size(), 2u);
    scheduler->runAll();  // the new tile's candidates arrive
    EXPECT_EQ(canvas->hovered(), first) << "what lies under the pointer is hovered again";
    EXPECT_TRUE(press(key::rightArrow)) << "the walk goes on from there";
}

// --- The end of a drag, and Escape ----------------------------------------------

class DragEnd : public PointerAndKeys {
protected:
    void SetUp() override {
        PointerAndKeys::SetUp();
        window.tools = {Shapes::square};
        canvas->selectTools({Shapes::square});
        clickAt({0, 0});
        ASSERT_EQ(canvas->tiles().size(), 1u);
        tile = canvas->tiles().front();
        grab = tile->center();
    }
    // Press on the tile and drag it by an offset; the release is the test's.
    void dragBy(Vertex offset) {
        moveTo(grab);
        canvas->mouseDown(at(grab));
        undo().closeEventGroup();
        canvas->mouseDragged(at({grab.x + offset.x, grab.y + offset.y}));
        undo().closeEventGroup();
    }
    void releaseAt(Vertex p) {
        canvas->mouseUp(at(p));
        undo().closeEventGroup();
    }
    std::shared_ptr<Shape> tile;
    Vertex grab;
};

TEST_F(DragEnd, AfterAShortDragTheHoverFollowsThePointer) {
    const Vertex empty{grab.x + 25, grab.y};  // 25 points off: the ignore zone, on empty canvas
    dragBy({25, 0});
    releaseAt(empty);
    EXPECT_NE(canvas->hovered(), tile) << "the dragged tile is still the hovered one";
    EXPECT_EQ(tile->status(), ShapeStatus::live);

    // A click on empty canvas now clears marks and starts a band, not toggles the tile.
    canvas->selectTile(tile->index);
    undo().closeEventGroup();
    const Vertex far{grab.x + 200, grab.y + 200};
    clickAt(far);
    EXPECT_FALSE(tile->marked) << "a click on empty canvas clears the marks";

    // A drag on empty canvas neither recolours the tile nor deletes it.
    canvas->mouseDown(at(far));
    canvas->mouseDragged(at({far.x + 100, far.y}));
    EXPECT_EQ(tile->status(), ShapeStatus::live);
    EXPECT_EQ(canvas->dragAction(), DragAction::rubberband);
    releaseAt({far.x + 100, far.y});
    EXPECT_EQ(canvas->tiles().size(), 1u);
    EXPECT_EQ(tile->status(), ShapeStatus::live);
}

TEST_F(DragEnd, AfterAShortDragOverTheTileItIsHighlightedAgain) {
    dragBy({5, 0});
    releaseAt({grab.x + 5, grab.y});
    EXPECT_EQ(canvas->hovered(), tile);
    EXPECT_FALSE(canvas->layers().hover()->hidden()) << "the hovered tile is shown as hovered";
}

TEST_F(DragEnd, EscapeEndsTheGestureSoTheReleaseChangesNothing) {
    const std::string before = document.makeData();
    dragBy({90, 0});  // the delete zone
    ASSERT_EQ(canvas->dragAction(), DragAction::remove);
    EXPECT_TRUE(press(key::escape));
    EXPECT_EQ(tile->status(), ShapeStatus::live) << "Escape puts the tile back";
    // The pointer goes on moving with the button held, then lets go far away.
    canvas->mouseDragged(at({grab.x + 120, grab.y}));
    undo().closeEventGroup();
    releaseAt({grab.x + 120, grab.y});
    EXPECT_EQ(canvas->tiles().size(), 1u) << "the release after Escape deleted the tile";
    EXPECT_EQ(document.makeData(), before);
    EXPECT_EQ(undo().undoActionName(), "Add Tile") << "nothing was registered after the placement";
    EXPECT_NE(canvas->dragAction(), DragAction::remove);
    EXPECT_FALSE(canvas->gestureInProgress());
}

// --- Pointer moves over a popover ----------------------------------------------

TEST_F(PointerAndKeys, PointerMovesOverAPopoverReachTheCanvas) {
    placeFirst(Shapes::square);
    const auto tile = canvas->tiles().front();
    moveTo({500, 500});
    ASSERT_NE(canvas->hovered(), tile);
    // The popover lies over the tile: the document passes the move on.
    document.mouseMoved(windowPoint(tile->center()), true);
    EXPECT_EQ(canvas->locationInWindow(), windowPoint(tile->center()));
    EXPECT_EQ(canvas->hovered(), tile) << "the canvas did not hover what lies under the pointer";
    // With the page shown, a move over the page's edge finds its handle.
    EXPECT_FALSE(document.viewController()->isPageBoundsLayerShown());
    canvas->layers().page()->setHidden(false);
    EXPECT_TRUE(document.viewController()->isPageBoundsLayerShown());
    const Rect page = canvas->layout().snappedPageBounds();
    document.mouseMoved(canvas->layers().page()->toRoot().apply({page.minX(), page.midY()}), false);
    EXPECT_EQ(canvas->dragAction(), DragAction::leftBounds);
}

// --- Delete and the cursor ------------------------------------------------------

TEST_F(PointerAndKeys, DeleteLeavesTheDragActionOfWhatIsNowUnderThePointer) {
    placeFirst(Shapes::square);
    ASSERT_TRUE(candidateAt({30, 10}));
    clickAt({30, 10});
    ASSERT_EQ(canvas->tiles().size(), 2u);
    const auto tile = canvas->tiles().back();
    canvas->removeTools({Shapes::square});  // no candidates: under the pointer there is a tile or nothing
    window.colorWellActive = true;
    canvas->selectTile(tile->index);
    moveTo(tile->center());
    ASSERT_EQ(canvas->hovered(), tile);
    ASSERT_EQ(canvas->dragAction(), DragAction::ignore) << "over a marked tile the colour well does not paint";
    const int invalidations = host.cursorInvalidations;
    canvas->deleteSelection();
    ASSERT_EQ(canvas->tiles().size(), 1u);
    EXPECT_EQ(canvas->dragAction(), DragAction::color) << "nothing under the pointer now: painting";
    EXPECT_GT(host.cursorInvalidations, invalidations) << "the cursor was not refreshed";
}

// --- Restoring leaves the recent kinds alone ---------------------------------------

TEST_F(PointerAndKeys, UndoingARemovalAddsNoRecentKinds) {
    // A read document holds kinds never placed in this run.
    const Shapes never = Shapes::pentagon;
    ASSERT_TRUE(std::find(recentTools().begin(), recentTools().end(), never) == recentTools().end());
    canvas->setShapes({squareOn(0, 0), tileAt(never, AffineTransform::concat(AffineTransform::scaling(20, 20),
                                                                             AffineTransform::translation(200, 200)))});
    canvas->updateBorder();
    canvas->renumberTiles();
    const auto pentagon = canvas->tiles()[1];
    canvas->selectTile(pentagon->index);
    undo().closeEventGroup();
    moveTo({500, 500});
    canvas->deleteSelection();
    undo().closeEventGroup();
    ASSERT_EQ(canvas->tiles().size(), 1u);
    ASSERT_EQ(canvas->tiles().front()->figure().tool, Shapes::square);
    undo().undo();
    ASSERT_EQ(canvas->tiles().size(), 2u);
    EXPECT_TRUE(std::find(recentTools().begin(), recentTools().end(), never) == recentTools().end())
        << "a restored kind joined the recent kinds";
}

// --- The hover of a document just opened ----------------------------------------

TEST_F(PointerAndKeys, AnOpenedDocumentShowsNoHoverWhereThePointerIsNot) {
    // A tiling around the canvas origin, read back as a file is.
    placeFirst(Shapes::square);
    ASSERT_TRUE(candidateAt({30, 10}));
    clickAt({30, 10});
    const std::string text = document.makeData();
    document.setViewController(nullptr);
    reset();
    Document opened;
    opened.read(text);
    host.mouse = {-100, -100};  // the pointer is outside the window
    canvas->setDocument(&opened);
    opened.setViewController(canvas.get());
    canvas->syncFromDocument();
    ASSERT_EQ(canvas->tiles().size(), 2u);
    scheduler->runAll();
    EXPECT_TRUE(canvas->hovered() == nullptr) << "a tile is hovered without the pointer on it";
    EXPECT_TRUE(canvas->layers().hover()->hidden());
    opened.setViewController(nullptr);
    canvas->setDocument(nullptr);
}

}  // namespace
}  // namespace tavrik::canvas_testing
