/*
 * Runs the document's menu actions and its window-state encoding against a real document with a
 * recording canvas and window controller. An action is run inside one undo group, then checked
 * three ways: the document's new mode, the undo history and the log of pushes to the window. Setup
 * that changes a mode is followed by clearing history and log, so that only the action under test
 * shows. The window-state tests pass values through a memory store and watch the callbacks that
 * restoring makes.
 */
#include "document/document_actions.h"

#include <gtest/gtest.h>

#include "support/document_fakes.h"

namespace tavrik {
namespace {

using testing_support::RecordingCanvas;
using testing_support::RecordingWindowController;
namespace actions = document_actions;

// The canvas is built with the document's address, so doc has to be declared before it. Both
// recorders are attached in the constructor, and each test makes its own instance so no history
// leaks between cases.
struct Attached {
    Document doc;
    RecordingCanvas canvas{&doc};
    RecordingWindowController wc;
    Attached() {
        doc.setViewController(&canvas);
        doc.setWindowController(&wc);
    }
    UndoManager& undo() { return *doc.undoManager(); }
    // Runs the action in one undo group, as one user event does.
    void act(const std::function<void(Document&)>& action) {
        // Whatever the action registers between begin and end is taken back by a single undo.
        // Without the group, the tests that count undos would not mean one per user action.
        undo().beginUndoGrouping();
        action(doc);
        undo().endUndoGrouping();
    }
};

// A plain cast without a range check; callers pass case indices from 0 to 14.
PatternMode mode(int index) { return PatternMode(index); }

TEST(DocumentActions, LinesModeMovesEachModeToTheRequestedFamily) {
    // current mode (case index) → tag 1, tag 2, tag 3; -1 for "already there".
    struct Row {
        int current;
        int toPattern, toStar, toAngle;
    };
    // The modes form groups of three, one per line family, and a tag moves within the group. From
    // mode 8, tag 1 stays, tag 2 gives 9 and tag 3 gives 13; from 13, tags 1 and 2 lead back to 8
    // and 9. The third members are not in the order of the pairs: 4 and 5 go with 10, 0 and 1 with
    // 11.
    const Row rows[] = {
        {0, -1, 1, 11}, {1, 0, -1, 11}, {2, -1, 3, 12}, {3, 2, -1, 12},  {4, -1, 5, 10},
        {5, 4, -1, 10}, {6, -1, 7, 14}, {7, 6, -1, 14}, {8, -1, 9, 13},  {9, 8, -1, 13},
        {10, 4, 5, -1}, {11, 0, 1, -1}, {12, 2, 3, -1}, {13, 8, 9, -1},  {14, 6, 7, -1},
    };
    for (const Row& r : rows) {
        const int targets[] = {r.toPattern, r.toStar, r.toAngle};
        for (int tag = 1; tag <= 3; ++tag) {
            SCOPED_TRACE("mode " + std::to_string(r.current) + " tag " + std::to_string(tag));
            Attached a;
            a.doc.setPatternMode(mode(r.current));
            // Setting the start mode may itself register an undo or push to the window, so both
            // traces are wiped before the action runs.
            a.undo().removeAllActions();
            a.wc.log.clear();
            a.act([tag](Document& d) { actions::selectLinesMode(d, tag); });
            // Tags count from 1 and the array from 0, as do the LinesMode values compared below.
            const int target = targets[tag - 1];
            if (target < 0) {
                EXPECT_EQ(a.doc.patternMode(), mode(r.current));
                EXPECT_FALSE(a.undo().canUndo()) << "nothing registered";
                EXPECT_TRUE(a.wc.log.empty()) << "nothing pushed";
                // The dashes are the modes whose family is the requested one.
                EXPECT_EQ(pattern_mode::lineFamily(mode(r.current)), LinesMode(tag - 1));
            } else {
                EXPECT_EQ(a.doc.patternMode(), mode(target));
                EXPECT_EQ(pattern_mode::lineFamily(mode(target)), LinesMode(tag - 1));
                EXPECT_EQ(a.undo().undoActionName(), "Change Pattern");
                a.undo().undo();
                EXPECT_EQ(a.doc.patternMode(), mode(r.current)) << "one undo goes back";
                EXPECT_FALSE(a.undo().canUndo());
            }
        }
    }
}

TEST(DocumentActions, TagsThatNameNothingDoNothing) {
    // 0 and 4 lie just outside the valid tags 1 to 3; the other two are far off on either side.
    for (const int64_t tag : {0, 4, -1, 99}) {
        Attached a;
        a.doc.setPatternMode(PatternMode::starPattern2);
        a.undo().removeAllActions();
        a.wc.log.clear();
        a.act([tag](Document& d) { actions::selectLinesMode(d, tag); });
        EXPECT_FALSE(a.undo().canUndo()) << tag;
        EXPECT_TRUE(a.wc.log.empty()) << tag;
    }
    for (const int64_t tag : {0, 16, -3}) {
        Attached a;
        a.act([tag](Document& d) { actions::selectPatternMode(d, tag); });
        // There are 15 pattern modes but five shape modes, so 16 is one past the end for patterns
        // and is swapped for 6, one past the end for shapes. 0 and -3 are invalid for both and
        // pass unchanged.
        a.act([tag](Document& d) { actions::selectShapeMode(d, tag == 16 ? 6 : tag); });
        EXPECT_EQ(a.doc.patternMode(), PatternMode::shape);
        EXPECT_EQ(a.doc.shapeMode(), ShapeMode::polygon);
        EXPECT_FALSE(a.undo().canUndo()) << tag;
        EXPECT_TRUE(a.wc.log.empty()) << tag;
    }
}

TEST(DocumentActions, StepsThroughPatternModesWithUndo) {
    Attached a;
    a.doc.setPatternMode(PatternMode::shapeAndAngle2);
    a.undo().removeAllActions();
    // Three different routes follow: the next pattern, the next lines and a direct choice by tag.
    // Each runs in its own group, so three undos lead back to the start.
    a.act(actions::selectPattern);
    EXPECT_EQ(a.doc.patternMode(), PatternMode::shapeNoAngle);
    a.act(actions::selectLines);
    EXPECT_EQ(a.doc.patternMode(), pattern_mode::nextLines(PatternMode::shapeNoAngle));
    a.act([](Document& d) { actions::selectPatternMode(d, 9); });
    EXPECT_EQ(a.doc.patternMode(), PatternMode::pattern2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.undo().undoActionName(), "Change Pattern");
        a.undo().undo();
    }
    EXPECT_EQ(a.doc.patternMode(), PatternMode::shapeAndAngle2);
}

TEST(DocumentActions, FiveCirclesReturnToTheStartWithFiveUndos) {
    Attached a;
    const ShapeMode expected[] = {ShapeMode::balls, ShapeMode::ballsPolygon, ShapeMode::ballsLinePolygon,
                                  ShapeMode::smallerBallsLinePolygon, ShapeMode::polygon};
    for (const ShapeMode m : expected) {
        a.act(actions::selectCircles);
        EXPECT_EQ(a.doc.shapeMode(), m);
    }
    int undos = 0;
    // Undoing until nothing is left, and counting, catches both a step that registered nothing and
    // one that registered twice.
    while (a.undo().canUndo()) {
        EXPECT_EQ(a.undo().undoActionName(), "Change Shape");
        a.undo().undo();
        ++undos;
    }
    EXPECT_EQ(undos, 5);
    EXPECT_EQ(a.doc.shapeMode(), ShapeMode::polygon);
}

TEST(DocumentActions, ShapeModeWithTheCurrentTagRefreshesWithoutUndo) {
    Attached a;
    a.wc.log.clear();
    // Tag 1 is polygon, the mode a new document already has. The window still gets the mode and a
    // popover refresh, but no undo is registered.
    a.act([](Document& d) { actions::selectShapeMode(d, 1); });
    EXPECT_FALSE(a.undo().canUndo());
    EXPECT_EQ(a.wc.log, (std::vector<std::string>{"setShapeMode 1", "updateShapePopover"}));
    a.act([](Document& d) { actions::selectShapeMode(d, 3); });
    EXPECT_EQ(a.doc.shapeMode(), ShapeMode::ballsPolygon);
    EXPECT_EQ(a.undo().undoActionName(), "Change Shape");
}

TEST(DocumentActions, MenuValidation) {
    // The first flag decides the two export items and the second the colours from an image. An
    // item that depends on neither, such as selectCircles:, is enabled with both false.
    EXPECT_FALSE(actions::validateMenuItem("export:", false, true));
    EXPECT_TRUE(actions::validateMenuItem("export:", true, false));
    EXPECT_FALSE(actions::validateMenuItem("setColorsWithImage:", true, false));
    EXPECT_TRUE(actions::validateMenuItem("setColorsWithImage:", false, true));
    EXPECT_FALSE(actions::validateMenuItem("exportPNG:", false, true)) << "needs a saved document too";
    EXPECT_TRUE(actions::validateMenuItem("exportPNG:", true, false));
    EXPECT_TRUE(actions::validateMenuItem("selectCircles:", false, false));
}

TEST(WindowState, RestoresTheKindsThatExistWithoutUndo) {
    Attached a;
    MemoryStore state;
    // 1 and 5 are raw values of existing kinds; 999 is none and is dropped without spoiling the
    // rest of the list.
    state.setIntegerList("selectedTools", {1, 5, 999});
    state.setInteger("toolCategory", 3);
    std::vector<Shapes> selected;
    // Starts at a value the store does not hold, so the check below shows that the callback really
    // ran.
    int64_t category = -1;
    a.undo().beginUndoGrouping();
    actions::restoreWindowState(
        a.doc, state,
        [&](const std::vector<Shapes>& kinds) {
            selected = kinds;
            a.doc.setShapeMode(ShapeMode::balls);  // what the canvas does registers nothing meanwhile
        },
        [&](int64_t c) { category = c; });
    a.undo().endUndoGrouping();
    EXPECT_EQ(selected, (std::vector<Shapes>{*shapes::fromRawValue(1), *shapes::fromRawValue(5)}));
    EXPECT_EQ(category, 3);
    EXPECT_FALSE(a.undo().canUndo()) << "the restoration leaves no undo action";
    // Registration is switched off only for the duration of the restoring. Left off, later user
    // edits could not be undone.
    EXPECT_TRUE(a.undo().isUndoRegistrationEnabled());
}

TEST(WindowState, MissingWrongOrOutOfRangeValues) {
    struct Row {
        std::function<void(MemoryStore&)> fill;
        size_t kinds;
        int64_t category;
    };
    // A missing category reads as 0, and 8 is the highest one accepted. Values outside the range,
    // 9 and -1 here, become 1 rather than the nearest bound.
    const Row rows[] = {
        {[](MemoryStore&) {}, 0, 0},
        {[](MemoryStore& s) { s.setString("selectedTools", "1,5"); }, 0, 0},  // another type selects nothing
        {[](MemoryStore& s) { s.setIntegerList("selectedTools", {0, 999, -4}); }, 0, 0},
        {[](MemoryStore& s) { s.setIntegerList("selectedTools", {334}); }, 0, 0},  // the copied group is never restored
        {[](MemoryStore& s) { s.setInteger("toolCategory", 8); }, 0, 8},
        {[](MemoryStore& s) { s.setInteger("toolCategory", 9); }, 0, 1},
        {[](MemoryStore& s) { s.setInteger("toolCategory", -1); }, 0, 1},
    };
    for (const Row& r : rows) {
        MemoryStore s;
        r.fill(s);
        const actions::WindowState w = actions::decodeWindowState(s);
        EXPECT_EQ(w.selectedTools.size(), r.kinds);
        EXPECT_EQ(w.category, r.category);
        Attached a;
        bool called = false;
        // The category callback may be null. The tools callback must stay silent on an empty list,
        // as calling it would replace the current selection with nothing.
        actions::restoreWindowState(a.doc, s, [&](const std::vector<Shapes>&) { called = true; }, nullptr);
        EXPECT_FALSE(called) << "no kind left: nothing selected";
    }
}

TEST(WindowState, TheToolbarsItemComesBackFirst) {
    MemoryStore state;
    actions::encodeWindowState(state, {Shapes::square}, 2, std::string("Square"));
    EXPECT_EQ(state.string(actions::kToolbarItemKey), "Square");
    Attached a;
    std::vector<std::string> order;
    actions::restoreWindowState(
        a.doc, state, [&](const std::vector<Shapes>&) { order.push_back("tools"); },
        [&](int64_t) { order.push_back("category"); }, [&](const std::string& id) { order.push_back("toolbar " + id); });
    // The toolbar item goes before the kinds, so that selecting the kinds can still override it.
    EXPECT_EQ(order, (std::vector<std::string>{"toolbar Square", "tools", "category"}));

    // No item selected leaves no key behind, also one of an earlier run;
    // without a toolbar item to write, the key is left as it is.
    actions::encodeWindowState(state, {Shapes::square, Shapes::triangle}, 2, std::string());
    // An empty string means that nothing is selected and removes the key, whereas leaving the
    // argument out, as further down, does not touch it.
    EXPECT_FALSE(state.string(actions::kToolbarItemKey));
    state.setString(actions::kToolbarItemKey, "Triangle");
    actions::encodeWindowState(state, {Shapes::square}, 2);
    EXPECT_EQ(state.string(actions::kToolbarItemKey), "Triangle");
    // Another type restores none.
    MemoryStore wrong;
    wrong.setInteger(actions::kToolbarItemKey, 4);
    EXPECT_FALSE(actions::decodeWindowState(wrong).toolbarItem);
}

TEST(WindowState, EncodingLeavesOutTheCopiedGroup) {
    MemoryStore only;
    // The store keeps what an earlier close wrote: a list of nothing but the
    // copied group must not bring that one back.
    actions::encodeWindowState(only, {Shapes::square}, 1);
    // Filtering leaves this list empty, and the square written by the call before must go too.
    // Otherwise the next restoring would select a kind that was no longer chosen.
    actions::encodeWindowState(only, {Shapes::multi}, 4);
    EXPECT_FALSE(only.integerList("selectedTools"));
    EXPECT_EQ(only.integer("toolCategory"), 4);
    EXPECT_TRUE(actions::decodeWindowState(only).selectedTools.empty());

    MemoryStore some;
    // The copied group sits in the middle, to show that the kinds around it keep their order and
    // survive the round trip.
    actions::encodeWindowState(some, {Shapes::square, Shapes::multi, Shapes::triangle}, 0);
    EXPECT_EQ(some.integerList("selectedTools"),
              (std::vector<int64_t>{shapes::rawValue(Shapes::square), shapes::rawValue(Shapes::triangle)}));
    EXPECT_EQ(actions::decodeWindowState(some).selectedTools, (std::vector<Shapes>{Shapes::square, Shapes::triangle}));
}

}  // namespace
}  // namespace tavrik
