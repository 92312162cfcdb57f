#pragma once

// The tile palette popover's controller: a segmented control over a grid of
// every tile kind, in the titled sections of one of nine categories. The
// cells' selection mirrors the canvas's selected kinds both ways: the user's
// selection changes go to the canvas as its undoable tool operations, and
// every change of the canvas's selection comes back through the window
// controller (`tools`, then updateSelection).

#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chrome/collection_view.h"
#include "chrome/palette_categories.h"
#include "chrome/popover_view_controller.h"
#include "chrome/segmented_control.h"
#include "tiling/shapes.h"

class QAction;

namespace tavrik {
class ViewController;
}

namespace tavrik::chrome {

class IconMenuViewController : public PopOverViewController, public CollectionViewDataSource, public CollectionViewDelegate {
    Q_OBJECT
    Q_PROPERTY(int category READ category WRITE setCategory NOTIFY categoryChanged)
public:
    static constexpr const char* kSceneName = "Icon Menu View Controller";

    explicit IconMenuViewController(QObject* parent = nullptr);
    ~IconMenuViewController() override;

    // The outlets, set when the view loads.
    CollectionView* collectionView() const { return collectionView_; }
    SegmentedControl* segmentedControl() const { return segmentedControl_; }

    // The category shown, an index of Category. Restored window state may
    // set it before the view exists; the view then opens on it.
    int category() const { return category_; }
    void setCategory(int category);

    // The canvas's selected kinds as the window controller last pushed them.
    std::vector<Shapes> tools{Shapes::decagon};

    // The grouping: per category, per section, the kinds in cell order, the titles and the angle category's angles.
    const std::vector<Sections>& items() const { return categories_.items; }
    const std::vector<std::vector<std::string>>& sectionNames() const { return categories_.sectionNames; }
    const std::vector<double>& sectionAngles() const { return categories_.sectionAngles; }
    // For fixtures: replaces the grouping that the next refresh would rebuild.
    PaletteCategories& categories() { return categories_; }

    virtual void updateSectionNames();
    virtual void updateSegmentMenus();
    virtual void updateItems();
    virtual void updateSelection();
    // Items, names, menus, reload and selection; only once the view is loaded.
    void refresh();

    // A segment menu's entry: switch to its category, then scroll to its section.
    void scrollToRow(QAction* menuItem);
    void scrollToRow(std::optional<int> category, int section);

    void viewWillAppear() override;

    // The canvas of the represented document, fixed at its first read.
    std::shared_ptr<ViewController> viewController();

    // Data source and delegate of the grid.
    int numberOfSections(CollectionView& view) override;
    int numberOfItems(CollectionView& view, int section) override;
    CollectionViewItem* item(CollectionView& view, IndexPath path) override;
    QWidget* sectionHeader(CollectionView& view, int section) override;
    void didSelect(CollectionView& view, const IndexPathSet& paths) override;
    void didDeselect(CollectionView& view, const IndexPathSet& paths) override;
    void selectionChanged(CollectionView& view, const IndexPathSet& selected, const IndexPathSet& deselected) override;

signals:
    void categoryChanged(int category);

protected:
    QWidget* loadView() override;

private:
    std::vector<Shapes> kindsAt(const IndexPathSet& paths) const;
    const Sections* shownSections() const;

    QPointer<CollectionView> collectionView_;
    QPointer<SegmentedControl> segmentedControl_;
    PaletteCategories categories_;
    std::optional<std::shared_ptr<ViewController>> viewController_;
    int category_ = int(Category::tavrik);
};

// The segment titles, one per category.
QString categoryTitle(int category);

}  // namespace tavrik::chrome
