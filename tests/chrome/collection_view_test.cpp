#include "chrome/collection_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Remembers what the view last told it, as the palette's items redraw when told.
class RecordingItem : public CollectionViewItem {
public:
    std::optional<bool> told;
    void setSelected(bool selected) override {
        told = selected;
        CollectionViewItem::setSelected(selected);
    }
};

struct Source : CollectionViewDataSource {
    std::vector<int> counts;
    int made = 0;        // items constructed by the factory
    int configured = 0;  // item requests
    int headersMade = 0;
    explicit Source(std::vector<int> c) : counts(std::move(c)) {}
    int numberOfSections(CollectionView&) override { return int(counts.size()); }
    int numberOfItems(CollectionView&, int section) override { return counts[size_t(section)]; }
    CollectionViewItem* item(CollectionView& view, IndexPath path) override {
        ++configured;
        return view.makeItem("cell", path);
    }
    QWidget* sectionHeader(CollectionView& view, int section) override { return view.makeHeader("header", section); }
};

struct Recorder : CollectionViewDelegate {
    std::vector<std::string> calls;
    static std::string text(const IndexPathSet& paths) {
        std::string s;
        for (const IndexPath& p : paths) s += (s.empty() ? "" : " ") + std::to_string(p.section) + "." + std::to_string(p.item);
        return s;
    }
    void didSelect(CollectionView&, const IndexPathSet& paths) override { calls.push_back("select " + text(paths)); }
    void didDeselect(CollectionView&, const IndexPathSet& paths) override { calls.push_back("deselect " + text(paths)); }
};

// 100 × 100 items with 10 spacing, 20-point headers, no insets: four columns in a 430-wide view.
struct Grid {
    Source source;
    Recorder recorder;
    CollectionView view;
    explicit Grid(std::vector<int> counts, QSize size = {430, 300}) : source(std::move(counts)) {
        view.registerItem("cell", [this] {
            ++source.made;
            return new RecordingItem;
        });
        view.registerHeader("header", [this] {
            ++source.headersMade;
            return new QWidget;
        });
        view.setCollectionLayout({{100, 100}, 20, 10, 10, QMargins(0, 0, 0, 0)});
        view.resize(size);
        view.show();
        // The viewport, not the frame, gets the asked width.
        view.resize(size + QSize(size.width() - view.viewport()->width(), size.height() - view.viewport()->height()));
        view.setDataSource(&source);
        view.setDelegate(&recorder);
    }
    // Every shown item has been told whether it is selected, through its own setSelected.
    void expectItemsToldTheSelection() {
        for (const IndexPath& path : view.indexPathsForVisibleItems()) {
            const auto* item = static_cast<const RecordingItem*>(view.itemAt(path));
            EXPECT_EQ(item->told, std::optional<bool>(view.selectionIndexPaths().count(path) != 0))
                << path.section << "." << path.item;
        }
    }
    void click(IndexPath path, Qt::KeyboardModifiers modifiers = {}) {
        // On the item when it is shown, so that the press passes through it.
        if (CollectionViewItem* item = view.itemAt(path)) {
            QTest::mouseClick(item, Qt::LeftButton, modifiers, item->rect().center());
        } else {
            QTest::mouseClick(view.contentWidget(), Qt::LeftButton, modifiers, view.itemRect(path)->center());
        }
    }
};

TEST(CollectionView, LaysOutRowsUnderSectionHeaders) {
    Grid grid({6, 3});
    EXPECT_EQ(grid.view.numberOfSections(), 2);
    EXPECT_EQ(*grid.view.headerRect(0), QRect(0, 0, grid.view.contentWidget()->width(), 20));
    EXPECT_EQ(*grid.view.itemRect({0, 0}), QRect(0, 20, 100, 100));
    EXPECT_EQ(*grid.view.itemRect({0, 3}), QRect(330, 20, 100, 100));
    EXPECT_EQ(*grid.view.itemRect({0, 4}), QRect(0, 130, 100, 100));  // the next row
    EXPECT_EQ(grid.view.headerRect(1)->top(), 230);                    // two rows of section 0
    EXPECT_EQ(*grid.view.itemRect({1, 2}), QRect(220, 250, 100, 100));
    EXPECT_EQ(grid.view.itemRect({1, 3}), std::nullopt);
    EXPECT_EQ(grid.view.headerRect(2), std::nullopt);
    EXPECT_EQ(grid.view.indexPathAt({50, 60}), (IndexPath{0, 0}));
    EXPECT_EQ(grid.view.indexPathAt({105, 60}), std::nullopt);  // between two items
    EXPECT_EQ(grid.view.indexPathAt({50, 10}), std::nullopt);   // on a header
    EXPECT_EQ(grid.view.indexPathAt({250, 140}), std::nullopt);  // past the last item of the row
    // A wider view takes more columns.
    grid.view.resize(grid.view.width() + 220, grid.view.height());
    EXPECT_EQ(*grid.view.itemRect({0, 5}), QRect(550, 20, 100, 100));
}

TEST(CollectionView, MakesOnlyVisibleItemsAndReusesThemWhenScrolling) {
    Grid grid({1000});  // 250 rows
    const int firstMade = grid.source.made;
    EXPECT_GT(firstMade, 0);
    EXPECT_EQ(firstMade, 12);  // three rows of four reach into a 300-high view
    EXPECT_NE(grid.view.itemAt({0, 0}), nullptr);
    EXPECT_EQ(grid.view.itemAt({0, 500}), nullptr);

    grid.view.scrollToTop({0, 500});
    ASSERT_NE(grid.view.itemAt({0, 500}), nullptr);
    EXPECT_EQ(grid.view.itemAt({0, 0}), nullptr);
    EXPECT_EQ(grid.source.made, firstMade);  // reused, not made anew
    EXPECT_EQ(grid.view.indexPathsForVisibleItems().front(), (IndexPath{0, 500}));
    EXPECT_EQ(grid.view.itemAt({0, 500})->indexPath(), (IndexPath{0, 500}));
}

TEST(CollectionView, HeadersAreLazyAndReusedToo) {
    std::vector<int> counts(200, 2);  // 200 sections of one row each, 120 high
    Grid grid(counts);
    // The header shown over a section, if any (items are not headers).
    auto shownHeader = [&](int section) -> QWidget* {
        QWidget* at = grid.view.contentWidget()->childAt(grid.view.headerRect(section)->center());
        return qobject_cast<CollectionViewItem*>(at) ? nullptr : at;
    };
    // Sections 0 to 2 reach into the 300-high view, and only they have headers.
    EXPECT_EQ(grid.source.headersMade, 3);
    EXPECT_NE(shownHeader(0), nullptr);
    EXPECT_NE(shownHeader(2), nullptr);
    EXPECT_EQ(shownHeader(3), nullptr);
    for (int s = 0; s < 200; s += 7) grid.view.scrollToTop({s, 0});
    grid.view.scrollToTop({196, 0});
    EXPECT_EQ(grid.source.headersMade, 3) << "reused, not made anew";
    EXPECT_NE(shownHeader(197), nullptr);
    EXPECT_NE(shownHeader(198), nullptr);
    EXPECT_EQ(shownHeader(2), nullptr) << "a header that scrolled out is not left showing";
    EXPECT_TRUE(grid.view.itemAt({196, 0}) != nullptr);
}

TEST(CollectionView, ClicksSelectAloneToggleWithCtrlAndExtendWithShift) {
    Grid grid({6, 3});
    grid.click({0, 1});
    EXPECT_THAT(grid.view.selectionIndexPaths(), ElementsAre(IndexPath{0, 1}));
    grid.click({0, 1});  // again: nothing changes, nothing is told
    grid.click({0, 2}, Qt::ControlModifier);
    grid.click({0, 1}, Qt::ControlModifier);
    EXPECT_THAT(grid.view.selectionIndexPaths(), ElementsAre(IndexPath{0, 2}));
    grid.click({1, 1}, Qt::ShiftModifier);  // from the last clicked, across the section end
    EXPECT_THAT(grid.view.selectionIndexPaths(),
                ElementsAre(IndexPath{0, 1}, IndexPath{0, 2}, IndexPath{0, 3}, IndexPath{0, 4}, IndexPath{0, 5}, IndexPath{1, 0}, IndexPath{1, 1}));
    grid.click({0, 0});  // a plain click replaces everything in one change
    EXPECT_THAT(grid.recorder.calls, ElementsAre("select 0.1", "select 0.2", "deselect 0.1", "select 0.1 0.3 0.4 0.5 1.0 1.1",
                                                 "deselect 0.1 0.2 0.3 0.4 0.5 1.0 1.1", "select 0.0"));
    EXPECT_TRUE(grid.view.itemAt({0, 0})->isSelected());
    EXPECT_FALSE(grid.view.itemAt({0, 2})->isSelected());

    // Empty space clears, unless an empty selection is not allowed.
    grid.view.setAllowsEmptySelection(false);
    QTest::mouseClick(grid.view.contentWidget(), Qt::LeftButton, {}, {105, 60});
    EXPECT_THAT(grid.view.selectionIndexPaths(), ElementsAre(IndexPath{0, 0}));
    grid.view.setAllowsEmptySelection(true);
    QTest::mouseClick(grid.view.contentWidget(), Qt::LeftButton, {}, {105, 60});
    EXPECT_THAT(grid.view.selectionIndexPaths(), IsEmpty());
    EXPECT_EQ(grid.recorder.calls.back(), "deselect 0.0");
    grid.expectItemsToldTheSelection();
}

TEST(CollectionView, SingleSelectionKeepsOneItem) {
    Grid grid({6});
    grid.view.setAllowsMultipleSelection(false);
    grid.click({0, 1});
    grid.click({0, 2}, Qt::ControlModifier);
    grid.click({0, 4}, Qt::ShiftModifier);
    EXPECT_THAT(grid.view.selectionIndexPaths(), ElementsAre(IndexPath{0, 4}));
}

TEST(CollectionView, OtherButtonsAndDoubleClicksDoNotSelect) {
    Grid grid({6});
    CollectionViewItem* item = grid.view.itemAt({0, 1});
    QTest::mouseClick(item, Qt::RightButton, {}, item->rect().center());
    EXPECT_THAT(grid.view.selectionIndexPaths(), IsEmpty());
    grid.click({0, 2}, Qt::ControlModifier);
    // The second press of a double click toggles once more; the double click itself changes nothing.
    grid.click({0, 2}, Qt::ControlModifier);
    QWidget* content = grid.view.contentWidget();
    const QPointF at = grid.view.itemRect({0, 2})->center();
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, content->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(content, &doubleClick);
    EXPECT_THAT(grid.recorder.calls, ElementsAre("select 0.2", "deselect 0.2"));
}

TEST(CollectionView, SetSelectionIndexPathsTellsNoDelegate) {
    Grid grid({6, 3});
    grid.view.setSelectionIndexPaths({{0, 2}, {1, 0}, {1, 7}, {5, 0}});  // paths that do not exist are dropped
    EXPECT_THAT(grid.view.selectionIndexPaths(), ElementsAre(IndexPath{0, 2}, IndexPath{1, 0}));
    EXPECT_TRUE(grid.view.itemAt({0, 2})->isSelected());
    EXPECT_THAT(grid.recorder.calls, IsEmpty());
    grid.expectItemsToldTheSelection();
    // Items made later show the selection too.
    grid.view.scrollToTop({1, 0});
    EXPECT_TRUE(grid.view.itemAt({1, 0})->isSelected());
    grid.expectItemsToldTheSelection();
    EXPECT_THAT(grid.recorder.calls, IsEmpty());
}

TEST(CollectionView, ReloadAsksAgainAndDropsVanishedSelection) {
    Grid grid({6, 3});
    grid.view.setSelectionIndexPaths({{0, 5}, {1, 2}});
    grid.source.counts = {4};
    const int asked = grid.source.configured;
    grid.view.reloadData();
    EXPECT_GT(grid.source.configured, asked);
    EXPECT_EQ(grid.view.numberOfSections(), 1);
    EXPECT_THAT(grid.view.selectionIndexPaths(), IsEmpty());
    EXPECT_EQ(grid.view.itemAt({0, 3})->indexPath(), (IndexPath{0, 3}));
}

// The palette answers a selection by reselecting from the canvas; the view
// must take a reload and a new selection from inside its delegate.
struct Reselecting : CollectionViewDelegate {
    void selectionChanged(CollectionView& view, const IndexPathSet& selected, const IndexPathSet&) override {
        ++changes;
        view.reloadData();
        IndexPathSet all = view.selectionIndexPaths();
        all.insert(selected.begin(), selected.end());
        all.insert({0, 0});
        view.setSelectionIndexPaths(all);
    }
    int changes = 0;
};

TEST(CollectionView, DelegateMayReloadAndReselectWhileTold) {
    Grid grid({6});
    Reselecting delegate;
    grid.view.setDelegate(&delegate);
    grid.click({0, 3});
    EXPECT_EQ(delegate.changes, 1);
    EXPECT_THAT(grid.view.selectionIndexPaths(), ElementsAre(IndexPath{0, 0}, IndexPath{0, 3}));
    EXPECT_TRUE(grid.view.itemAt({0, 0})->isSelected());
}

TEST(CollectionView, ScrollingToASectionAndToARect) {
    Grid grid({40, 40, 40});
    const QRect header = *grid.view.headerRect(2);
    grid.view.scrollToTop({2, 0});
    EXPECT_EQ(grid.view.verticalScrollBar()->value(), header.bottom() + 1);
    grid.view.scrollRectToVisible(header);
    EXPECT_EQ(grid.view.verticalScrollBar()->value(), header.top());
    EXPECT_EQ(grid.view.indexPathsForVisibleItems().front(), (IndexPath{2, 0}));
}

}  // namespace
}  // namespace tavrik
