#pragma once

// The colour palette popover: the document's own colour list (the distinct
// tile colours on the canvas when first asked), then every registered
// list, each a section of swatches under a header with its name and count.
// A pop-up names the lists, jumps to one and follows the scrolling. Choosing
// a swatch makes its colour the document's shape colour. The sections are a
// snapshot taken at each reload, so a list removed while shown stays valid
// until the palette reloads, which a change of the registry makes it do.

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "chrome/collection_view.h"
#include "chrome/popover_view_controller.h"
#include "platform/color.h"
#include "platform/color_list.h"

namespace tavrik {
class Document;
class ViewController;
}  // namespace tavrik

namespace tavrik::chrome {

class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    Color color() const { return color_; }
    void setColor(const Color& color);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    double cornerRadius = 3;
    // The outline: dark grey when selected, the grid colour otherwise.
    QColor outlineColor() const;
    // Whether the last change asked for a repaint (tests read it).
    bool needsDisplay() const { return needsDisplay_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color color_ = Color::black();
    bool selected_ = false;
    bool needsDisplay_ = false;
};

class ColorPaletteItem : public CollectionViewItem {
    Q_OBJECT
public:
    explicit ColorPaletteItem(QWidget* parent = nullptr);
    ColorSwatch* colorSwatch = nullptr;
    Document* document = nullptr;  // the represented document, or none
    void setSelected(bool selected) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class ColorPaletteViewController : public PopOverViewController, public CollectionViewDataSource, public CollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Color Palette View Controller";

    explicit ColorPaletteViewController(QObject* parent = nullptr);
    ~ColorPaletteViewController() override;

    QComboBox* popUpButton() const { return popUpButton_; }
    CollectionView* collectionView() const { return collectionView_; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    // The pop-up's items anew (the document's name, then every list), then its selection.
    virtual void reloadLists();
    // The pop-up names the lowest section with a visible swatch.
    virtual void syncPopUpWithScroll();
    // Scrolls to the section the pop-up names.
    virtual void selectItem();
    // Section 0: the canvas's list (null without a canvas); then the registry's.
    virtual std::shared_ptr<const ColorList> colorList(int section);
    // A list changed, or one was added or removed.
    void colorListChanged();

    // The lists come from here; the process's registry unless set.
    void setRegistry(ColorListRegistry* registry) { registry_ = registry; }

    int numberOfSections(CollectionView& view) override;
    int numberOfItems(CollectionView& view, int section) override;
    CollectionViewItem* item(CollectionView& view, IndexPath path) override;
    QWidget* sectionHeader(CollectionView& view, int section) override;
    void didSelect(CollectionView& view, const IndexPathSet& paths) override;

    std::shared_ptr<ViewController> viewController();
    // The canvas's own list: its tiles' distinct colours when first asked, kept afterwards.
    std::shared_ptr<ColorList> documentColorList();

protected:
    QWidget* loadView() override;

    // The represented document's name as its window shows it; empty without one.
    QString displayName() const;

private:
    void takeSections();

    QPointer<QComboBox> popUpButton_;
    QPointer<CollectionView> collectionView_;
    ColorListRegistry* registry_ = nullptr;
    ColorListSections sections_;
    std::optional<std::shared_ptr<ViewController>> viewController_;
    std::shared_ptr<ColorList> documentList_;
    ChangeSignal::Connection registryConnection_;
    ChangeSignal::Connection documentListConnection_;
    bool observing_ = false;
};

}  // namespace tavrik::chrome
