/*
 * Drives a Document through its setters, getters and file reader, and compares what it stores,
 * announces, can undo and pushes to a recording canvas and window controller. The fixtures build
 * on one another: Attached wires a document to both recorders, WithTiles adds four tiles, and
 * ExportPage adds a page of 200 by 100. Undo actions gather in a group that the tests close by
 * hand with closeEventGroup, so the number of undo steps depends on where that call stands. Both
 * logs keep growing until clearLogs, so a comparison of a whole log covers everything since the
 * last clearing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/text_values.h"
#include "support/document_fakes.h"
#include "support/tilings.h"

namespace tavrik {
namespace {

using testing_support::RecordingCanvas;
using testing_support::RecordingWindowController;
using Log = std::vector<std::string>;

// Appears as FF0000FF in logs and files: the channels stand in the order red, green, blue, alpha,
// with 1 written as FF and 0 as 00.
constexpr Color kRed{1, 0, 0, 1};

// A document in a window: the recording canvas and window controller attached.
struct Attached {
    // Must stay the first member: canvas takes its address while it is being built, and
    // destruction in reverse order takes both recorders down before the document they are attached
    // to.
    Document doc;
    RecordingCanvas canvas{&doc};
    RecordingWindowController wc;
    Attached() {
        doc.setViewController(&canvas);
        doc.setWindowController(&wc);
    }
    // Leaves the undo stack and the document alone, so a test can set up a state first and then
    // look at the pushes of the next step by themselves.
    void clearLogs() {
        canvas.log.clear();
        wc.log.clear();
    }
    UndoManager& undo() { return *doc.undoManager(); }
};

// One row of the setter table. The test applies set to a fresh document twice and compares both
// logs after each application, entry by entry and in order.
struct SetterCase {
    const char* key;  // announced to observers; the plain field shapeMode is not observable
    std::function<void(Document&)> set;  // applied twice: a change, then the same value again
    const char* undoName;                // "" for the setters without undo
    // An empty log is an expectation too: that side must hear nothing.
    Log canvasOnChange, wcOnChange;
    // Pushes mostly go out even when the value is unchanged, so these often equal the lists above.
    // The two pattern angles push nothing the second time, while scale and rotation still push
    // their value and label but drop the updateTransform that a real change adds.
    Log canvasOnSame, wcOnSame;
};

// Each value must differ from the one a fresh document starts with, or the first application would
// count as no change. For example, the line width starts at 2 and is set to 3, and the pattern
// angle starts at 90 and is set to 72.
std::vector<SetterCase> setterCases() {
    const Log strokePush{"updateStrokeColor FF0000FF"};
    return {
        {"strokeColor", [](Document& d) { d.setStrokeColor(kRed); }, "Change Stroke Color", strokePush, {}, strokePush,
         {}},
        {"strokeColor2", [](Document& d) { d.setStrokeColor2(kRed); }, "Change Inner Stroke Color",
         {"updateStrokeColor2 FF0000FF"}, {}, {"updateStrokeColor2 FF0000FF"}, {}},
        {"lineWidth", [](Document& d) { d.setLineWidth(3); }, "Change Line Width", {"setLineWidth 3"}, {},
         {"setLineWidth 3"}, {}},
        {"lineWidth2", [](Document& d) { d.setLineWidth2(1); }, "Change Outer Line Width", {"setLineWidth2 1"}, {},
         {"setLineWidth2 1"}, {}},
        {"borderWidth", [](Document& d) { d.setBorderWidth(4); }, "Change Border Width", {"updateBorderWidth 4"}, {},
         {"updateBorderWidth 4"}, {}},
        {"shadowColor", [](Document& d) { d.setShadowColor(kRed); }, "Change Shadow Color",
         {"updateShadowColor FF0000FF"}, {}, {"updateShadowColor FF0000FF"}, {}},
        {"backgroundColor", [](Document& d) { d.setBackgroundColor(kRed); }, "Change Background Color",
         {"setBackgroundColor FF0000FF"}, {}, {"setBackgroundColor FF0000FF"}, {}},
        {"borderColor", [](Document& d) { d.setBorderColor(kRed); }, "Change Border Color",
         {"updateBorderColor FF0000FF"}, {}, {"updateBorderColor FF0000FF"}, {}},
        {"patternAngle", [](Document& d) { d.setPatternAngle(72); }, "Change Pattern Angle", {"updateAnglePatterns"},
         {"setPatternAngle 72"}, {}, {}},
        {"patternAngle2", [](Document& d) { d.setPatternAngle2(10); }, "Change Pattern Angle 2",
         {"updateAnglePatterns"}, {"setPatternAngle2 10"}, {}, {}},
        {"patternVisible", [](Document& d) { d.setPatternMode(PatternMode::pattern2); }, "Change Pattern", {},
         {"setPatternMode 9"}, {}, {"setPatternMode 9"}},
        {"shapeMode", [](Document& d) { d.setShapeMode(ShapeMode::balls); }, "Change Shape", {"setShapeMode 2"},
         {"setShapeMode 2", "updateShapePopover"}, {"setShapeMode 2"}, {"setShapeMode 2", "updateShapePopover"}},
        {"scale", [](Document& d) { d.setScale(30); }, "", {"setScaleValue 30", "updateTransform 0 1"},
         {"scaleLabel Scale: 30"}, {"setScaleValue 30"}, {"scaleLabel Scale: 30"}},
        {"rotation", [](Document& d) { d.setRotation(10); }, "",
         {"setRotationValue 10", "updateTransform 0 1", "setSnappedPageBounds -1,-1,102,52"},
         {"rotateLabel Rotate: 10°"}, {"setRotationValue 10"}, {"rotateLabel Rotate: 10°"}},
        {"shadowColor2", [](Document& d) { d.setShadowColor2(kRed); }, "", {}, {}, {}, {}},
        {"exportAlpha", [](Document& d) { d.setExportAlpha(false); }, "", {}, {}, {}, {}},
    };
}

// Runs a row through its whole life: change, same value again, undo, redo. A new Attached for each
// row keeps the undo counts and logs of the rows apart.
TEST(DocumentSetters, UndoNamesRegistrationAndPushes) {
    for (const SetterCase& c : setterCases()) {
        SCOPED_TRACE(c.key);
        Attached a;
        // Only the rotation row shows this page in its log. It expects the page grown by one unit
        // on each side: the origin 0,0 becomes -1,-1, and the size 100 by 50 becomes 102 by 52.
        a.canvas.manualPage = {{0, 0}, {100, 50}};
        // Taken before the first change, as the state that undo has to bring back.
        const std::string before = settingsText(a.doc.settings());
        int announced = 0;
        const bool observable = std::string(c.key) != "shapeMode";
        // The callback refers to announced, which is declared before the handle and so outlives
        // it.
        auto o = a.doc.observe(c.key, [&] { ++announced; });

        c.set(a.doc);
        // Ends the event by hand. Without this call the second application below would fall into
        // the same group, and the count could not show whether it registered anything.
        a.undo().closeEventGroup();
        EXPECT_EQ(a.canvas.log, c.canvasOnChange);
        EXPECT_EQ(a.wc.log, c.wcOnChange);
        // At least one announcement is enough, so a setter may announce its key more than once.
        // For shapeMode the count has to stay at 0.
        EXPECT_EQ(announced >= 1, observable);
        // The first character of an empty name is the terminator, so rows without undo give false
        // here.
        const bool undoable = *c.undoName != 0;
        EXPECT_EQ(a.undo().undoCount(), undoable ? 1u : 0u);
        EXPECT_EQ(a.undo().undoActionName(), c.undoName);

        a.clearLogs();
        c.set(a.doc);  // the same value again: no undo action
        a.undo().closeEventGroup();
        EXPECT_EQ(a.canvas.log, c.canvasOnSame);
        EXPECT_EQ(a.wc.log, c.wcOnSame);
        // Still 1, not 2: setting the value the document already has must not leave an undo step
        // that does nothing.
        EXPECT_EQ(a.undo().undoCount(), undoable ? 1u : 0u);

        // Rows such as scale and rotation have no action to take back, so the undo and redo checks
        // do not apply to them.
        if (!undoable) continue;
        a.undo().undo();  // through the same setter: the old value, and a redo of the same name
        // Compares the text of all the settings, not just the one changed, so an undo that
        // disturbed a neighbouring setting would show as well.
        EXPECT_EQ(settingsText(a.doc.settings()), before);
        EXPECT_EQ(a.undo().redoActionName(), c.undoName);
        a.undo().redo();
        EXPECT_EQ(a.undo().undoActionName(), c.undoName);
    }
}

// The setters push to a canvas and a window controller if there are any. With neither attached
// they must still store the value and register their undo.
TEST(DocumentSetters, WithoutCanvasOrWindowControllerTheValueIsStillStored) {
    Document doc;
    doc.setLineWidth(3);
    doc.setPatternAngle(60);
    doc.setShapeMode(ShapeMode::balls);
    doc.setScale(30);
    doc.undoManager()->closeEventGroup();
    EXPECT_EQ(doc.lineWidth(), 3);
    // The label shows 180 minus twice the stored angle, and 180 - 2 * 60 is 60 again.
    EXPECT_EQ(doc.patternAngleDegrees(), "60°");
    EXPECT_EQ(doc.shapeMode(), ShapeMode::balls);
    EXPECT_EQ(doc.scale(), 30);
    // Three of the four setters register an action, scale does not, and the three share the group
    // closed above.
    EXPECT_EQ(doc.undoManager()->undoCount(), 1u);  // one event: one group
}

// NaN compares unequal even to itself, so a setter that looks for a difference sees a change each
// time, and setting the same NaN twice counts as two changes.
TEST(DocumentSetters, NotANumberAlwaysDiffers) {
    Attached a;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    a.doc.setLineWidth(nan);
    a.undo().closeEventGroup();
    a.doc.setLineWidth(nan);
    a.undo().closeEventGroup();
    a.doc.setPatternAngle2(nan);
    a.undo().closeEventGroup();
    a.doc.setPatternAngle2(nan);
    a.undo().closeEventGroup();
    // Four calls, each closed into its own group. With ordinary numbers the second and fourth
    // would have registered nothing.
    EXPECT_EQ(a.undo().undoCount(), 4u);
    // One push for each patternAngle2 call. The line width calls push setLineWidth and do not
    // count here.
    EXPECT_EQ(std::count(a.canvas.log.begin(), a.canvas.log.end(), "updateAnglePatterns"), 2);
}

// Undo runs through the setter again, so it pushes the old colour to the canvas and registers the
// way back under the same name.
TEST(DocumentSetters, StrokeColorUndoAndRedoKeepTheirName) {
    Attached a;
    const Color old = a.doc.strokeColor();
    a.doc.setStrokeColor(kRed);
    a.undo().closeEventGroup();
    // Drops the push of the change itself, so that the log below holds the undo's single push.
    a.clearLogs();
    a.undo().undo();
    EXPECT_EQ(a.doc.strokeColor(), old);
    EXPECT_EQ(a.canvas.log, Log{"updateStrokeColor " + colorText(old)});
    EXPECT_EQ(a.undo().redoActionName(), "Change Stroke Color");
    a.undo().redo();
    EXPECT_EQ(a.doc.strokeColor(), kRed);
}

// --- Tile colours ------------------------------------------------------------------

struct WithTiles : Attached {
    // The same Shape objects that the canvas holds, so marking or colouring a tile through this
    // list is seen by the document.
    std::vector<std::shared_ptr<Shape>> tiles;
    WithTiles() {
        // Four squares in a row, at 0 to 3. The base Attached is complete by now, so the canvas is
        // ready to take them.
        for (int i = 0; i < 4; ++i) tiles.push_back(canvas.addTile(testing_support::squareAt(i, 0)));
    }
};

// A new fill colour goes to the marked tiles, to the canvas and to lastFillColor. Only tiles whose
// colour really changes register an undo action.
TEST(DocumentTileColors, OneUndoActionPerChangedMarkedTile) {
    WithTiles w;
    const Color green{0, 1, 0, 1};
    const Color original = w.tiles[3]->fillColor();
    // Tile 3 stays unmarked and has to keep its original colour throughout.
    for (int i : {0, 1, 2}) w.tiles[size_t(i)]->marked = true;
    w.tiles[1]->setFillColor(green);  // already has the new colour
    w.doc.setFillColor(green);
    w.undo().closeEventGroup();
    for (const auto& t : w.tiles) EXPECT_EQ(t->fillColor(), t == w.tiles[3] ? original : green);
    EXPECT_EQ(w.canvas.fill, green);
    EXPECT_EQ(w.doc.lastFillColor, green);
    EXPECT_EQ(w.undo().undoCount(), 1u);  // two actions, one group
    EXPECT_EQ(w.undo().undoActionName(), "Change Tile Fillcolor");

    w.undo().undo();
    EXPECT_EQ(w.tiles[0]->fillColor(), original);
    // Tile 1 was green before the call and registered no action, so undo has nothing to put back
    // there and it stays green.
    EXPECT_EQ(w.tiles[1]->fillColor(), green);
    EXPECT_EQ(w.tiles[2]->fillColor(), original);
    EXPECT_EQ(w.undo().redoActionName(), "Change Tile Fillcolor");
    w.undo().redo();
    EXPECT_EQ(w.tiles[2]->fillColor(), green);
}

// The canvas is told the new colour before the value is stored and the old colour afterwards, in
// that order, so it can react on both sides of the change.
TEST(DocumentTileColors, ShapeColorIsStoredBetweenTheAnnouncements) {
    WithTiles w;
    int announced = 0;
    auto o = w.doc.observe("shapeColor", [&] { ++announced; });
    // Copied before the call, because the last log entry must carry the colour from before the
    // change.
    const Color old = w.canvas.shape;
    w.doc.setShapeColor(kRed);
    EXPECT_EQ(w.canvas.log, (Log{"shapeColorWillChange FF0000FF", "setShapeColorValue FF0000FF",
                                 "shapeColorDidChange " + colorText(old)}));
    EXPECT_EQ(announced, 1);
    // No tile is marked, so the colour changes only for tiles still to come, and that registers no
    // undo.
    EXPECT_FALSE(w.undo().canUndo());
}

// The getters ask the first marked tile, then the canvas, then the last value set, and take the
// first that exists.
TEST(DocumentTileColors, GettersReadMarkedTileThenCanvasThenLastSet) {
    Document alone;
    alone.lastFillColor = kRed;
    EXPECT_EQ(alone.fillColor(), kRed);  // before the window exists

    WithTiles w;
    w.canvas.fill = Color{0, 0, 1, 1};
    EXPECT_EQ(w.doc.fillColor(), w.canvas.fill);  // no marked tile
    w.tiles[2]->marked = true;
    // Only tile 2 gets this colour although tile 3 is marked too, so a search from the other end
    // would give a different answer below.
    w.tiles[2]->setFillColor2(kRed);
    w.tiles[3]->marked = true;
    EXPECT_EQ(w.doc.fillColor2(), kRed);  // the first marked tile
    EXPECT_EQ(w.doc.shapeColor(), w.tiles[2]->shapeColor());
}

// An index outside the tiles changes no colour and registers no undo; it prints one line with the
// index and the number of tiles.
TEST(DocumentTileColors, RestoreShapeColorsOutsideTheTilesOnlyWritesItsLine) {
    WithTiles w;
    // Goes into the canvas only, so w.tiles still has four entries. That is why the last loop
    // walks canvas.shapes.
    w.canvas.addTile(testing_support::squareAt(5, 0));  // five tiles
    ShapeInfo info = ShapeInfo::of(*w.tiles[0]);
    // The first index past the end: five tiles have the indices 0 to 4.
    info.index = 5;
    info.fillColor = kRed;
    ::testing::internal::CaptureStdout();
    w.doc.restoreShapeColors(info);
    info.index = -1;  // no tile either
    w.doc.restoreShapeColors(info);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "restoreShapeColors: Wrong index 5 >= 5\nrestoreShapeColors: Wrong index -1 >= 5\n");
    EXPECT_FALSE(w.undo().canUndo());
    for (const auto& t : w.canvas.shapes) EXPECT_NE(t->fillColor(), kRed);
}

// The colours go back to the tile named by the index inside the ShapeInfo, whether or not that
// tile is marked, and the call can itself be undone.
TEST(DocumentTileColors, RestoreShapeColorsRegistersItsOwnUndo) {
    WithTiles w;
    // Keeps index 1 and all the colours of the tile, so that after the next change the shape
    // colour is the one difference from what the tile has.
    ShapeInfo info = ShapeInfo::of(*w.tiles[1]);
    const Color before = w.tiles[1]->shapeColor();
    info.shapeColor = kRed;
    w.doc.restoreShapeColors(info);
    w.undo().closeEventGroup();
    EXPECT_EQ(w.tiles[1]->shapeColor(), kRed);
    EXPECT_FALSE(w.tiles[1]->marked);
    EXPECT_EQ(w.undo().undoActionName(), "Change Tile Colors");
    w.undo().undo();
    EXPECT_EQ(w.tiles[1]->shapeColor(), before);
}

// --- Derived values --------------------------------------------------------------------

TEST(DocumentDerived, PatternModeSetsTheControlTones) {
    Attached a;
    // A fresh document is in plain shape mode, so the shape control has the label tone and both
    // pattern controls the tertiary one.
    EXPECT_EQ(a.doc.shapesVisible(), LabelTone::label);
    EXPECT_EQ(a.doc.patternVisible(), LabelTone::tertiary);
    EXPECT_EQ(a.doc.pattern2Visible(), LabelTone::tertiary);
    a.doc.setPatternMode(PatternMode::pattern2);
    EXPECT_EQ(a.doc.shapesVisible(), LabelTone::tertiary);
    // The second pattern needs the first one's controls as well, so both have the label tone in
    // this mode.
    EXPECT_EQ(a.doc.patternVisible(), LabelTone::label);
    EXPECT_EQ(a.doc.pattern2Visible(), LabelTone::label);
    Document alone;  // no window controller: the tones still follow
    alone.setPatternMode(PatternMode::shapeAndAngle);
    EXPECT_EQ(alone.patternVisible(), LabelTone::label);
    EXPECT_EQ(alone.pattern2Visible(), LabelTone::tertiary);
}

TEST(DocumentDerived, PatternAngleDegreesAndToolLabels) {
    EXPECT_EQ(Document().patternAngleDegrees(), "0°");
    // The text is 180 minus twice the angle, with at most two decimals and no trailing zeros: 72
    // gives 36, 33.333 gives 113.334 and so 113.33, 100 gives -20, and 89.999 gives 0.002, which
    // becomes 0.
    const struct {
        double angle;
        const char* text;
    } degrees[] = {{90, "0°"}, {72, "36°"}, {67.5, "45°"}, {60, "60°"}, {33.333, "113.33°"}, {100, "-20°"},
                   {89.999, "0°"}};
    for (const auto& d : degrees) EXPECT_EQ(patternAngleDegreesText(d.angle), d.text) << d.angle;
    // An angle a file may hold far beyond any tile's: the number written out
    // in full (71 digits), not stray bytes.
    const std::string far = patternAngleDegreesText(90 - 5e69);
    // The sign takes more than one byte in UTF-8, so its length is measured here instead of being
    // counted as one.
    const std::string degreeSign = "°";
    // 180 - 2 * (90 - 5e69) is about 1e70, a one followed by seventy zeros, which makes 71 digits.
    ASSERT_EQ(far.size(), 71 + degreeSign.size()) << far;
    EXPECT_EQ(far.substr(71), degreeSign);
    // The first byte that is no digit stands at 71, so there is no minus, decimal point or
    // exponent before the degree sign.
    EXPECT_EQ(far.find_first_not_of("0123456789"), 71u) << far;
    Attached a;
    a.doc.setPatternAngle(60);
    EXPECT_EQ(a.doc.patternAngleDegrees(), "60°");

    // The tool labels cut towards zero and do not round: 37.8 gives 37, and -12.5 gives -12.
    EXPECT_EQ(scaleToolLabel(37.8), "Scale: 37");
    EXPECT_EQ(scaleToolLabel(20), "Scale: 20");
    EXPECT_EQ(rotateToolLabel(-12.5), "Rotate: -12°");
    EXPECT_EQ(rotateToolLabel(std::numeric_limits<double>::quiet_NaN()), "Rotate: 0°");
    // A value beyond the integer range ends at the largest signed 64-bit number.
    EXPECT_EQ(scaleToolLabel(1e300), "Scale: 9223372036854775807");
}

TEST(DocumentDerived, ScaleOnACanvasAlreadyThereStillSetsTheLabel) {
    Attached a;
    // 20 is the scale a fresh document already has, so nothing changes and no updateTransform
    // follows, yet the value and the label are still pushed.
    a.doc.setScale(20);
    EXPECT_EQ(a.canvas.log, Log{"setScaleValue 20"});
    EXPECT_EQ(a.wc.log, Log{"scaleLabel Scale: 20"});
}

// An opaque background switches the alpha channel of the export off, and a partly transparent one
// switches it on again.
TEST(DocumentDerived, BackgroundAlphaDecidesExportAlpha) {
    Attached a;
    a.doc.setBackgroundColor({0, 0, 0, 1});
    EXPECT_FALSE(a.doc.exportAlpha());
    a.doc.setBackgroundColor({0, 0, 0, 0.5f});
    EXPECT_TRUE(a.doc.exportAlpha());
}

TEST(DocumentDerived, LineKindAndTotalWidthFollowTheMode) {
    const struct {
        PatternMode mode;
        LinesMode kind;
        double total;
    } rows[] = {
        {PatternMode::shapeAndPattern, LinesMode::pattern, 2},  {PatternMode::starPattern, LinesMode::starPattern, 2},
        {PatternMode::pattern2, LinesMode::pattern, 3},         {PatternMode::shapeAndStarPattern2, LinesMode::starPattern, 3},
        {PatternMode::shapeNoAngle, LinesMode::angle, 2},       {PatternMode::angle2, LinesMode::angle, 3},
        {PatternMode::shapeAndAngle2, LinesMode::angle, 3},
    };
    for (const auto& r : rows) {
        Document d;
        // The line width stays at its default of 2. Modes with a second line add this width on
        // both sides, 2 + 2 * 0.5 = 3, and the other modes keep 2.
        d.setLineWidth2(0.5);
        d.setPatternMode(r.mode);
        EXPECT_EQ(d.patternLineKind(), r.kind) << pattern_mode::rawValue(r.mode);
        EXPECT_EQ(d.totalLineWidth(), r.total) << pattern_mode::rawValue(r.mode);
    }
}

TEST(DocumentDerived, CountsComeFromTheCanvas) {
    WithTiles w;
    // Four different numbers where they matter most, with four tiles besides, so most mix-ups
    // between the counts would show.
    w.canvas.selected = 2, w.canvas.edges = 13, w.canvas.vertices = 10, w.canvas.border = 10;
    EXPECT_EQ(w.doc.shapeCount(), 4);
    EXPECT_EQ(w.doc.selectedShapeCount(), 2);
    EXPECT_FALSE(w.doc.hideSelectedShapeCount());
    EXPECT_EQ(w.doc.edgeCount(), 13);
    EXPECT_EQ(w.doc.vertexCount(), 10);
    EXPECT_EQ(w.doc.perimeter(), 10);
    Document alone;
    // Without a canvas the count is 0 instead of a failure, and with nothing selected the selected
    // count is hidden.
    EXPECT_EQ(alone.shapeCount(), 0);
    EXPECT_TRUE(alone.hideSelectedShapeCount());
}

TEST(DocumentDerived, PopoverPointerMovesReachTheCanvas) {
    Attached a;
    a.doc.mouseMoved(std::nullopt, true);  // no window: nothing
    a.doc.mouseMoved(Point{3, 4}, true);
    a.canvas.boundsShown = true;
    a.doc.mouseMoved(Point{5, 6}, false);
    a.doc.mouseMoved(Point{7, 8}, true);
    // The last figure is 1 only if the flag passed in and boundsShown are both true: the first
    // move lacks boundsShown, the second lacks the flag, the third has both.
    EXPECT_EQ(a.canvas.log, (Log{"mouseMoved 3,4 0", "mouseMoved 5,6 0", "mouseMoved 7,8 1"}));
}

// --- Export size -------------------------------------------------------------------------

struct ExportPage : Attached {
    ExportPage() {
        // Set before the two sizes, because their setters work out the scale from this page: 800 /
        // 200 and 400 / 100 both give 4.
        canvas.snappedPage = {{0, 0}, {200, 100}};
        doc.setExportWidth(800);
        doc.setExportHeight(400);
    }
};

// The export keeps the page's proportions: the scale is the smaller of width over page width and
// height over page height, and the sizes then follow from the scale.
TEST(DocumentExportSize, TheTighterSideSetsTheScale) {
    {
        ExportPage p;
        EXPECT_EQ(p.doc.exportScale(), 4);
        p.doc.setExportWidth(400);
        // The width allows 400 / 200 = 2 and the height still 4. The smaller one wins and brings
        // the height down to 100 * 2 = 200.
        EXPECT_EQ(p.doc.exportScale(), 2);
        EXPECT_EQ(p.doc.exportWidth(), 400);
        EXPECT_EQ(p.doc.exportHeight(), 200);
    }
    {
        ExportPage p;
        p.doc.setExportWidth(1000);
        // The width would allow 5, but the height of 400 holds the scale at 4.
        EXPECT_EQ(p.doc.exportScale(), 4);
        EXPECT_EQ(p.doc.exportHeight(), 400);
    }
    {
        ExportPage p;
        p.doc.setExportHeight(100);
        // Here the height is the tighter side: 100 / 100 = 1, so the width drops from 800 to 200.
        EXPECT_EQ(p.doc.exportScale(), 1);
        EXPECT_EQ(p.doc.exportWidth(), 200);
    }
    {
        ExportPage p;
        p.doc.setExportScale(2.5);
        EXPECT_EQ(p.doc.exportWidth(), 500);
        EXPECT_EQ(p.doc.exportHeight(), 250);
    }
    // The temporary has already run both size setters in its constructor.
    EXPECT_FALSE(ExportPage().undo().canUndo());  // no undo for the export size
}

TEST(DocumentExportSize, ValuesThatAreNotNumbersEndAtZero) {
    ExportPage p;
    p.doc.setExportScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(p.doc.exportWidth(), 0);
    EXPECT_EQ(p.doc.exportHeight(), 0);
    ExportPage empty;
    empty.canvas.snappedPage = {{0, 0}, {0, 0}};
    empty.doc.setExportWidth(10);  // a page without size: no division reaches the scale
    // The scale of 4 from the fixture is still there: 10 / 0 would have made it infinite.
    EXPECT_EQ(empty.doc.exportScale(), 4);
}

// --- Change count ---------------------------------------------------------------------------

TEST(DocumentChanges, UndoGroupsAndChangesWithoutUndoMarkTheDocument) {
    Attached a;
    EXPECT_FALSE(a.doc.isEdited());
    // Follow the distance from the saved state: this change makes it 1, undo 0, redo 1. markSaved
    // sets it back to 0, the next undo gives -1, and any distance other than 0 counts as edited.
    a.doc.setLineWidth(5);
    a.undo().closeEventGroup();
    EXPECT_TRUE(a.doc.isEdited());
    a.undo().undo();
    EXPECT_FALSE(a.doc.isEdited());  // back where it was saved
    a.undo().redo();
    a.doc.markSaved();
    a.undo().undo();
    EXPECT_TRUE(a.doc.isEdited());  // before the saved state is a change too
    a.undo().redo();
    EXPECT_FALSE(a.doc.isEdited());

    // These setters register no undo, so they have to mark the document as edited themselves.
    const std::function<void(Document&)> withoutUndo[] = {
        [](Document& d) { d.setScale(31); },
        [](Document& d) { d.setRotation(45); },
        [](Document& d) { d.setPageBounds({{0, 0}, {100, 100}}); },
    };
    for (const auto& change : withoutUndo) {
        Attached b;
        int announced = 0;
        auto o = b.doc.observe("edited", [&] { ++announced; });
        change(b.doc);
        EXPECT_TRUE(b.doc.isEdited());
        EXPECT_FALSE(b.undo().canUndo());
        EXPECT_GE(announced, 1);
        b.doc.markSaved();
        EXPECT_FALSE(b.doc.isEdited());
    }
}

TEST(DocumentChanges, ColoursForNewTilesAreChangesOfTheFile) {
    using Setter = void (Document::*)(const Color&);
    // Each key is spelled as it stands in the file, colon and space included, because it is also
    // used to look for the line in the written text.
    const struct {
        const char* key;
        Setter set;
    } rows[] = {
        {"fillColor: ", &Document::setFillColor},
        {"fillColor2: ", &Document::setFillColor2},
        {"shapeColor: ", &Document::setShapeColor},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        WithTiles w;  // no tile marked: the colour is the one new tiles get
        const std::string before = w.doc.makeData();
        (w.doc.*r.set)(kRed);
        w.undo().closeEventGroup();
        EXPECT_NE(w.doc.makeData(), before);
        // The line end is part of the search, so the colour must be the whole value of the line.
        EXPECT_NE(w.doc.makeData().find(std::string(r.key) + "FF0000FF\n"), std::string::npos);
        EXPECT_TRUE(w.doc.isEdited()) << "the file changed, the document does not say so";
        // Clears the edited state, so that if it is set below, the second call must have done it.
        w.doc.markSaved();
        (w.doc.*r.set)(kRed);  // the same colour again changes nothing
        w.undo().closeEventGroup();
        EXPECT_FALSE(w.doc.isEdited());
    }
    Document reading;  // a file's colours are no edit of the user's
    // A header, a root tile given by its kind alone, and one setting.
    ASSERT_EQ(reading.read("Tavrik 0.4\n5\nfillColor: FF0000FF\n"), ReadRefusal::none);
    EXPECT_FALSE(reading.isEdited());
}

TEST(DocumentChanges, DroppingTheUndoStackKeepsTheDocumentEdited) {
    Attached a;
    a.doc.setLineWidth(5);
    a.undo().closeEventGroup();
    // The way back to the saved state is gone with the actions, so the change to 5 can no longer
    // be undone and the document has to stay edited.
    a.undo().removeAllActions();
    EXPECT_TRUE(a.doc.isEdited());
    a.doc.markSaved();
    // The same call on a document just saved must not turn it into an edited one.
    a.undo().removeAllActions();
    EXPECT_FALSE(a.doc.isEdited());
}

// --- Reading and writing ----------------------------------------------------------------------

const char* const kSmallFile =
    "Tavrik 0.4\n"
    "12,FF0000FF,FFFFFFE5,00AAAA00\n"
    "0,1,11,0,00FF00FF,FFFFFFE5,00AAAA00\n"
    "0,2,12,0,0000FFFF,FFFFFFE5,00AAAA00,0,1,0,0\n"
    "patternMode: 9\n"
    "patternAngle: 72.0\n"
    "patternAngle2: 12.5\n"
    "shapeMode: 3\n"
    "strokeColor: 3802DAFF\n"
    "strokeColor2: FFFFFFFF\n"
    "lineWidth: 3.0\n"
    "lineWidth2: 0.75\n"
    "fillColor: 00AAAAFF\n"
    "fillColor2: 00AAAA00\n"
    "shadowColor: 310217FF\n"
    "shadowColor2: 112233FF\n"
    "shapeColor: FFFFFFE5\n"
    "borderColor: 000000FF\n"
    "borderWidth: 2.0\n"
    "backgroundColor: 1A4DCC80\n"
    "scale: 31.5\n"
    "rotation: -12.5\n"
    "bounds: 1.0,2.0,300.0,200.0\n";

// kSmallFile has its settings in the writer's order and includes the two optional lines, a
// patternAngle2 other than 0 and bounds that are not empty. That makes an exact match possible.
TEST(DocumentFile, ReadThenWrittenWithoutACanvasGivesTheSameText) {
    Document doc;
    ASSERT_EQ(doc.read(kSmallFile), ReadRefusal::none);
    // A root of kind 12 and two tiles hanging from its edges 1 and 2.
    EXPECT_EQ(doc.model.size(), 3u);
    EXPECT_EQ(doc.patternMode(), PatternMode::pattern2);
    EXPECT_EQ(doc.patternAngleDegrees(), "36°");
    EXPECT_EQ(doc.pageBounds().size.width, 300);
    EXPECT_FALSE(doc.undoManager()->canUndo());  // read with registration off
    EXPECT_FALSE(doc.isEdited());
    EXPECT_EQ(doc.makeData(), kSmallFile);
}

// With a canvas attached the settings are pushed as they are read, and the canvas is synchronised
// once at the end.
TEST(DocumentFile, ReadIntoAnOpenWindowSynchronisesTheCanvas) {
    Attached a;
    ASSERT_EQ(a.doc.read(kSmallFile), ReadRefusal::none);
    EXPECT_EQ(a.canvas.syncs, 1);
    // Must come last, so that the canvas takes over the tiles when the settings have already
    // arrived.
    EXPECT_EQ(a.canvas.log.back(), "syncFromDocument");
    EXPECT_EQ(a.canvas.shapes.size(), 3u);
    EXPECT_NE(std::find(a.wc.log.begin(), a.wc.log.end(), "setPatternMode 9"), a.wc.log.end());
    EXPECT_NE(std::find(a.wc.log.begin(), a.wc.log.end(), "rotateLabel Rotate: -12°"), a.wc.log.end());
    EXPECT_FALSE(a.undo().canUndo());
    EXPECT_FALSE(a.doc.isEdited());
    EXPECT_EQ(a.doc.makeData(), kSmallFile);  // now from the canvas's tiles
}

TEST(DocumentFile, RefusedDataChangesNothing) {
    // The header must start a line but need not be the first, and its version is not compared. The
    // encoding is checked over all the data: ED A0 80 would be the surrogate U+D800, and F4 90 80
    // 80 would be U+110000, one past the last code point.
    const struct {
        const char* what;
        std::string data;
        ReadRefusal refusal;
    } rows[] = {
        {"text", kSmallFile, ReadRefusal::none},
        {"byte-order mark", std::string("\xEF\xBB\xBF") + kSmallFile, ReadRefusal::none},
        {"lines before the header, CR LF", "notes\r\nTavrik 9.9\r\n", ReadRefusal::none},
        {"empty", "", ReadRefusal::notTavrik},
        {"foreign text", "hello\nworld\n", ReadRefusal::notTavrik},
        {"header not at a line start", " Tavrik 0.4\n", ReadRefusal::notTavrik},
        {"Latin-1", "Tavrik 0.4\ncaf\xE9\n", ReadRefusal::notUtf8},
        {"cut sequence", "Tavrik 0.4\n\xC3", ReadRefusal::notUtf8},
        {"overlong slash", "Tavrik \xC0\xAF\n", ReadRefusal::notUtf8},
        {"surrogate", "Tavrik \xED\xA0\x80\n", ReadRefusal::notUtf8},
        {"beyond U+10FFFF", "Tavrik \xF4\x90\x80\x80\n", ReadRefusal::notUtf8},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(checkDocumentData(r.data), r.refusal);
        if (r.refusal == ReadRefusal::none) continue;
        EXPECT_FALSE(refusalReason(r.refusal).empty());
        Attached a;
        // Gives the document something to lose: a width other than the default and an undo step.
        a.doc.setLineWidth(7);
        a.undo().closeEventGroup();
        a.clearLogs();
        const std::string before = a.doc.makeData();
        EXPECT_EQ(a.doc.read(r.data), r.refusal);
        EXPECT_EQ(a.doc.makeData(), before);
        // The refusal has to come before the first push, not after half the text has been taken
        // over.
        EXPECT_TRUE(a.canvas.log.empty());
        EXPECT_TRUE(a.doc.undoManager()->canUndo());
    }
}

TEST(DocumentFile, EmptyDocumentIsHeaderThenSettings) {
    Document doc;
    const std::string text = doc.makeData();
    // rfind with position 0 can match only at the very start, so this tests for a prefix: with no
    // tiles the settings follow the header directly.
    EXPECT_EQ(text.rfind("Tavrik 0.4\npatternMode: 5\npatternAngle: 90.0\n", 0), 0u) << text;
    Document again;
    ASSERT_EQ(again.read(text), ReadRefusal::none);
    EXPECT_EQ(again.makeData(), text);
}

}  // namespace
}  // namespace tavrik
