/*
 * Checks the exchange between a Document and a canvas: tiles, style, view values and page bounds
 * go into the canvas, while export sizes, written text and colour announcements are read back from
 * the document. A test first fills the document and sets window.tools, then calls attach(), which
 * joins the two sides and runs syncFromDocument(). Later edits go through the canvas, and their
 * effect is checked on either side. The document keeps pointing at the canvas until it is
 * detached.
 */
#include <cmath>

#include "canvas_fixture.h"
#include "document/document.h"

namespace tavrik::canvas_testing {
namespace {

class Sync : public CanvasTest {
protected:
    // Both sides must know each other before the sync runs. Closing the event group keeps anything
    // registered while attaching apart from a test's later edits.
    void attach() {
        canvas->setDocument(&document);
        document.setViewController(canvas.get());
        canvas->syncFromDocument();
        document.undoManager()->closeEventGroup();
    }
    // The document is a member of this class, so it is destroyed before the inherited canvas; the
    // link is cut here while both still exist.
    void TearDown() override { document.setViewController(nullptr); }
    Document document;
};

TEST_F(Sync, TakesTheDocumentsTilesAndSettings) {
    ASSERT_EQ(document.read("Tavrik 0.4\n"
                            "12,00AAAAFF,FFFFFFE5,00AAAA00\n"
                            "0,2,12,0,FF0000FF,FFFFFFE5,00AAAA00\n"
                            "patternMode: 9\n"
                            "shapeMode: 3\n"
                            "lineWidth: 3.0\n"
                            "lineWidth2: 1.0\n"
                            "borderWidth: 4.0\n"
                            "scale: 30.0\n"
                            "rotation: 45.0\n"
                            "strokeColor: 11223344\n"),
              ReadRefusal::none);
    window.tools = {Shapes::pentagon, Shapes::square};
    attach();
    // The tiles are moved rather than shared: once the canvas has them, the document's own list is
    // empty.
    EXPECT_TRUE(document.model.empty());
    ASSERT_EQ(canvas->tiles().size(), 2u);
    // Two four-sided tiles sharing one edge leave 4 + 4 - 2 = 6 border lines.
    EXPECT_EQ(canvas->borderSearch().lines().size(), 6u);
    EXPECT_EQ(canvas->style().patternMode, PatternMode::pattern2);
    EXPECT_EQ(window.pattern, PatternMode::pattern2);
    EXPECT_EQ(canvas->style().shapeMode, ShapeMode::ballsPolygon);
    EXPECT_EQ(canvas->layout().scale(), 30);
    EXPECT_EQ(canvas->layout().rotation(), 45);
    EXPECT_EQ(canvas->style().borderWidth, 4);
    // With lineWidth 3 and lineWidth2 1 the total is 3 + 2 × 1 = 5. The first pattern layer is
    // drawn at that total, the second at the plain 3.
    EXPECT_EQ(canvas->totalLineWidth(), 5);
    EXPECT_EQ(canvas->tiles()[0]->patternLayer()->lineWidth(), 5);
    EXPECT_EQ(canvas->tiles()[0]->patternLayer2()->lineWidth(), 3);
    EXPECT_EQ(canvas->tiles()[0]->borderLayer()->lineWidth(), 4);
    EXPECT_EQ(canvas->tiles()[1]->fillColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(canvas->selectedTools(), (std::set<Shapes>{Shapes::square, Shapes::pentagon}));
    EXPECT_EQ(window.countTitle, "2");
    EXPECT_GE(window.anglePatternChanges, 1);
    // The window holds the canvas's own angle pattern, and the mode came back once.
    EXPECT_EQ(window.anglePattern.get(), canvas->anglePatterns().at(size_t(shapes::index(Shapes::pentagon))).get());
    EXPECT_EQ(window.patternModeChanges, 1);
    EXPECT_EQ(document.undoManager()->undoCount(), 0u) << "taking over a document is no edit";
    // The text written back holds the same tiles.
    const auto text = document.makeData();
    EXPECT_NE(text.find("0,2,12,0,FF0000FF"), std::string::npos);
}

TEST_F(Sync, EmptyDocumentOffersOneFreeCandidatePerKind) {
    window.tools = {Shapes::square, Shapes::hexagon};
    attach();
    EXPECT_TRUE(canvas->tiles().empty());
    EXPECT_EQ(canvas->borderSearch().freeCandidates().size(), 2u);
}

TEST_F(Sync, WithoutAWindowControllerNothingHappensAndItCanBeRepeated) {
    host.controller = nullptr;
    document.model = {squareOn(0, 0)};
    attach();
    EXPECT_TRUE(canvas->tiles().empty());
    // The early sync must leave the model filled, because the second call takes its tile from
    // there.
    EXPECT_EQ(document.model.size(), 1u);
    host.controller = &window;
    canvas->syncFromDocument();
    EXPECT_EQ(canvas->tiles().size(), 1u);
}

TEST_F(Sync, APageOfTheDocumentsOwnStaysWhileTheContentMoves) {
    document.setPageBounds(Rect{{0, 0}, {100, 50}});
    attach();
    EXPECT_EQ(canvas->layout().manualPageBounds(), (Rect{{0, 0}, {100, 50}}));
    // Taken before any tile exists, so the checks below show that content bounds of 20 by 20 do
    // not replace the document's 100 by 50 page.
    const Rect snapped = canvas->layout().snappedPageBounds();
    const int64_t width = document.exportWidth();
    canvas->place(squareOn(0, 0));
    canvas->commitAddedTiles();
    EXPECT_EQ(canvas->layout().pageBounds(), (Rect{{0, 0}, {20, 20}}));
    EXPECT_EQ(canvas->layout().snappedPageBounds(), snapped);
    EXPECT_EQ(document.exportWidth(), width);
}

TEST_F(Sync, AutomaticPageGivesTheExportSizeAndANonFiniteScaleLeavesItAlone) {
    attach();
    canvas->place(squareOn(0, 0));
    canvas->commitAddedTiles();
    // The 20-unit tile gets 20 units on each side: 20 + 2 × 20 = 60, starting at -20.
    EXPECT_EQ(canvas->layout().snappedPageBounds(), (Rect{{-20, -20}, {60, 60}}));
    EXPECT_EQ(document.exportWidth(), 240);  // ⌈4 × 60⌉
    EXPECT_EQ(document.exportHeight(), 240);
    // A non-finite scale must not reach the integer conversion.
    for (double bad : {std::nan(""), double(INFINITY)}) {
        document.setViewController(nullptr);
        document.setExportScale(bad);
        document.setViewController(canvas.get());
        const int64_t w = document.exportWidth(), h = document.exportHeight();
        // The tile count serves as the column, so the passes add tiles at columns 1 and 2 and
        // never on an occupied place.
        canvas->place(squareOn(int(canvas->tiles().size()), 0));
        canvas->commitAddedTiles();
        EXPECT_EQ(document.exportWidth(), w);
        EXPECT_EQ(document.exportHeight(), h);
    }
}

TEST_F(Sync, ShapeColourAnnouncesOnlyAChange) {
    attach();
    int heard = 0;
    auto observation = document.observe(DocumentKey::shapeColor, [&] { ++heard; });
    // Writing the current value back must stay silent; only the different colour below raises the
    // count to 1.
    canvas->setShapeColorValue(canvas->style().shapeColor);
    EXPECT_EQ(heard, 0);
    canvas->setShapeColorValue(Color{1, 0, 0, 1});
    EXPECT_EQ(heard, 1);
}

// A file's view values that would break the view leave the default view,
// in which the pointer beside the tile is offered a candidate.
TEST_F(Sync, AViewValueThatBreaksTheViewStillLetsCandidatesBeHovered) {
    // 1.7e308 is finite but close to the largest double, so further arithmetic can overflow. A
    // scale of 1e-300 is not zero, yet its square underflows to zero, and with it the determinant.
    // The reader accepts these lines, so the fallback has to come later.
    for (const char* line : {"scale: 1.7e308", "scale: 0.0", "scale: 1e-300", "rotation: 1.7e308"}) {
        reset();
        window.tools = {Shapes::square};
        ASSERT_EQ(document.read(std::string("Tavrik 0.4\n12,00AAAAFF,FFFFFFE5,00AAAA00\n") + line + "\n"), ReadRefusal::none);
        attach();
        const auto& t = canvas->layers().tiles()->toRoot();
        EXPECT_TRUE(t.isInvertible() && std::isfinite(t.tx) && std::isfinite(t.ty)) << line;
        // The square covers 0 to 20, so (30, 10) is the centre of the free place to its right. The
        // candidate appears only after the queued work has run.
        moveTo(windowPoint({30, 10}));
        scheduler->runAll();
        EXPECT_NE(std::dynamic_pointer_cast<NeighborModel>(canvas->hovered()), nullptr) << line;
        // Detached before the next pass calls reset(), so the document does not hold on to this
        // pass's canvas pointer.
        document.setViewController(nullptr);
    }
}

}  // namespace
}  // namespace tavrik::canvas_testing
