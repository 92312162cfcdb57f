/*
 * Fills the palette's grid from a grouping of the catalogue's kinds and carries selection between
 * the grid and the canvas. A refresh regroups the kinds with the canvas's present counts and
 * recent tools, rebuilds names and segment menus, reloads the grid and then selects the cells of
 * `tools`. The grid's questions about sections, cells and headers are answered from that one
 * grouping, so an index path has meaning only until the next regrouping or category change. In the
 * other direction, selected index paths become kinds, which reach the canvas as tool operations.
 */
#include "chrome/icon_menu_view_controller.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "canvas/view_controller.h"
#include "chrome/angle_fraction.h"
#include "chrome/icon_item.h"
#include "chrome/kind_measures.h"
#include "document/document.h"
#include "platform/check.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {

namespace {

// These identifiers tie the registrations in loadView to the makeItem and makeHeader calls; both
// sides must use the same string.
const char* const kItemIdentifier = "IconItem";
const char* const kHeaderIdentifier = "IconSectionHeader";
const char* const kSectionTag = "tag";

// The catalogue's measures, read once.
std::span<const KindMeasure> catalogueKinds() {
    // The static owns the measures, so the returned span stays valid after the call.
    static const std::vector<KindMeasure> kinds = kindMeasures(catalogueMeasureRows());
    return kinds;
}

// The canvas's usage, as the categories read it.
struct UsageSnapshot {
    std::vector<int> counts;
    std::vector<Shapes> recent;
    Usage usage() const { return {counts, recent}; }
};

UsageSnapshot usageOf(const ViewController& canvas) {
    UsageSnapshot snapshot;
    snapshot.counts.reserve(canvas.placed().counts().size());
    // The canvas counts in 64 bits, the categories in int: a larger count stops at the limit
    // instead of wrapping, so 3000000000 becomes 2147483647.
    for (int64_t n : canvas.placed().counts()) snapshot.counts.push_back(int(std::min<int64_t>(n, INT32_MAX)));
    snapshot.recent = recentTools();
    return snapshot;
}

}  // namespace

QString categoryTitle(int category) {
    static const char* const titles[kCategoryCount] = {"Used",   "Tavrik", "Regular",  "Penrose",  "Angle",
                                                       "Edges",  "Convex", "Families", "Symmetry"};
    // setCategory accepts any integer, so an index without a title gives an empty string here
    // instead of reading past the array.
    return category >= 0 && category < kCategoryCount ? QString::fromUtf8(titles[category]) : QString();
}

IconMenuViewController::IconMenuViewController(QObject* parent) : PopOverViewController(parent) {}

IconMenuViewController::~IconMenuViewController() {
    // The grid may outlive this controller and must not call back into it. When the grid goes
    // first, the QPointer reads null and there is nothing to detach.
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

QWidget* IconMenuViewController::loadView() {
    auto* root = new QWidget;
    root->setMinimumSize(640, 560);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    segmentedControl_ = new SegmentedControl(root);
    segmentedControl_->setSegmentCount(kCategoryCount);
    for (int i = 0; i < kCategoryCount; ++i) segmentedControl_->setLabel(i, categoryTitle(i));
    segmentedControl_->setSelectedSegment(category_);
    // These two connections form a circle: a click sets the category, and its change sets the
    // segment. It ends because setCategory emits nothing when the category stays the same.
    connect(segmentedControl_, &SegmentedControl::activated, this, [this](int segment) { setCategory(segment); });
    connect(this, &IconMenuViewController::categoryChanged, segmentedControl_, &SegmentedControl::setSelectedSegment);
    layout->addWidget(segmentedControl_, 0, Qt::AlignHCenter);

    collectionView_ = new CollectionView(root);
    CollectionLayout grid;
    grid.itemSize = {76, 92};
    grid.headerHeight = 26;
    collectionView_->setCollectionLayout(grid);
    collectionView_->setAllowsMultipleSelection(true);
    collectionView_->setAllowsEmptySelection(false);
    // The cell factory runs later, when the grid needs a cell, so it captures a guarded pointer:
    // if the root is gone by then, the cell gets null and its preview does nothing.
    QPointer<QWidget> palette = root;
    collectionView_->registerItem(kItemIdentifier, [palette] {
        auto* cell = new IconItem;
        cell->setPaletteView(palette);
        return cell;
    });
    collectionView_->registerHeader(kHeaderIdentifier, [] { return new IconSectionHeader; });
    // Connected after the registrations, so that any cell or header the grid asks for from here on
    // has its factory.
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    layout->addWidget(collectionView_, 1);

    updateItems();
    updateSectionNames();
    updateSegmentMenus();
    return root;
}

// The new value is stored before the signal goes out, so listeners already read it. Before the
// view is loaded only the value and the signal change; loadView then starts from the stored
// category.
void IconMenuViewController::setCategory(int category) {
    const int previous = category_;
    category_ = category;
    if (category == previous) return;
    emit categoryChanged(category);
    if (!collectionView_) return;
    refresh();
}

// The order matters: the menus are made from the section names, the reload reads grouping and
// names for its cells and headers, and the selection comes last because its index paths must refer
// to the reloaded sections.
void IconMenuViewController::refresh() {
    if (!collectionView_) return;
    updateItems();
    updateSectionNames();
    updateSegmentMenus();
    collectionView_->reloadData();
    updateSelection();
}

void IconMenuViewController::viewWillAppear() {
    // The view loads before it appears, also when the popover asks for it only afterwards.
    view();
    PopOverViewController::viewWillAppear();
    // Counts and tools may have changed while the popover was closed, so each opening regroups
    // everything.
    refresh();
}

std::shared_ptr<ViewController> IconMenuViewController::viewController() {
    // The outer optional records that the lookup was made, apart from its result. A null canvas is
    // remembered too: a first call without a document fixes null for this controller's lifetime,
    // so callers that may run early must test document() first.
    if (!viewController_) {
        std::shared_ptr<ViewController> canvas;
        if (Document* doc = document())
            if (auto* link = dynamic_cast<ViewController*>(doc->viewController()))
                canvas = link->shared_from_this();
        viewController_ = canvas;
    }
    return *viewController_;
}

void IconMenuViewController::updateItems() {
    // Without a represented document there is no canvas to count, and the
    // canvas is not fixed yet: it is looked up only when one is shown.
    std::shared_ptr<ViewController> canvas =
        document() || viewController_ ? viewController() : nullptr;
    if (!canvas) {
        // A null usage stands for no canvas; the catalogue is still grouped, so a grouping exists
        // before a document is represented.
        categories_.updateItems(catalogueKinds(), nullptr);
        return;
    }
    const UsageSnapshot snapshot = usageOf(*canvas);
    const Usage usage = snapshot.usage();
    categories_.updateItems(catalogueKinds(), &usage);
}

void IconMenuViewController::updateSectionNames() {
    std::shared_ptr<ViewController> canvas =
        document() || viewController_ ? viewController() : nullptr;
    // Without a canvas the earlier names stay as they are, possibly none, and updateSegmentMenus
    // and sectionHeader both cope with that.
    if (!canvas) return;
    const UsageSnapshot snapshot = usageOf(*canvas);
    const Usage usage = snapshot.usage();
    categories_.updateSectionNames(catalogueKinds(), &usage);
}

void IconMenuViewController::updateSegmentMenus() {
    const auto& names = categories_.sectionNames;
    if (names.empty()) return;
    TAVRIK_CHECK(segmentedControl_, "the palette's segment menus need the segmented control");
    for (int i = 0; i < int(names.size()) && i < segmentedControl_->segmentCount(); ++i) {
        auto menu = std::make_unique<QMenu>();
        for (int j = 0; j < int(names[size_t(i)].size()); ++j) {
            const std::string& title = names[size_t(i)][size_t(j)];
            // Titles with decimals (angles that are not whole degrees) get no entry.
            if (title.find('.') != std::string::npos) continue;
            QAction* action = menu->addAction(QString::fromStdString(title));
            // The entry carries its category as data and its section as a property for
            // scrollToRow(QAction*). The connection below captures the same two numbers by value,
            // so it does not need the entry to survive until the queued call runs.
            action->setData(i);
            action->setProperty(kSectionTag, j);
            // Queued: the switch it may make rebuilds this menu, which must
            // not go while it is still sending the signal.
            connect(action, &QAction::triggered, this, [this, i, j] { scrollToRow(i, j); }, Qt::QueuedConnection);
        }
        segmentedControl_->setMenu(i, std::move(menu));
    }
}

void IconMenuViewController::scrollToRow(QAction* menuItem) {
    TAVRIK_CHECK(collectionView_, "scrolling the palette needs its grid");
    if (!menuItem) return;
    // Read the entry first: switching the category rebuilds the menus, and the entry with them.
    bool isInteger = false;
    const int category = menuItem->data().toInt(&isInteger);
    // An entry without the property reads as section 0. Data that is no number leaves isInteger
    // false, and the scroll then stays in the category shown.
    const int section = menuItem->property(kSectionTag).toInt();
    scrollToRow(isInteger ? std::optional<int>(category) : std::nullopt, section);
}

void IconMenuViewController::scrollToRow(std::optional<int> category, int section) {
    TAVRIK_CHECK(collectionView_, "scrolling the palette needs its grid");
    // The switch comes first because a section index counts within its category. setCategory
    // reloads the grid before it returns, so the header looked up next belongs to the new
    // sections.
    if (category) setCategory(*category);
    const std::optional<QRect> header = collectionView_->headerRect(section);
    if (!header) return;
    // The header is made visible last, so that bringing the section's first cell to the top does
    // not leave its title out of sight.
    collectionView_->scrollToTop({section, 0});
    collectionView_->scrollRectToVisible(*header);
}

// Gives null when category_ has no entry in the grouping, as before the first updateItems or for
// an index out of range; the grid then has no sections. The pointer leads into categories_, so do
// not keep it across a regrouping.
const Sections* IconMenuViewController::shownSections() const {
    if (category_ < 0 || category_ >= int(categories_.items.size())) return nullptr;
    return &categories_.items[size_t(category_)];
}

int IconMenuViewController::numberOfSections(CollectionView&) {
    const Sections* sections = shownSections();
    return sections ? int(sections->size()) : 0;
}

int IconMenuViewController::numberOfItems(CollectionView&, int section) {
    const Sections* sections = shownSections();
    // An unknown section counts as empty here, while item and sectionHeader treat it as an error.
    if (!sections || section < 0 || section >= int(sections->size())) return 0;
    return int((*sections)[size_t(section)].size());
}

CollectionViewItem* IconMenuViewController::item(CollectionView& view, IndexPath path) {
    auto* cell = dynamic_cast<IconItem*>(view.makeItem(kItemIdentifier, path));
    TAVRIK_CHECK(cell, "the palette's cells are IconItems");
    const Sections* sections = shownSections();
    TAVRIK_CHECK(sections && path.section >= 0 && path.section < int(sections->size()) && path.item >= 0 &&
                     path.item < int((*sections)[size_t(path.section)].size()),
                 "a palette index path outside the category");
    const Shapes kind = (*sections)[size_t(path.section)][size_t(path.item)];
    // Unlike updateItems, this asks for the canvas unconditionally, so cells can be made only once
    // a document is represented.
    const std::shared_ptr<ViewController> canvas = viewController();
    TAVRIK_CHECK(canvas, "the palette's cells need the document's canvas");
    const int64_t count = canvas->placed().count(kind);
    cell->setPlacedCount(count);
    cell->setFigure(figures().pointer(kind));
    // configure shows the figure set just before, so it has to follow setFigure.
    cell->configure();
    const auto& recent = recentTools();
    // Placed tiles outrank recency: a kind with 3 tiles is used even if it is also among the
    // recent tools; with 0 tiles it is recent if listed there, otherwise unused.
    const ItemStatus status = count >= 1 ? ItemStatus::used
                              : std::find(recent.begin(), recent.end(), kind) != recent.end() ? ItemStatus::recent
                                                                                              : ItemStatus::unused;
    cell->setStatus(status);
    return cell;
}

QWidget* IconMenuViewController::sectionHeader(CollectionView& view, int section) {
    auto* header = dynamic_cast<IconSectionHeader*>(view.makeHeader(kHeaderIdentifier, section));
    TAVRIK_CHECK(header && header->label && header->label2 && header->label3, "the palette's headers are IconSectionHeaders");
    const Sections* sections = shownSections();
    TAVRIK_CHECK(sections && section >= 0 && section < int(sections->size()), "a palette section outside the category");
    // Angle sections take their title from the number in sectionAngles, which runs parallel to the
    // sections, and are the only ones to fill the second label.
    if (category_ == int(Category::angle)) {
        TAVRIK_CHECK(section < int(categories_.sectionAngles.size()), "an angle section without its angle");
        const double angle = categories_.sectionAngles[size_t(section)];
        header->setAngle(angle);
        header->label2->setText(QString::fromStdString(fractionText(turnFraction(angle))));
    } else {
        const auto& names = categories_.sectionNames;
        // There may be fewer names than sections, since updateSectionNames does nothing without a
        // canvas; the title is then blank.
        const bool hasTitle = category_ < int(names.size()) && section < int(names[size_t(category_)].size());
        header->label->setText(hasTitle ? QString::fromStdString(names[size_t(category_)][size_t(section)]) : QString());
        // Cleared explicitly, so that a header that served an angle section before does not keep
        // its fraction.
        header->label2->setText(QString());
    }
    header->setCount((long long)(*sections)[size_t(section)].size());
    return header;
}

// Keeps the order of the path set, with each kind at its first occurrence. The paths must belong
// to the category now shown; one beyond its bounds fails the check.
std::vector<Shapes> IconMenuViewController::kindsAt(const IndexPathSet& paths) const {
    const Sections* sections = shownSections();
    TAVRIK_CHECK(sections, "a palette selection outside the categories");
    std::vector<Shapes> kinds;
    for (const IndexPath& path : paths) {
        TAVRIK_CHECK(path.section >= 0 && path.section < int(sections->size()) && path.item >= 0 &&
                         path.item < int((*sections)[size_t(path.section)].size()),
                     "a palette index path outside the category");
        const Shapes kind = (*sections)[size_t(path.section)][size_t(path.item)];
        // A kind shown in several sections is one tool.
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
    return kinds;
}

void IconMenuViewController::didSelect(CollectionView&, const IndexPathSet& paths) {
    if (paths.empty()) return;
    const std::vector<Shapes> kinds = kindsAt(paths);
    const std::shared_ptr<ViewController> canvas = viewController();
    TAVRIK_CHECK(canvas, "the palette's selection needs the document's canvas");
    // When multi is the only tool, the chosen kinds replace it; adding them would leave it
    // selected beside them.
    if (canvas->selectedTools() == std::set<Shapes>{Shapes::multi})
        canvas->selectTools(kinds);
    else
        canvas->addTools(kinds);
}

void IconMenuViewController::didDeselect(CollectionView&, const IndexPathSet& paths) {
    if (paths.empty()) return;
    const std::vector<Shapes> kinds = kindsAt(paths);
    const std::shared_ptr<ViewController> canvas = viewController();
    TAVRIK_CHECK(canvas, "the palette's selection needs the document's canvas");
    // Deselecting one cell removes its kind even if another section still shows it selected;
    // updateSelection corrects the remaining cells when the changed tools come back.
    canvas->removeTools(kinds);
}

void IconMenuViewController::selectionChanged(CollectionView& view, const IndexPathSet& selected,
                                              const IndexPathSet& deselected) {
    // A click that replaces the selection is one tool change, so one undo
    // step, not a removal followed by an addition.
    if (!selected.empty() && !deselected.empty()) {
        // selectTools replaces the canvas's tools, so it needs the grid's whole selection: passing
        // only `selected` would drop the kinds of cells that stayed selected.
        const std::vector<Shapes> kinds = kindsAt(view.selectionIndexPaths());
        const std::shared_ptr<ViewController> canvas = viewController();
        TAVRIK_CHECK(canvas, "the palette's selection needs the document's canvas");
        canvas->selectTools(kinds);
        return;
    }
    CollectionViewDelegate::selectionChanged(view, selected, deselected);
}

// Marks each cell whose kind is in `tools`, so a kind listed in three sections selects three
// cells. If the category shows none of the tools, the set passed on is empty.
void IconMenuViewController::updateSelection() {
    const Sections* sections = shownSections();
    if (!sections || !collectionView_) return;
    IndexPathSet paths;
    for (Shapes tool : tools) {
        if (tool == Shapes::multi) continue;
        for (int j = 0; j < int(sections->size()); ++j) {
            const Section& section = (*sections)[size_t(j)];
            for (int k = 0; k < int(section.size()); ++k)
                if (section[size_t(k)] == tool) paths.insert({j, k});
        }
    }
    collectionView_->setSelectionIndexPaths(paths);
}

}  // namespace tavrik::chrome
