// The tile palette: segment menus from the section titles, the category
// switch, cells and headers from the canvas, and the two-way selection with
// the canvas's tool operations (one undo step per user action).

#include "chrome/icon_menu_view_controller.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chrome/angle_fraction.h"
#include "chrome/icon_item.h"
#include "document_window_fixture.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using testing_support::DocumentWindow;

// Equality is defaulted over the three fields, so a gmock ElementsAre can compare whole entries.
// The tag is the section a menu entry leads to and category is the segment it belongs to.
struct MenuEntry {
    std::string title;
    int tag;
    int category;
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// Returns an empty list both for a segment without a menu and for a menu without entries. A test
// that must tell the two apart asks control.menu() itself.
std::vector<MenuEntry> entries(const SegmentedControl& control, int segment) {
    std::vector<MenuEntry> result;
    if (QMenu* menu = control.menu(segment))
        for (QAction* action : menu->actions())
            result.push_back({action->text().toStdString(), action->property("tag").toInt(), action->data().toInt()});
    return result;
}

// The document window is declared before the palette, so the palette is destroyed first, while the
// represented object it was given still exists. Keep the two members in this order.
class IconMenuTest : public ::testing::Test {
protected:
    // The represented object and the connection are in place before the view is made, and
    // viewWillAppear comes last because the grid has no sections until then.
    void SetUp() override {
        palette.setRepresentedObject(doc.represented);
        // The window pushes the canvas's selection back, as it does in the program.
        QObject::connect(doc.window, &WindowController::selectedToolsChanged, &palette, [this] {
            // The tools are stored first, since updateSelection works from them; swapped, the grid
            // would show the previous selection.
            palette.tools = doc.window->selectedTools();
            palette.updateSelection();
        });
        QWidget* view = palette.view();
        view->resize(600, 520);
        view->show();
        palette.viewWillAppear();
    }
    CollectionView& grid() { return *palette.collectionView(); }
    // Indexes without a range check, so the path must exist in the current category, and that
    // category must be a valid one.
    Shapes kindAt(IndexPath path) const {
        return palette.items()[size_t(palette.category())][size_t(path.section)][size_t(path.item)];
    }
    // Sends a real mouse event to the cell, so the modifiers take the same way as a user's. The
    // ASSERT leaves only this helper: after a missing cell the calling test goes on with a
    // recorded failure.
    void click(IndexPath path, Qt::KeyboardModifiers modifiers = {}) {
        CollectionViewItem* cell = grid().itemAt(path);
        ASSERT_NE(cell, nullptr) << path.section << "." << path.item;
        QTest::mouseClick(cell, Qt::LeftButton, modifiers, cell->rect().center());
        // Ends the undo group after the click. Without this, several clicks in one test would
        // share a group, and the counts of undo steps would come out too low.
        doc.undo().closeEventGroup();
    }
    std::set<Shapes> canvasTools() { return doc.canvas().selectedTools(); }

    DocumentWindow doc;
    IconMenuViewController palette;
};

TEST(IconMenuSegmentMenus, TitlesWithAFullStopAreSkippedAndTheOthersKeepTheirSection) {
    IconMenuViewController palette;
    palette.view();
    // Titles for three segments only, the second with an empty list, so the test covers a filtered
    // list, an empty one and a segment with no list at all.
    palette.categories().sectionNames = {{"36°", "22.5°", "45°"}, {}, {"A.", "B", ".C", "D"}};
    palette.updateSegmentMenus();
    SegmentedControl& control = *palette.segmentedControl();
    // "22.5°" is dropped, yet "45°" keeps tag 2, its place in the full title list. Numbering the
    // entries that remain would give it 1 and lead to the wrong section.
    EXPECT_THAT(entries(control, 0), ElementsAre(MenuEntry{"36°", 0, 0}, MenuEntry{"45°", 2, 0}));
    EXPECT_TRUE(entries(control, 1).empty());
    // The full stop counts anywhere in the title: "A." ends with one and ".C" begins with one, and
    // both are left out.
    EXPECT_THAT(entries(control, 2), ElementsAre(MenuEntry{"B", 1, 2}, MenuEntry{"D", 3, 2}));
    // Segments past the titles keep no menu.
    EXPECT_EQ(control.menu(3), nullptr);
}

TEST_F(IconMenuTest, EveryCategoryHasTitledSectionsAndAngleMenusOnlyWholeDegrees) {
    ASSERT_EQ(palette.items().size(), size_t(kCategoryCount));
    ASSERT_EQ(palette.sectionNames().size(), size_t(kCategoryCount));
    // Starts at 1 because category 0 is the used one, whose sections depend on the document.
    for (int c = 1; c < kCategoryCount; ++c) {
        EXPECT_EQ(palette.items()[size_t(c)].size(), palette.sectionNames()[size_t(c)].size()) << c;
        for (const MenuEntry& entry : entries(*palette.segmentedControl(), c)) {
            EXPECT_EQ(entry.title.find('.'), std::string::npos) << entry.title;
            // The tag has to index the full title list, including the titles that got no menu
            // entry.
            EXPECT_EQ(entry.title, palette.sectionNames()[size_t(c)][size_t(entry.tag)]);
        }
    }
    const auto angleMenu = entries(*palette.segmentedControl(), int(Category::angle));
    EXPECT_FALSE(angleMenu.empty());
    // Strictly fewer entries than titles, which shows that the catalogue has at least one angle
    // that is not a whole number of degrees and that it was left out.
    EXPECT_LT(angleMenu.size(), palette.sectionNames()[size_t(Category::angle)].size());
}

TEST(IconMenuCategory, BeforeTheViewLoadsOnlyTheValueIsStored) {
    IconMenuViewController palette;
    QSignalSpy changes(&palette, &IconMenuViewController::categoryChanged);
    palette.setCategory(int(Category::edge));
    EXPECT_EQ(palette.category(), int(Category::edge));
    EXPECT_EQ(changes.count(), 1);
    // Checked before the call to view() below, which is what loads the view.
    EXPECT_FALSE(palette.isViewLoaded());
    EXPECT_TRUE(palette.items().empty());
    // Setting the value it already has sends no second signal, so the count stays at 1.
    palette.setCategory(int(Category::edge));
    EXPECT_EQ(changes.count(), 1);
    // The view opens on the stored category.
    palette.view();
    EXPECT_EQ(palette.segmentedControl()->selectedSegment(), int(Category::edge));
    EXPECT_EQ(palette.collectionView()->numberOfSections(), 0);  // no reload before it appears
}

TEST_F(IconMenuTest, SwitchingCategoryRefreshesGridSegmentAndSelection) {
    // The palette starts on the tavrik category; the loop below therefore changes category on each
    // pass.
    EXPECT_EQ(grid().numberOfSections(), int(palette.items()[size_t(Category::tavrik)].size()));
    for (int c : {int(Category::regular), int(Category::angle), int(Category::symmetry)}) {
        palette.setCategory(c);
        EXPECT_EQ(palette.segmentedControl()->selectedSegment(), c);
        EXPECT_EQ(grid().numberOfSections(), int(palette.items()[size_t(c)].size())) << c;
        // The decagon stays selected wherever it is shown.
        ASSERT_FALSE(grid().selectionIndexPaths().empty()) << c;
        // The check above that the selection is not empty matters here: over an empty set this
        // loop would pass without comparing anything.
        for (const IndexPath& path : grid().selectionIndexPaths()) EXPECT_EQ(kindAt(path), Shapes::decagon);
    }
    // Choosing a segment is the user's way to the same.
    palette.segmentedControl()->button(int(Category::penrose))->click();
    EXPECT_EQ(palette.category(), int(Category::penrose));
    // Penrose has two sections, the fixed list and all the other kinds.
    EXPECT_EQ(grid().numberOfSections(), 2);
}

TEST_F(IconMenuTest, AnOutOfRangeCategoryShowsNothingAndSelectsNothing) {
    // The first index past the end, one far beyond it and a negative one. Cast to size_t, -1
    // becomes a huge index, so a check against the upper bound of a signed value alone would let
    // it through.
    for (int c : {kCategoryCount, 42, -1}) {
        palette.setCategory(c);
        EXPECT_EQ(grid().numberOfSections(), 0) << c;
        EXPECT_TRUE(grid().selectionIndexPaths().empty());
        // A kind the palette does know, so the empty selection comes from the category and not
        // from an unknown tool.
        palette.tools = {Shapes::pentagon};
        palette.updateSelection();
        EXPECT_TRUE(grid().selectionIndexPaths().empty());
        // Goes back to a category with content, so that the next value has to empty a filled grid.
        palette.setCategory(int(Category::tavrik));
    }
}

TEST_F(IconMenuTest, AMenuEntryOfAnotherSegmentSwitchesThenScrollsToItsSection) {
    const auto menu = entries(*palette.segmentedControl(), int(Category::edge));
    // Several entries are needed so that the last one lies some way down the content and there is
    // something to scroll to.
    ASSERT_GE(menu.size(), 3u);
    QAction* last = palette.segmentedControl()->menu(int(Category::edge))->actions().back();
    // The section is read before the trigger, because the action may no longer exist once the
    // menus are rebuilt.
    const int section = last->property("tag").toInt();
    // As the menu sends it; the switch rebuilds the menus, this entry's too.
    last->trigger();
    // Lets work queued by the switch run before the scroll position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(palette.category(), int(Category::edge));
    const std::vector<IndexPath> visible = grid().indexPathsForVisibleItems();
    ASSERT_FALSE(visible.empty());
    // The section's header is in view and its rows from the top (the end of
    // the content may stop the scroll before the section reaches the top).
    const QRect header = *grid().headerRect(section);
    // The header's rectangle is in content coordinates; mapping it to the grid takes off the
    // scrolled distance. A header at 900 in content scrolled by 700 sits at 200 in the grid.
    const int top = grid().contentWidget()->mapTo(&grid(), QPoint(0, header.top())).y();
    EXPECT_GE(top, 0);
    EXPECT_LT(top, grid().height());
    // A first visible item from a later section would mean that the scroll had gone past the
    // target.
    EXPECT_LE(visible.front().section, section);
}

TEST_F(IconMenuTest, AKindInSeveralSectionsIsSelectedInAllAndTheGroupToolInNone) {
    palette.categories().items[size_t(Category::tavrik)] = {{Shapes::decagon, Shapes::pentagon}, {Shapes::pentagon}};
    // The items were replaced directly, so the grid has to read its sections again before index
    // paths can refer to them.
    grid().reloadData();
    palette.tools = {Shapes::pentagon, Shapes::multi};
    palette.updateSelection();
    // The pentagon is the second item of section 0 and the only item of section 1. The group tool
    // has no cell and adds no path.
    EXPECT_EQ(grid().selectionIndexPaths(), (IndexPathSet{{0, 1}, {1, 0}}));
    palette.tools = {Shapes::multi};
    palette.updateSelection();
    EXPECT_TRUE(grid().selectionIndexPaths().empty());
}

TEST_F(IconMenuTest, APlainClickReplacesTheToolsInOneUndoStep) {
    ASSERT_EQ(canvasTools(), std::set<Shapes>{Shapes::decagon});
    // With the decagon selected at the start, a plain click both deselects it and selects the
    // target; the test is that these two changes make one undo step.
    ASSERT_FALSE(grid().selectionIndexPaths().empty());
    const IndexPath target{0, 3};
    const Shapes kind = kindAt(target);
    // A click on a kind that is already the tool would change nothing, and the undo count below
    // would say little.
    ASSERT_NE(kind, Shapes::decagon);
    click(target);
    EXPECT_EQ(canvasTools(), std::set<Shapes>{kind});
    EXPECT_EQ(doc.undo().undoCount(), 1u);
    EXPECT_EQ(doc.undo().undoActionName(), "Select Tools");
    // The cells follow the canvas through the window.
    for (const IndexPath& path : grid().selectionIndexPaths()) EXPECT_EQ(kindAt(path), kind);
    doc.undo().undo();
    EXPECT_EQ(canvasTools(), std::set<Shapes>{Shapes::decagon});
}

TEST_F(IconMenuTest, CtrlAddsAndRemovesAndShiftAddsTheRun) {
    // The three kinds are read before the clicks, and b is the one never clicked on its own until
    // it is removed: it comes in only through the Shift run.
    const Shapes a = kindAt({0, 1}), b = kindAt({0, 2}), c = kindAt({0, 3});
    click({0, 1}, Qt::ControlModifier);
    EXPECT_EQ(canvasTools(), (std::set<Shapes>{Shapes::decagon, a}));
    EXPECT_EQ(doc.undo().undoActionName(), "Add Tools");
    // The run goes from the last clicked cell, item 1, to item 3, so it adds b and c while a and
    // the decagon stay.
    click({0, 3}, Qt::ShiftModifier);
    EXPECT_EQ(canvasTools(), (std::set<Shapes>{Shapes::decagon, a, b, c}));
    // A Ctrl click on a selected cell deselects it: the kind goes.
    click({0, 2}, Qt::ControlModifier);
    EXPECT_EQ(canvasTools(), (std::set<Shapes>{Shapes::decagon, a, c}));
    // Three clicks, three steps: the run that added two kinds counts once.
    EXPECT_EQ(doc.undo().undoCount(), 3u);
}

TEST_F(IconMenuTest, WhileTheCopiedGroupIsTheToolASelectionReplacesIt) {
    struct Row {
        const char* name;
        std::set<Shapes> before;
        bool replaces;
    };
    // Only a selection that is exactly the group gets replaced. Starting from the group alone the
    // result is the clicked kind; from the group and the decagon it is all three.
    const Row rows[] = {
        {"the copied group", {Shapes::multi}, true},
        {"an ordinary kind", {Shapes::decagon}, false},
        {"the group among others", {Shapes::multi, Shapes::decagon}, false},
    };
    const Shapes kind = kindAt({0, 4});
    for (const Row& row : rows) {
        // Resets the tools for each row. It also takes away the kind the previous row added, which
        // a Ctrl click would otherwise deselect instead of select.
        doc.canvas().selectTools(std::vector<Shapes>(row.before.begin(), row.before.end()));
        // Ctrl: the grid reports a selection only, nothing deselected.
        click({0, 4}, Qt::ControlModifier);
        std::set<Shapes> expected = row.before;
        if (row.replaces) expected.clear();
        expected.insert(kind);
        EXPECT_EQ(canvasTools(), expected) << row.name;
    }
}

TEST_F(IconMenuTest, CellsShowCountsAndUsageColours) {
    const Shapes placed = kindAt({0, 1}), recent = kindAt({0, 2}), never = kindAt({0, 3});
    // The list of recent tools is reached through a free function and not through the fixture, so
    // the test first makes sure that the kind meant to be unused is not in it.
    ASSERT_TRUE(std::find(recentTools().begin(), recentTools().end(), never) == recentTools().end());
    doc.canvas().setShapes({Shape::make(figures().pointer(placed)), Shape::make(figures().pointer(placed))});
    // The counts are brought up to date before viewWillAppear, which refreshes the cells from
    // them.
    doc.canvas().updateCounts();
    addRecentTool(recent);
    palette.viewWillAppear();
    const auto cell = [&](IndexPath p) { return dynamic_cast<IconItem*>(grid().itemAt(p)); };
    // The cast gives null for a missing cell as well as for one of another type, so this guards
    // the dereferences below.
    ASSERT_TRUE(cell({0, 1}) && cell({0, 2}) && cell({0, 3}));
    EXPECT_EQ(cell({0, 1})->countLabel->text(), "2");
    EXPECT_EQ(cell({0, 1})->status(), ItemStatus::used);
    EXPECT_EQ(cell({0, 2})->countLabel->text(), "");
    EXPECT_EQ(cell({0, 2})->status(), ItemStatus::recent);
    // A count of zero shows as empty text, not as "0"; recent and unused cells differ in status
    // alone.
    EXPECT_EQ(cell({0, 3})->countLabel->text(), "");
    EXPECT_EQ(cell({0, 3})->status(), ItemStatus::unused);
    // The used category now holds the placed kind.
    palette.setCategory(int(Category::used));
    ASSERT_FALSE(palette.items()[0].empty());
    EXPECT_THAT(palette.items()[0][0], ::testing::Contains(placed));
}

TEST_F(IconMenuTest, AngleHeadersShowTheAngleAndItsFraction) {
    palette.setCategory(int(Category::angle));
    const auto* header = dynamic_cast<IconSectionHeader*>(palette.sectionHeader(grid(), 0));
    ASSERT_NE(header, nullptr);
    const double angle = palette.sectionAngles()[0];
    // Compared with the text made from the section's exact angle, not from the rounded title.
    EXPECT_EQ(header->label2->text().toStdString(), fractionText(turnFraction(angle)));
    EXPECT_EQ(header->label3->text(), QString::number(palette.items()[size_t(Category::angle)][0].size()));
    palette.setCategory(int(Category::regular));
    header = dynamic_cast<IconSectionHeader*>(palette.sectionHeader(grid(), 0));
    EXPECT_EQ(header->label->text().toStdString(), palette.sectionNames()[size_t(Category::regular)][0]);
    // Outside the angle category there is no fraction to show, so the label must be blank after
    // the switch.
    EXPECT_EQ(header->label2->text(), "");
}

}  // namespace
}  // namespace tavrik::chrome
