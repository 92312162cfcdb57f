// The window controller's tool state: every store is pushed on, also when the
// value did not change, into the canvas and to the chrome's signals.

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "chrome/toolbar.h"
#include "chrome/window_controller.h"
#include "document/document_actions.h"
#include "document_window_fixture.h"
#include "tiling/shape.h"

namespace tavrik {
namespace {

// Each test gets a fresh controller whose background work sits in a held scheduler, so operations
// run only when a test calls runAll and can be inspected before that.
class WindowControllerTest : public ::testing::Test {
protected:
    // Made in this order: the window takes the scheduler, the test keeps a look at it.
    std::unique_ptr<HeldScheduler> held_ = std::make_unique<HeldScheduler>();
    // Members are initialised in declaration order, so this pointer is read before the move below
    // empties held_. Placed after window, it would be null. The window owns the scheduler from
    // then on, so the pointer must not be used once the window is gone.
    HeldScheduler* scheduler = held_.get();
    WindowController window{std::move(held_)};
};

TEST_F(WindowControllerTest, StartsWithTheDefaultToolState) {
    EXPECT_EQ(window.selectedTools(), std::vector<Shapes>{Shapes::decagon});
    EXPECT_EQ(window.patternMode(), PatternMode::shape);
    EXPECT_EQ(window.patternAngle(), 90);
    EXPECT_EQ(window.patternAngle2(), 0);
    EXPECT_EQ(window.shapeMode(), ShapeMode::polygon);
    ASSERT_TRUE(window.anglePattern());
    EXPECT_TRUE(window.anglePattern()->pathElements.empty());
    EXPECT_EQ(window.canvas()->host()->windowController(), &window);
}

TEST_F(WindowControllerTest, EveryStorePushesAlsoWhenUnchanged) {
    struct Row {
        const char* name;
        // A pointer to member lets one loop build a QSignalSpy for signals of different
        // properties.
        void (WindowController::*signal)();
        std::function<void()> store;
    };
    // Each store writes back the value it has just read, so the state never differs between the
    // calls and only an unconditional push can emit.
    const Row rows[] = {
        {"selected tools", &WindowController::selectedToolsChanged, [&] { window.setSelectedTools(window.selectedTools()); }},
        {"pattern mode", &WindowController::patternModeChanged, [&] { window.setPatternMode(window.patternMode()); }},
        {"pattern angle", &WindowController::patternAngleChanged, [&] { window.setPatternAngle(window.patternAngle()); }},
        {"second angle", &WindowController::patternAngle2Changed, [&] { window.setPatternAngle2(window.patternAngle2()); }},
        {"shape mode", &WindowController::shapeModeChanged, [&] { window.setShapeMode(window.shapeMode()); }},
        {"angle pattern", &WindowController::anglePatternChanged, [&] { window.anglePatternDidChange(window.anglePattern()); }},
    };
    for (const Row& row : rows) {
        QSignalSpy spy(&window, row.signal);
        // Two equal stores must give two signals. A setter that returned early on an equal value
        // would give 0 here.
        row.store();
        row.store();
        EXPECT_EQ(spy.count(), 2) << row.name;
    }
}

TEST_F(WindowControllerTest, PatternModeReachesTheCanvas) {
    ViewController* canvas = window.canvas();
    // None of these is the starting mode, shape, so a canvas that missed the push would fail on
    // the first round.
    for (PatternMode mode : {PatternMode::pattern2, PatternMode::starPattern, PatternMode::shapeAndAngle2}) {
        window.setPatternMode(mode);
        EXPECT_EQ(window.patternMode(), mode);
        EXPECT_EQ(canvas->style().patternMode, mode);
    }
}

TEST_F(WindowControllerTest, TheCanvasToolSelectionLandsInTheWindow) {
    QSignalSpy spy(&window, &WindowController::selectedToolsChanged);
    // Here the change starts in the canvas and travels up to the window. Selecting two kinds is
    // one store, hence one signal.
    window.canvas()->selectTools({Shapes::square, Shapes::hexagon});
    EXPECT_EQ(spy.count(), 1);
    const auto tools = window.selectedTools();
    // Compared as sets, because the order in which the canvas reports its kinds is not part of the
    // contract.
    EXPECT_EQ(std::set<Shapes>(tools.begin(), tools.end()), (std::set<Shapes>{Shapes::square, Shapes::hexagon}));
}

TEST_F(WindowControllerTest, TheAnglePatternIsTheObjectHandedOver) {
    // The canvas hands over its own pattern, which it recomputes in place;
    // the window and the toolbar keep that very object, no copy.
    auto own = std::make_shared<Pattern>(1.0, 0.5);
    window.anglePatternDidChange(own);
    // Comparing shared pointers compares addresses, so an equal copy would fail here and in the
    // toolbar check.
    EXPECT_EQ(window.anglePattern(), own);
    EXPECT_EQ(window.toolbarDelegate()->anglePattern, own);
    // The toolbar delegate picks its pattern by mode, and in angle mode it must hand out the
    // canvas's object.
    window.setPatternMode(PatternMode::angle);
    EXPECT_EQ(window.toolbarDelegate()->patternForTool(), own);
}

TEST_F(WindowControllerTest, CanvasLabelsAndCountsBecomeSignals) {
    QSignalSpy count(&window, &WindowController::countTitleChanged);
    QSignalSpy label(&window, &WindowController::toolbarItemLabelChanged);
    window.setCountTitle("12");
    window.setToolbarItemLabel(Shapes::square, "3");
    ASSERT_EQ(count.count(), 1);
    EXPECT_EQ(count.front().front().toString(), "12");
    ASSERT_EQ(label.count(), 1);
    // The signal carries the kind as its raw integer value, followed by the label text.
    EXPECT_EQ(label.front()[0].toInt(), shapes::rawValue(Shapes::square));
    EXPECT_EQ(label.front()[1].toString(), "3");
}

TEST_F(WindowControllerTest, ClosingAsksTheHandlerAndStopsTheSearchOnce) {
    // A tile on the canvas, and the search for its neighbours queued.
    ViewController* canvas = window.canvas();
    auto tile = shapes::makeShape(Shapes::square);
    tile->transformation = AffineTransform::scaling(20, 20);
    tile->updateLayer();
    canvas->setShapes({tile});
    canvas->updateBorder();
    // Drains whatever the setup queued, so that what is held after the next call comes from the
    // neighbour search.
    scheduler->runAll();
    canvas->searchNeighbors({10, 10});
    // This copy shares ownership of the operations, so their cancelled flags can still be read
    // after the scheduler has let go of them.
    const std::vector<std::shared_ptr<Operation>> searching = scheduler->held();
    ASSERT_FALSE(searching.empty());
    auto cancelled = [&] {
        return size_t(std::count_if(searching.begin(), searching.end(), [](const auto& op) { return op->isCancelled(); }));
    };

    int asked = 0;
    // The handler captures this flag by reference, so flipping it later changes the answer without
    // installing another handler.
    bool allow = false;
    window.setCloseHandler([&] {
        ++asked;
        return allow;
    });
    // The window has to be on screen first, or the visibility check after the refused close would
    // prove nothing.
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(cancelled(), 0u) << "a refused close leaves the search running";
    allow = true;
    // Created after the refused close, so the count covers the accepted close and the two direct
    // calls that follow it. Those calls must add no second signal.
    QSignalSpy closing(&window, &WindowController::windowClosing);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(cancelled(), searching.size()) << "the closed window's search goes on";
    EXPECT_EQ(scheduler->runAll(), 0u);
    window.windowWillClose();
    window.windowWillClose();
    EXPECT_EQ(closing.count(), 1);
}

// The toolbar's selected item goes with the window's state and comes back
// with it, per document; the kinds restored after it have the last word,
// as they select their item themselves.
TEST(WindowRestoration, TheToolbarsSelectedItemComesBackWithTheWindow) {
    const auto selected = [](testing_support::DocumentWindow& w) { return w.window->toolbar()->model()->selectedItemIdentifier(); };
    // Both stores live outside the block below, so they outlast the first window, which is
    // destroyed before the restoring begins.
    MemoryStore square, none;
    {
        testing_support::DocumentWindow first;
        first.canvas().selectTools({Shapes::square});
        ASSERT_EQ(selected(first), "Square");
        first.model().encodeRestorableState(square);
        // With two kinds selected no single toolbar item stands for the selection, so the
        // identifier becomes empty.
        first.canvas().selectTools({Shapes::square, Shapes::triangle});
        ASSERT_EQ(selected(first), "");
        first.model().encodeRestorableState(none);
    }
    EXPECT_EQ(square.string(document_actions::kToolbarItemKey), "Square");
    EXPECT_FALSE(none.string(document_actions::kToolbarItemKey)) << "no item selected, none kept";

    // Each row fills a store and names the item expected after restoring it. An identifier the
    // toolbar cannot select leaves the new window's Decagon in place.
    const struct {
        const char* name;
        std::function<void(MemoryStore&)> fill;
        std::string item;
    } rows[] = {
        {"the saved window", [&](MemoryStore& s) { s = square; }, "Square"},
        {"an item alone", [](MemoryStore& s) { s.setString(document_actions::kToolbarItemKey, "Pentagon"); }, "Pentagon"},
        {"an item the toolbar has not", [](MemoryStore& s) { s.setString(document_actions::kToolbarItemKey, "Count"); }, "Decagon"},
        {"an unknown item", [](MemoryStore& s) { s.setString(document_actions::kToolbarItemKey, "Nothing"); }, "Decagon"},
        {"the kinds have the last word",
         [](MemoryStore& s) {
             // The two keys disagree on purpose: Pentagon is selected first, then the restored
             // hexagon kind replaces it.
             s.setString(document_actions::kToolbarItemKey, "Pentagon");
             s.setIntegerList("selectedTools", {shapes::rawValue(Shapes::hexagon)});
         },
         "Hexagon"},
    };
    for (const auto& row : rows) {
        testing_support::DocumentWindow next;
        ASSERT_EQ(selected(next), "Decagon") << "a new window selects its default kind";
        MemoryStore state;
        row.fill(state);
        next.model().restoreState(state);
        EXPECT_EQ(selected(next), row.item) << row.name;
        // Restoring is not a user edit, so it must leave nothing to undo.
        EXPECT_FALSE(next.undo().canUndo()) << row.name;
    }
}

}  // namespace
}  // namespace tavrik
