/*
 * Shows colour lists as sections of swatches and writes the colour of a chosen swatch into the
 * document as its shape colour. takeSections fills sections_, and the data source methods and
 * didSelect answer from it, so a reload has to take the sections before the collection view asks
 * for its data. Pop-up rows and sections share their numbers, which lets scrolling set the row and
 * a chosen row set the scroll position. The change signals are connected only between
 * viewWillAppear and viewWillDisappear; changes made while hidden are caught by the reload on the
 * next appearance.
 */
#include "chrome/color_palette_view_controller.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "canvas/view_controller.h"
#include "chrome/color_view_controller.h"
#include "chrome/icon_item.h"
#include "document/document.h"
#include "document/text_values.h"
#include "platform/check.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::chrome {

namespace {
// loadView registers the factories under these names, and item() and sectionHeader() ask for them
// by the same names, so both sides have to use the constants.
const char* const kItemIdentifier = "ColorPaletteItem";
const char* const kHeaderIdentifier = "IconSectionHeader";

}  // namespace

// --- ColorSwatch ---------------------------------------------------------

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void ColorSwatch::setColor(const Color& color) {
    needsDisplay_ = !(color == color_);
    if (!needsDisplay_) return;
    color_ = color;
    update();
}

void ColorSwatch::setSelected(bool selected) {
    needsDisplay_ = selected != selected_;
    if (!needsDisplay_) return;
    selected_ = selected;
    update();
}

QColor ColorSwatch::outlineColor() const { return selected_ ? QColor(Qt::darkGray) : palette().color(QPalette::Mid); }

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath outline;
    outline.addRoundedRect(bounds.adjusted(1.5, 1.5, -1.5, -1.5), cornerRadius, cornerRadius);
    const QRectF swatch = bounds.adjusted(2, 2, -2, -2);
    if (color_.alpha < 1) {
        // A checkerboard under a translucent colour.
        p.fillRect(swatch, Qt::white);
        // Cells count from the swatch's corner, and the grey ones have an odd sum of column and
        // row. In a widget 28 wide the field runs from 2 to 26, the columns start at 2, 7, 12, 17
        // and 22, and the last, which would reach 27, is cut at 26 by the intersection.
        const double cell = 5;
        for (double y = swatch.top(); y < swatch.bottom(); y += cell)
            for (double x = swatch.left(); x < swatch.right(); x += cell)
                if (int((x - swatch.left()) / cell + (y - swatch.top()) / cell) % 2)
                    p.fillRect(QRectF(x, y, cell, cell).intersected(swatch), Qt::lightGray);
    }
    p.fillRect(swatch, qt::toQColor(color_));
    // The outline with a faint shadow below.
    p.setPen(QPen(QColor(0, 0, 0, 80), 1));
    p.drawPath(outline.translated(0, 0.5));
    p.setPen(QPen(outlineColor(), 1));
    p.drawPath(outline);
}

// --- ColorPaletteItem ----------------------------------------------------

ColorPaletteItem::ColorPaletteItem(QWidget* parent) : CollectionViewItem(parent) {
    colorSwatch = new ColorSwatch(this);
}

void ColorPaletteItem::resizeEvent(QResizeEvent*) { colorSwatch->setGeometry(rect()); }

void ColorPaletteItem::setSelected(bool selected) {
    const bool changed = selected != isSelected();
    CollectionViewItem::setSelected(selected);
    // The document hears of the user's choice through the palette's delegate,
    // not here: items are also selected again as they scroll back into view.
    if (changed && colorSwatch) colorSwatch->setSelected(selected);
}

// --- ColorPaletteViewController ------------------------------------------

ColorPaletteViewController::ColorPaletteViewController(QObject* parent) : PopOverViewController(parent) {}

// The collection view was given this object as its data source and delegate, so both are withdrawn
// while the object still exists. The pointer is null if no view was loaded or the view was
// destroyed first.
ColorPaletteViewController::~ColorPaletteViewController() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

QString ColorPaletteViewController::displayName() const {
    if (!document()) return {};
    // The window's title is "Name[*] — Tavrik".
    for (QObject* o = representedObject(); o; o = o->parent()) {
        auto* widget = qobject_cast<QWidget*>(o);
        if (!widget || !widget->isWindow()) continue;
        QString title = widget->windowTitle();
        // The cut is at the last separator, so a name that contains one survives: "A — B[*] —
        // suffix" becomes "A — B". A title without a separator is kept whole.
        const qsizetype suffix = title.lastIndexOf(QStringLiteral(" \u2014 "));
        if (suffix >= 0) title.truncate(suffix);
        title.remove(QStringLiteral("[*]"));
        return title;
    }
    return {};
}

QWidget* ColorPaletteViewController::loadView() {
    auto* root = new QWidget;
    root->setMinimumSize(380, 440);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(8, 8, 8, 8);
    popUpButton_ = new QComboBox(root);
    // activated comes from the user's choice and not from setCurrentIndex, so following the scroll
    // does not scroll in turn.
    connect(popUpButton_, &QComboBox::activated, this, [this] { selectItem(); });
    layout->addWidget(popUpButton_);
    collectionView_ = new CollectionView(root);
    CollectionLayout grid;
    grid.itemSize = {28, 28};
    grid.headerHeight = 24;
    grid.interitemSpacing = 2;
    grid.lineSpacing = 2;
    collectionView_->setCollectionLayout(grid);
    collectionView_->setAllowsMultipleSelection(false);
    collectionView_->registerItem(kItemIdentifier, [] { return new ColorPaletteItem; });
    collectionView_->registerHeader(kHeaderIdentifier, [] { return new IconSectionHeader; });
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    // Only the person's scrolling names another list: the scroll that
    // choosing a list makes may stop short of it (a short list at the end).
    connect(collectionView_, &CollectionView::scrolledByUser, this, [this] { syncPopUpWithScroll(); });
    layout->addWidget(collectionView_, 1);
    takeSections();
    return root;
}

// The optional tells "not asked yet" from "asked and none found": with a document but no such
// canvas it holds a null pointer, and that answer is kept too. Without a document nothing is
// stored, so a later call asks again.
std::shared_ptr<ViewController> ColorPaletteViewController::viewController() {
    if (!viewController_) {
        std::shared_ptr<ViewController> canvas;
        if (Document* doc = document())
            if (auto* link = dynamic_cast<ViewController*>(doc->viewController())) canvas = link->shared_from_this();
        // Fixed only once there was a document to ask.
        if (!document()) return nullptr;
        viewController_ = canvas;
    }
    return *viewController_;
}

// A null result is not remembered, so the list is asked for again until there is one. From then on
// the same list object is returned, the one viewWillAppear connects to.
std::shared_ptr<ColorList> ColorPaletteViewController::documentColorList() {
    if (documentList_) return documentList_;
    const std::shared_ptr<ViewController> canvas = viewController();
    if (!canvas) return nullptr;
    documentList_ = canvas->colorList();
    return documentList_;
}

std::shared_ptr<const ColorList> ColorPaletteViewController::colorList(int section) {
    if (section == 0) return documentColorList();
    return sections_.list(size_t(section));
}

void ColorPaletteViewController::takeSections() {
    ColorListRegistry& registry = registry_ ? *registry_ : colorLists();
    sections_ = ColorListSections(documentColorList(), registry);
}

void ColorPaletteViewController::reloadLists() {
    takeSections();
    if (!popUpButton_) return;
    const QSignalBlocker blocker(popUpButton_);
    popUpButton_->clear();
    // Row 0 is added even when the name is empty, so that row s stays section s for the lists that
    // follow.
    popUpButton_->addItem(displayName());
    for (size_t s = 1; s < sections_.sectionCount(); ++s) popUpButton_->addItem(QString::fromStdString(sections_.title(s)));
    syncPopUpWithScroll();
}

void ColorPaletteViewController::syncPopUpWithScroll() {
    if (!collectionView_ || !popUpButton_) return;
    const std::vector<IndexPath> visible = collectionView_->indexPathsForVisibleItems();
    if (visible.empty()) return;
    const QSignalBlocker blocker(popUpButton_);
    popUpButton_->setCurrentIndex(visible.front().section);
}

void ColorPaletteViewController::selectItem() {
    if (!collectionView_ || !popUpButton_) return;
    const int section = popUpButton_->currentIndex();
    if (section < 0) return;
    collectionView_->scrollToTop({section, 0});
}

// The sections are renewed before reloadData, because the counts, cells and headers are answered
// from them.
void ColorPaletteViewController::colorListChanged() {
    reloadLists();
    if (collectionView_) collectionView_->reloadData();
}

void ColorPaletteViewController::viewWillAppear() {
    // The view loads before it appears, also when the popover asks for it only afterwards.
    view();
    PopOverViewController::viewWillAppear();
    reloadLists();
    if (collectionView_) collectionView_->reloadData();
    // A second appearance without a disappearance in between would otherwise connect twice and
    // reload twice for each change.
    if (observing_) return;
    observing_ = true;
    ColorListRegistry& registry = registry_ ? *registry_ : colorLists();
    registryConnection_ = registry.changed.connect([this] { colorListChanged(); });
    // documentList_ is set during reloadLists above, if there is a canvas with a list, so this
    // connection has to come after it.
    if (documentList_) documentListConnection_ = documentList_->changed.connect([this] { colorListChanged(); });
}

void ColorPaletteViewController::viewWillDisappear() {
    PopOverViewController::viewWillDisappear();
    observing_ = false;
    registryConnection_.disconnect();
    documentListConnection_.disconnect();
}

int ColorPaletteViewController::numberOfSections(CollectionView&) { return int(sections_.sectionCount()); }

// The negative test comes before the cast, since size_t(-1) would be a huge section number.
int ColorPaletteViewController::numberOfItems(CollectionView&, int section) {
    return section < 0 ? 0 : int(sections_.itemCount(size_t(section)));
}

CollectionViewItem* ColorPaletteViewController::item(CollectionView& view, IndexPath path) {
    auto* cell = dynamic_cast<ColorPaletteItem*>(view.makeItem(kItemIdentifier, path));
    TAVRIK_CHECK(cell, "the colour palette's cells are ColorPaletteItems");
    const std::shared_ptr<const ColorList> list = sections_.list(size_t(path.section));
    std::string key;
    if (list) {
        const std::vector<std::string> keys = list->allKeys();
        // A position outside the keys, as after the list became shorter, leaves the key empty; the
        // cell then gets the clear colour and an empty tooltip instead of keeping earlier ones.
        if (path.item >= 0 && path.item < int(keys.size())) key = keys[size_t(path.item)];
    }
    if (cell->colorSwatch) {
        const std::optional<Color> color = list && !key.empty() ? list->colorWithKey(key) : std::nullopt;
        cell->colorSwatch->setColor(color.value_or(Color::clear()));
    }
    cell->setToolTip(QString::fromStdString(key));
    cell->document = document();
    return cell;
}

QWidget* ColorPaletteViewController::sectionHeader(CollectionView& view, int section) {
    auto* header = dynamic_cast<IconSectionHeader*>(view.makeHeader(kHeaderIdentifier, section));
    TAVRIK_CHECK(header && header->label && header->label3, "the colour palette's headers are IconSectionHeaders");
    header->label->setText(QString::fromStdString(sections_.title(size_t(section))));
    header->setCount((long long)sections_.itemCount(size_t(section)));
    return header;
}

// Finds the key by its position in allKeys() just as item() does, so the document gets the colour
// shown as long as the list has not changed in between. The view is set to single selection, so
// the first path is the choice; an empty set changes nothing.
void ColorPaletteViewController::didSelect(CollectionView& view, const IndexPathSet& paths) {
    Document* doc = document();
    if (!doc || paths.empty()) return;
    const IndexPath path = *paths.begin();
    const std::shared_ptr<const ColorList> list = sections_.list(size_t(path.section));
    if (!list) return;
    const std::vector<std::string> keys = list->allKeys();
    if (path.item < 0 || path.item >= int(keys.size())) return;
    const Color color = list->colorWithKey(keys[size_t(path.item)]).value_or(Color::clear());
    (void)view;
    doc->setShapeColor(color);
}

}  // namespace tavrik::chrome
