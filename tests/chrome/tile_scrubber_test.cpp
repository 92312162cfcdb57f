// The canvas's tile scrubber: every kind but the copied group, 50 × 30
// items, selected kinds highlighted, and taps that select or, with Shift,
// add a kind through the canvas's undoable tool operations.

#include "chrome/tile_scrubber.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "platform/undo_manager.h"

namespace tavrik::chrome {
namespace {

// Joins a scrubber item to the canvas of a real window. Taps reach the canvas through
// item.delegate, and the modifier keys are read from flags, so a test holds Shift down by writing
// to that field.
class TileScrubberTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas()->setUndoManager(&undo);
        item.delegate = canvas()->shared_from_this();
        // The lambda reads flags at the time of the call, so a test can change the keys between
        // taps without wiring the item again.
        item.modifierFlags = [this] { return flags; };
    }
    ViewController* canvas() { return window.canvas(); }
    // Gives null if the view is of another class. Callers dereference the result at once, so the
    // index must belong to an item of the scrubber.
    std::shared_ptr<ScrubberItemView> viewAt(int index) {
        return std::dynamic_pointer_cast<ScrubberItemView>(item.scrubber().itemView(index));
    }

    WindowController window{std::make_unique<HeldScheduler>()};
    UndoManager undo;
    TouchBarItem item;
    ModifierFlags flags = 0;
};

TEST(TileScrubberIdentifiers, AreTheBundleIdentifierWithTheirSuffixes) {
    EXPECT_EQ(TouchBarItem::identifier(), "org.tavrik.Tavrik.TouchBarItem");
    EXPECT_EQ(TouchBarItem::identifier(), tavrik::TouchBarItem::identifier());  // the canvas's name for it
    EXPECT_EQ(ScrubberItemView::identifier(), "org.tavrik.Tavrik.ScrubberItemView");
    EXPECT_STREQ(ScrubberItemView::kReuseIdentifier, "ScrubberItemView");
}

TEST_F(TileScrubberTest, ShowsEveryKindButTheCopiedGroup) {
    touch::Scrubber& scrubber = item.scrubber();
    // The valid indices are therefore 0 to 332, and 333 is the first one past the kinds.
    EXPECT_EQ(scrubber.itemCount(), 333);
    EXPECT_EQ(scrubber.mode, touch::Scrubber::Mode::free);
    EXPECT_EQ(scrubber.selectionOverlayStyle, touch::Scrubber::SelectionStyle::outline);
    EXPECT_EQ(viewAt(0)->tool(), Shapes::decagon);
    EXPECT_EQ(viewAt(332)->tool(), Shapes(332));
    EXPECT_THAT(item.tools, ::testing::Not(::testing::Contains(Shapes::multi)));
    for (int i : {0, 100, 332}) EXPECT_EQ(item.sizeForItem(scrubber, i), (touch::Size{50, 30}));
    EXPECT_TRUE(viewAt(5)->image());
    // An index past the kinds gets a view without a kind.
    const auto stray = std::dynamic_pointer_cast<ScrubberItemView>(item.viewForItem(scrubber, 333));
    ASSERT_TRUE(stray);
    EXPECT_FALSE(stray->tool());
}

TEST_F(TileScrubberTest, SelectedKindsAreHighlighted) {
    canvas()->selectTools({Shapes(3), Shapes(7)});
    // The reload stands between the selection and the reading of the views, so the views are read
    // with kinds 3 and 7 already selected.
    item.scrubber().reloadData();
    for (int i : {0, 3, 7, 8}) {
        const bool on = i == 3 || i == 7;
        EXPECT_EQ(viewAt(i)->on, on) << i;
        EXPECT_EQ(viewAt(i)->layerBackground,
                  on ? touch::SystemColor::alternateSelectedControl : touch::SystemColor::control);
    }
}

TEST_F(TileScrubberTest, TapsSelectOrAddWithShift) {
    const Shapes a = Shapes(10), b = Shapes(20);
    // Each row gives a selection, a tap and the expected result. A tap is undoable just where it
    // changes the set: with 10 and 20 selected, a plain tap on 10 leaves 10 alone and can be
    // undone, while a Shift tap on 20 leaves both and records nothing.
    const struct {
        const char* name;
        std::vector<Shapes> before;
        int tapped;
        bool shift;
        std::set<Shapes> after;
        bool undoable;
    } rows[] = {
        {"an unselected kind alone", {a, b}, 30, false, {Shapes(30)}, true},
        {"the only selected kind again", {a}, 10, false, {a}, false},
        {"one of several selected", {a, b}, 10, false, {a}, true},
        {"Shift adds", {a}, 20, true, {a, b}, true},
        {"Shift on a selected kind", {a, b}, 20, true, {a, b}, false},
        {"past the kinds", {a}, 333, false, {a}, false},
        {"far past the kinds with Shift", {a}, 5000, true, {a}, false},
    };
    for (const auto& row : rows) {
        canvas()->selectTools(row.before);
        // Selecting the starting kinds can itself register an undo step. Its group is closed and
        // the stack emptied, so canUndo below speaks for the tap alone.
        undo.closeEventGroup();
        undo.removeAllActions();
        flags = row.shift ? modifier::shift : 0;
        // The item is shared by all rows and its counters keep growing, so each row compares with
        // the values from just before its tap.
        const int reloads = item.scrubber().reloadCount();
        const uint64_t scrolls = item.scrubber().scrollRequestCount();
        item.didSelectItem(item.scrubber(), row.tapped);
        undo.closeEventGroup();
        EXPECT_EQ(canvas()->selectedTools(), row.after) << row.name;
        EXPECT_EQ(undo.canUndo(), row.undoable) << row.name;
        // The scrubber's own selection is cleared after a tap, even one past the kinds; the
        // highlight follows the canvas's selection instead.
        EXPECT_EQ(item.scrubber().selectedIndex(), -1) << row.name;
        const bool inside = row.tapped < 333;
        EXPECT_EQ(item.scrubber().reloadCount(), reloads + (inside ? 1 : 0)) << row.name;
        if (inside) {
            // Asserted first, because the last request tells something about this tap only if the
            // tap made one.
            ASSERT_EQ(item.scrubber().scrollRequestCount(), scrolls + 1);
            EXPECT_EQ(item.scrubber().lastScrollRequest(),
                      (touch::Scrubber::ScrollRequest{row.tapped, touch::Scrubber::Alignment::center}));
        }
    }
}

TEST_F(TileScrubberTest, WithoutACanvasATapOnlyClearsTheSelection) {
    TouchBarItem orphan;
    // This tap goes in through the scrubber rather than by a direct call of didSelectItem, and the
    // item has no delegate to pass it on to.
    orphan.scrubber().tap(4);
    EXPECT_EQ(orphan.scrubber().selectedIndex(), -1);
    EXPECT_EQ(orphan.scrubber().reloadCount(), 0);
    // The fixture's canvas still has the decagon it starts with.
    EXPECT_EQ(canvas()->selectedTools(), std::set<Shapes>{Shapes::decagon});
}

TEST_F(TileScrubberTest, ASelectionFromElsewhereReloadsAndShowsTheFirstKind) {
    // The kinds are taken in the order given: multi has no place in the scrubber and is passed
    // over, so 42 is shown although 7 has the lower index.
    item.selectedToolsChanged({Shapes::multi, Shapes(42), Shapes(7)});
    EXPECT_EQ(item.scrubber().reloadCount(), 1);
    EXPECT_EQ(item.scrubber().lastScrollRequest(),
              (touch::Scrubber::ScrollRequest{42, touch::Scrubber::Alignment::center}));
}

TEST_F(TileScrubberTest, TheCanvasBarHoldsTheScrubberAlone) {
    CanvasTouchBar provider(canvas()->shared_from_this(), [] { return ModifierFlags(0); });
    std::shared_ptr<TouchBarItem> handed;
    provider.made = [&](const std::shared_ptr<TouchBarItem>& made) { handed = made; };
    const auto bar = provider.touchBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->customizationIdentifier, "org.tavrik.Tavrik.ScrubberItemView");
    const auto items = bar->items();
    ASSERT_EQ(items.size(), 1u);
    // The item passed to the made callback is the very object in the bar, not a second one.
    EXPECT_EQ(items[0], handed);
    // Asking again gives the same bar instead of building another.
    EXPECT_EQ(provider.touchBar(), bar);
    EXPECT_EQ(provider.makeItem(*bar, "other"), nullptr);
}

}  // namespace
}  // namespace tavrik::chrome
