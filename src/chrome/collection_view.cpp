/*
 * Shows a scrolling grid of sections by keeping live widgets for the cells and headers in view and
 * pooling the rest by identifier. Item counts come from the data source in reloadData, relayout
 * turns them into section tops and a content height, and updateVisible compares the viewport with
 * that geometry to recycle, request and place widgets. Scrolling, resizing, a new layout and a
 * reload all end in updateVisible, so counts and section tops must be current before it runs.
 * Clicks travel from an item to the content widget and on to clicked, which changes the selection,
 * repaints the items' state and then tells the delegate.
 */
#include "chrome/collection_view.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

#include "platform/check.h"

namespace tavrik {

CollectionViewItem::CollectionViewItem(QWidget* parent) : QWidget(parent) {}

// The left button selects, which is the view's business: pass it on.
void CollectionViewItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // An ignored mouse event goes on to the parent widget with its position mapped, so Content
        // receives the press in content coordinates.
        event->ignore();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CollectionViewItem::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->ignore();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Passed on like a press, so that it ends in Content's override, which swallows it. QWidget's own
// handler would treat it as another press, and a Ctrl+double click would toggle the item twice.
void CollectionViewItem::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->ignore();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

// The scrolled widget and parent of the cells. Its coordinates are those of itemRect and
// indexPathAt, so a press needs no correction for the scroll position.
class CollectionView::Content : public QWidget {
public:
    explicit Content(CollectionView& view) : view_(view) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        event->accept();
        view_.clicked(view_.indexPathAt(event->position().toPoint()), event->modifiers());
    }
    // A double click changes nothing more than its first press did.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    CollectionView& view_;
};

CollectionView::CollectionView(QWidget* parent) : QScrollArea(parent) {
    content_ = new Content(*this);
    setWidget(content_);
    // relayout sets the content's size itself; a resizable widget would be sized by the scroll
    // area instead.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so that the columns never depend on whether it is.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    // The scroll bar reports the person's actions (wheel, drag, arrows,
    // keys) before it moves; a value set by code reports none.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int) {
        // At this moment sliderPosition already holds the new place while value still holds the
        // old one. scrollContentsBy compares the two later to recognise the person's scroll.
        userScrollTarget_ = verticalScrollBar()->sliderPosition();
    });
}

CollectionView::~CollectionView() {
    // The items die with the content widget; nothing may reach the delegate meanwhile.
    dataSource_ = nullptr;
    delegate_ = nullptr;
}

QWidget* CollectionView::contentWidget() const { return content_; }

// A null source is allowed: the reload then leaves no sections and puts the shown widgets into
// their pools.
void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) { delegate_ = delegate; }

void CollectionView::setCollectionLayout(const CollectionLayout& layout) {
    // columns and indexPathAt divide by item size plus spacing, so a zero size could make the
    // divisor zero.
    TAVRIK_CHECK(layout.itemSize.width() > 0 && layout.itemSize.height() > 0, "collection items need a size");
    layout_ = layout;
    relayout();
    updateVisible();
}

void CollectionView::registerItem(const QString& identifier, std::function<CollectionViewItem*()> factory) {
    itemFactories_[identifier] = std::move(factory);
}

void CollectionView::registerHeader(const QString& identifier, std::function<QWidget*()> factory) {
    headerFactories_[identifier] = std::move(factory);
}

// Takes the most recently recycled item of this identifier, or builds one. A reused item keeps the
// content of its former path, so the data source has to configure it again; updateVisible sets its
// selection, frame and visibility.
CollectionViewItem* CollectionView::makeItem(const QString& identifier, IndexPath path) {
    CollectionViewItem* item = nullptr;
    auto& pool = itemPool_[identifier];
    if (!pool.empty()) {
        item = pool.back();
        pool.pop_back();
    } else {
        const auto factory = itemFactories_.find(identifier);
        TAVRIK_CHECK(factory != itemFactories_.end(), "no item registered under this identifier");
        item = factory->second();
        TAVRIK_CHECK(item != nullptr, "an item factory made nothing");
        item->setParent(content_);
        // recycleItem looks the identifier up here to find the pool the item returns to.
        identifiers_[item] = identifier;
    }
    item->view_ = this;
    item->path_ = path;
    return item;
}

QWidget* CollectionView::makeHeader(const QString& identifier, int section) {
    (void)section;
    auto& pool = headerPool_[identifier];
    if (!pool.empty()) {
        QWidget* header = pool.back();
        pool.pop_back();
        return header;
    }
    const auto factory = headerFactories_.find(identifier);
    TAVRIK_CHECK(factory != headerFactories_.end(), "no header registered under this identifier");
    QWidget* header = factory->second();
    TAVRIK_CHECK(header != nullptr, "a header factory made nothing");
    header->setParent(content_);
    identifiers_[header] = identifier;
    return header;
}

// A section out of range counts as empty, so callers can test a whole path with one comparison
// against this count.
int CollectionView::numberOfItems(int section) const {
    return section >= 0 && section < numberOfSections() ? itemCounts_[size_t(section)] : 0;
}

// Leaves the entry in visibleItems_ for the caller to erase, since callers are iterating over that
// map; recycleHeader erases its own entry.
void CollectionView::recycleItem(CollectionViewItem* item) {
    item->hide();
    const auto id = identifiers_.find(item);
    if (id != identifiers_.end()) {
        itemPool_[id->second].push_back(item);
    } else {
        item->deleteLater();  // not ours to reuse
    }
}

void CollectionView::recycleHeader(int section) {
    const auto found = visibleHeaders_.find(section);
    if (found == visibleHeaders_.end()) return;
    QWidget* header = found->second;
    visibleHeaders_.erase(found);
    header->hide();
    const auto id = identifiers_.find(header);
    if (id != identifiers_.end()) {
        headerPool_[id->second].push_back(header);
    } else {
        header->deleteLater();
    }
}

// Widgets go back to the pools first, so that updateVisible asks the data source for each visible
// cell anew. The selection is kept by position, not by content, and the delegate does not hear of
// paths dropped here.
void CollectionView::reloadData() {
    for (auto& [path, item] : visibleItems_) recycleItem(item);
    visibleItems_.clear();
    while (!visibleHeaders_.empty()) recycleHeader(visibleHeaders_.begin()->first);
    itemCounts_.clear();
    if (dataSource_) {
        const int sections = std::max(0, dataSource_->numberOfSections(*this));
        for (int s = 0; s < sections; ++s) itemCounts_.push_back(std::max(0, dataSource_->numberOfItems(*this, s)));
    }
    std::erase_if(selection_, [&](const IndexPath& p) { return p.item < 0 || p.item >= numberOfItems(p.section); });
    if (anchor_ && anchor_->item >= numberOfItems(anchor_->section)) anchor_.reset();
    relayout();
    updateVisible();
}

// n items need n widths but only n - 1 gaps, hence the one gap added to the available width. With
// the default layout and a viewport 284 wide, 268 is available and (268 + 4) / 68 gives 4 columns;
// without the added gap it would give 3. A viewport too narrow for one item still gets one column.
int CollectionView::columns() const {
    const int available = viewport()->width() - layout_.sectionInset.left() - layout_.sectionInset.right();
    const int step = layout_.itemSize.width() + layout_.interitemSpacing;
    return std::max(1, (available + layout_.interitemSpacing) / step);
}

int CollectionView::sectionHeight(int section) const {
    const int count = numberOfItems(section);
    // Rounds up: 9 items in 4 columns take 3 rows. With the default layout these are 3 * 64 + 2 *
    // 4 = 200 high, and the section is 28 + 4 + 200 + 8 = 240. An empty section keeps its header
    // and insets.
    const int rows = (count + columns() - 1) / columns();
    const int itemsHeight = rows == 0 ? 0 : rows * layout_.itemSize.height() + (rows - 1) * layout_.lineSpacing;
    return layout_.headerHeight + layout_.sectionInset.top() + itemsHeight + layout_.sectionInset.bottom();
}

// Unchecked: the section must exist and relayout must have run since the counts changed.
int CollectionView::sectionTop(int section) const { return sectionTops_[size_t(section)]; }

void CollectionView::relayout() {
    sectionTops_.clear();
    int y = 0;
    for (int s = 0; s < numberOfSections(); ++s) {
        sectionTops_.push_back(y);
        y += sectionHeight(s);
    }
    // Last, because resizing the content can move the scroll bar and so run updateVisible, which
    // reads the section tops.
    content_->resize(viewport()->width(), std::max(y, 1));
}

// Example with the default layout and 4 columns: item 5 of section 0 is in row 1, column 1, at x =
// 8 + 68 = 76 and y = 28 + 4 + 68 = 100.
std::optional<QRect> CollectionView::itemRect(IndexPath path) const {
    if (path.item < 0 || path.item >= numberOfItems(path.section)) return std::nullopt;
    const int cols = columns();
    const int row = path.item / cols, column = path.item % cols;
    const QSize size = layout_.itemSize;
    const int top = sectionTop(path.section) + layout_.headerHeight + layout_.sectionInset.top();
    return QRect(layout_.sectionInset.left() + column * (size.width() + layout_.interitemSpacing),
                 top + row * (size.height() + layout_.lineSpacing), size.width(), size.height());
}

std::optional<QRect> CollectionView::headerRect(int section) const {
    if (section < 0 || section >= numberOfSections() || layout_.headerHeight <= 0) return std::nullopt;
    return QRect(0, sectionTop(section), content_->width(), layout_.headerHeight);
}

std::optional<IndexPath> CollectionView::indexPathAt(QPoint p) const {
    // Finds the first section that starts below the point; the one before it holds the point. With
    // tops 0 and 240, y = 240 belongs to section 1.
    const auto after = std::upper_bound(sectionTops_.begin(), sectionTops_.end(), p.y());
    if (after == sectionTops_.begin()) return std::nullopt;
    const int section = int(after - sectionTops_.begin()) - 1;
    const int top = sectionTop(section) + layout_.headerHeight + layout_.sectionInset.top();
    const int x = p.x() - layout_.sectionInset.left(), y = p.y() - top;
    // Rules out the header and the left and top insets. It must precede the divisions, which round
    // toward zero and would put -5 in column 0.
    if (x < 0 || y < 0) return std::nullopt;
    const int stepX = layout_.itemSize.width() + layout_.interitemSpacing;
    const int stepY = layout_.itemSize.height() + layout_.lineSpacing;
    const int column = x / stepX, row = y / stepY;
    // In the spacing between items, or past the last column: no item.
    if (column >= columns() || x % stepX >= layout_.itemSize.width() || y % stepY >= layout_.itemSize.height()) return std::nullopt;
    // The last row may be partly filled, so a valid column can still lie past the last item.
    const int item = row * columns() + column;
    if (item >= numberOfItems(section)) return std::nullopt;
    return IndexPath{section, item};
}

void CollectionView::updateVisible() {
    // Placing widgets or calling the data source can lead back here; the nested call returns at
    // once, leaving the maps being walked untouched.
    if (updatingVisible_) return;
    updatingVisible_ = true;
    const QRect visible(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
    std::set<IndexPath> wantedItems;
    std::set<int> wantedHeaders;
    for (int s = 0; s < numberOfSections(); ++s) {
        const int top = sectionTop(s);
        // QRect's bottom is the last row inside it, so bottom + 1 is the first row below the
        // viewport.
        if (top >= visible.bottom() + 1 || top + sectionHeight(s) <= visible.top()) continue;
        if (const auto header = headerRect(s); header && header->intersects(visible)) wantedHeaders.insert(s);
        const int cols = columns();
        const int itemsTop = top + layout_.headerHeight + layout_.sectionInset.top();
        const int stepY = layout_.itemSize.height() + layout_.lineSpacing;
        // Starts at the row under the viewport's top edge instead of walking the rows scrolled
        // past; a negative distance means the section's items begin further down, so row 0.
        const int firstRow = std::max(0, (visible.top() - itemsTop) / stepY);
        for (int item = firstRow * cols; item < numberOfItems(s); ++item) {
            const QRect rect = *itemRect({s, item});
            // Tops never decrease with the item number, so nothing after this one can be visible.
            if (rect.top() > visible.bottom()) break;
            if (rect.intersects(visible)) wantedItems.insert({s, item});
        }
    }
    // Let go of what left the view first, so that it can be reused now.
    for (auto it = visibleItems_.begin(); it != visibleItems_.end();) {
        if (wantedItems.count(it->first)) {
            ++it;
            continue;
        }
        recycleItem(it->second);
        it = visibleItems_.erase(it);
    }
    for (auto it = visibleHeaders_.begin(); it != visibleHeaders_.end();) {
        const int section = it->first;
        // Step on before recycling, which erases this entry and would invalidate the iterator.
        ++it;
        if (!wantedHeaders.count(section)) recycleHeader(section);
    }
    if (dataSource_) {
        for (int s : wantedHeaders) {
            if (visibleHeaders_.count(s)) continue;
            QWidget* header = dataSource_->sectionHeader(*this, s);
            if (!header) continue;
            if (header->parentWidget() != content_) header->setParent(content_);
            header->setGeometry(*headerRect(s));
            header->show();
            visibleHeaders_[s] = header;
        }
        for (const IndexPath& path : wantedItems) {
            if (visibleItems_.count(path)) {
                // The cell is still visible but may have moved, for example when a new width
                // changed the number of columns.
                visibleItems_[path]->setGeometry(*itemRect(path));
                continue;
            }
            CollectionViewItem* item = dataSource_->item(*this, path);
            // Nothing is recorded for an empty cell, so the data source is asked for it again at
            // the next update.
            if (!item) continue;
            if (item->parentWidget() != content_) item->setParent(content_);
            item->view_ = this;
            item->path_ = path;
            item->setGeometry(*itemRect(path));
            // A pooled item still carries the selection state of the path it showed before.
            item->setSelected(selection_.count(path) != 0);
            item->show();
            visibleItems_[path] = item;
        }
    }
    for (auto& [section, header] : visibleHeaders_) header->setGeometry(*headerRect(section));
    updatingVisible_ = false;
}

CollectionViewItem* CollectionView::itemAt(IndexPath path) const {
    const auto found = visibleItems_.find(path);
    return found == visibleItems_.end() ? nullptr : found->second;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, item] : visibleItems_) paths.push_back(path);
    return paths;
}

void CollectionView::applySelectionToItems() {
    for (auto& [path, item] : visibleItems_) item->setSelected(selection_.count(path) != 0);
}

// Drops paths that do not exist and leaves the anchor alone. The flags for multiple and empty
// selection are not applied here; they govern clicks.
void CollectionView::setSelectionIndexPaths(const IndexPathSet& paths) {
    selection_.clear();
    for (const IndexPath& p : paths)
        if (p.item >= 0 && p.item < numberOfItems(p.section)) selection_.insert(p);
    applySelectionToItems();
}

void CollectionView::clicked(std::optional<IndexPath> path, Qt::KeyboardModifiers modifiers) {
    const bool toggle = modifiers & Qt::ControlModifier;
    // Ctrl wins when both modifiers are held.
    const bool extend = (modifiers & Qt::ShiftModifier) && !toggle;
    IndexPathSet next = selection_;
    if (!path) {
        if (toggle || extend || !allowsEmptySelection_) return;
        next.clear();
    } else if (toggle) {
        if (next.count(*path)) {
            next.erase(*path);
        } else {
            // With single selection, toggling an item on replaces the one selected before.
            if (!allowsMultipleSelection_) next.clear();
            next.insert(*path);
        }
        anchor_ = *path;
    } else if (extend && allowsMultipleSelection_ && anchor_) {
        // Ordering the ends lets the run go backwards too. From 0/7 to 1/2, with 9 items in
        // section 0, it adds 0/7, 0/8, 1/0, 1/1 and 1/2. The anchor stays, so the next Shift+click
        // starts from the same item.
        const IndexPath from = std::min(*anchor_, *path), to = std::max(*anchor_, *path);
        for (int s = from.section; s <= to.section; ++s) {
            const int first = s == from.section ? from.item : 0;
            const int last = s == to.section ? to.item : numberOfItems(s) - 1;
            for (int i = first; i <= last; ++i) next.insert({s, i});
        }
    } else {
        // Also reached by Shift+click when there is no anchor yet or only single selection is
        // allowed.
        next = {*path};
        anchor_ = *path;
    }
    if (next.empty() && !allowsEmptySelection_) return;
    if (next == selection_) return;
    IndexPathSet selected, deselected;
    // Both sets are sorted, as set_difference requires. Going from {0/1} to {0/2} yields 0/2 as
    // selected and 0/1 as deselected.
    std::set_difference(next.begin(), next.end(), selection_.begin(), selection_.end(), std::inserter(selected, selected.end()));
    std::set_difference(selection_.begin(), selection_.end(), next.begin(), next.end(), std::inserter(deselected, deselected.end()));
    selection_ = std::move(next);
    applySelectionToItems();
    // Last: the delegate may reload or reselect.
    if (delegate_) delegate_->selectionChanged(*this, selected, deselected);
}

void CollectionView::scrollRectToVisible(const QRect& rect) {
    // Forget any pending target of the person's, so that this scroll is not reported as theirs.
    userScrollTarget_.reset();
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    if (rect.top() < bar->value()) {
        bar->setValue(rect.top());
    } else if (rect.bottom() >= bar->value() + height) {
        // Moves just far enough to show the bottom edge: a rect from 168 to 231 in a viewport 200
        // high scrolls to 32. The minimum keeps the top in view when the rect is taller than the
        // viewport.
        bar->setValue(std::min(rect.top(), rect.bottom() - height + 1));
    }
}

void CollectionView::scrollToTop(IndexPath path) {
    userScrollTarget_.reset();
    // The scroll bar limits the value to its range, so a row near the end may stop short of the
    // top.
    if (const auto rect = itemRect(path)) verticalScrollBar()->setValue(rect->top());
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
    updateVisible();
}

void CollectionView::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    updateVisible();
    // Decided, and the target cleared, before any signal goes out, because a handler of scrolled
    // may itself scroll by code.
    const bool byUser = userScrollTarget_ && *userScrollTarget_ == verticalScrollBar()->value();
    if (byUser) userScrollTarget_.reset();
    emit scrolled();
    if (byUser) emit scrolledByUser();
}

}  // namespace tavrik
