#pragma once

// A grid of fixed-size items in rows under section headers, in a scroll
// area; shared by the tile palette and the colour palette. A data source
// tells it what to show and a delegate hears of the user's selection.
// Items are made only for what is visible and reused by identifier as they
// scroll out of view.
//
// Selection: a click selects the item alone, Ctrl+click toggles it,
// Shift+click adds the run from the last clicked item. A click on empty
// space clears the selection when empty selection is allowed.
// setSelectionIndexPaths changes the selection without telling the delegate.

#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <QSize>

#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tavrik {

class CollectionView;

struct IndexPath {
    int section = 0;
    int item = 0;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};
using IndexPathSet = std::set<IndexPath>;  // ascending: section, then item

enum class HighlightState { none, forSelection, forDeselection, asDropTarget };

// One cell. Left-button presses pass on to the view, which selects; other
// buttons are the item's own.
class CollectionViewItem : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewItem(QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    HighlightState highlightState() const { return highlight_; }
    virtual void setHighlightState(HighlightState state) { highlight_ = state; }

    // The view that made or shows the item, and where it is shown now.
    CollectionView* collectionView() const { return view_; }
    IndexPath indexPath() const { return path_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class CollectionView;
    bool selected_ = false;
    HighlightState highlight_ = HighlightState::none;
    CollectionView* view_ = nullptr;
    IndexPath path_;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView& view) = 0;
    virtual int numberOfItems(CollectionView& view, int section) = 0;
    // Usually CollectionView::makeItem, configured for the path; null leaves the cell empty.
    virtual CollectionViewItem* item(CollectionView& view, IndexPath path) = 0;
    // Usually CollectionView::makeHeader, configured for the section.
    virtual QWidget* sectionHeader(CollectionView&, int) { return nullptr; }
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    virtual void didSelect(CollectionView&, const IndexPathSet&) {}
    virtual void didDeselect(CollectionView&, const IndexPathSet&) {}
    // One user action's whole change, after the view's selection is set.
    // By default the deselected paths, then the selected ones; a delegate
    // that must make one step of a replacement answers here.
    virtual void selectionChanged(CollectionView& view, const IndexPathSet& selected, const IndexPathSet& deselected) {
        if (!deselected.empty()) didDeselect(view, deselected);
        if (!selected.empty()) didSelect(view, selected);
    }
};

struct CollectionLayout {
    QSize itemSize{64, 64};
    int headerHeight = 28;
    int interitemSpacing = 4;
    int lineSpacing = 4;
    QMargins sectionInset{8, 4, 8, 8};
};

class CollectionView : public QScrollArea {
    Q_OBJECT
public:
    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    // Neither is owned; both must outlive the view or be cleared first.
    void setDataSource(CollectionViewDataSource* dataSource);
    void setDelegate(CollectionViewDelegate* delegate);
    CollectionViewDataSource* dataSource() const { return dataSource_; }
    CollectionViewDelegate* delegate() const { return delegate_; }

    void setCollectionLayout(const CollectionLayout& layout);
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    void setAllowsEmptySelection(bool allows) { allowsEmptySelection_ = allows; }

    // Factories by identifier; makeItem and makeHeader reuse what scrolled out of view.
    void registerItem(const QString& identifier, std::function<CollectionViewItem*()> factory);
    void registerHeader(const QString& identifier, std::function<QWidget*()> factory);
    CollectionViewItem* makeItem(const QString& identifier, IndexPath path);
    QWidget* makeHeader(const QString& identifier, int section);

    // Asks the data source again for everything; selected paths that no
    // longer exist are dropped.
    void reloadData();

    int numberOfSections() const { return int(itemCounts_.size()); }
    int numberOfItems(int section) const;

    const IndexPathSet& selectionIndexPaths() const { return selection_; }
    void setSelectionIndexPaths(const IndexPathSet& paths);

    // The item shown at a path, or null when it is not visible (items are lazy).
    CollectionViewItem* itemAt(IndexPath path) const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;  // ascending
    std::optional<IndexPath> indexPathAt(QPoint contentPoint) const;

    // Frames in the content widget; none for a path or section that does not exist.
    std::optional<QRect> itemRect(IndexPath path) const;
    std::optional<QRect> headerRect(int section) const;
    // Scrolls so that the path's row is at the top of the viewport.
    void scrollToTop(IndexPath path);
    void scrollRectToVisible(const QRect& contentRect);
    QWidget* contentWidget() const;

signals:
    // The visible part moved, by the user or by code.
    void scrolled();
    // The visible part moved because the person scrolled (the wheel, the
    // scroll bar, the keys), after `scrolled`; never for a scroll by code.
    void scrolledByUser();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Content;
    friend class Content;
    friend class CollectionViewItem;

    int columns() const;
    int sectionTop(int section) const;
    int sectionHeight(int section) const;
    void relayout();
    void updateVisible();
    void recycleItem(CollectionViewItem* item);
    void recycleHeader(int section);
    void clicked(std::optional<IndexPath> path, Qt::KeyboardModifiers modifiers);
    void applySelectionToItems();

    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    CollectionLayout layout_;
    bool allowsMultipleSelection_ = true;
    bool allowsEmptySelection_ = true;
    Content* content_ = nullptr;
    std::vector<int> itemCounts_;
    std::vector<int> sectionTops_;
    IndexPathSet selection_;
    std::optional<IndexPath> anchor_;
    bool updatingVisible_ = false;
    // Where the scroll bar is going for the person's scroll now under way.
    std::optional<int> userScrollTarget_;

    std::map<QString, std::function<CollectionViewItem*()>> itemFactories_;
    std::map<QString, std::function<QWidget*()>> headerFactories_;
    std::map<QString, std::vector<CollectionViewItem*>> itemPool_;
    std::map<QString, std::vector<QWidget*>> headerPool_;
    std::map<const QWidget*, QString> identifiers_;
    std::map<IndexPath, CollectionViewItem*> visibleItems_;
    std::map<int, QWidget*> visibleHeaders_;
};

}  // namespace tavrik
