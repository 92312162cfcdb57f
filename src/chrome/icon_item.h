#pragma once

// The tile palette's cell: one kind's picture, name, corner count (for kinds
// whose corners are all alike) and placed count, coloured by selection,
// highlight and usage. Holding the right button on a cell grows an enlarged
// picture of the tile over the palette and marks its first corners with
// their angles; releasing it shrinks the picture back into the cell.
// Also the section header shared with the colour palette, and the image view.

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "chrome/collection_view.h"
#include "platform/drawing_context.h"

namespace tavrik {

class Figure;

enum class ItemStatus { unused, used, recent };

// Shows a picture drawn on demand, scaled proportionally up or down and
// centred, as the preview's enlarged tile and the cell's picture.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    void setImage(std::optional<DeferredImage> image);
    const std::optional<DeferredImage>& image() const { return image_; }
    // Where the picture lands inside the view.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<DeferredImage> image_;
};

// Three labels in a row: a title, a second text and a count.
class IconSectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit IconSectionHeader(QWidget* parent = nullptr);
    // The angle category's title: the angle with at most two decimals and "°".
    void setAngle(double degrees);
    void setCount(long long count);

    QLabel* label = nullptr;
    QLabel* label2 = nullptr;
    QLabel* label3 = nullptr;
};

class IconItem : public CollectionViewItem {
    Q_OBJECT
public:
    explicit IconItem(QWidget* parent = nullptr);
    ~IconItem() override;

    // The view the preview covers, normally the palette's; without it the
    // preview and the enlarged image do nothing.
    void setPaletteView(QWidget* paletteView);
    QWidget* paletteView() const { return paletteView_; }
    // Ends an open preview: markers off, the picture back into the cell (at
    // once when the cell or the palette is no longer shown).
    void endPreview();

    // The kind shown. Figures are shared and never changed; the first is a
    // bare triangle figure of our own, never built.
    void setFigure(std::shared_ptr<const Figure> figure);
    const Figure& figure() const { return *figure_; }
    // Shows the figure: corner count, name, picture and the enlarged picture.
    void configure();
    // The number of tiles of the kind on the canvas; 0 shows nothing.
    void setPlacedCount(long long count);
    ItemStatus status() const { return status_; }
    // Re-styles the cell when the status changes.
    void setStatus(ItemStatus status);

    void setSelected(bool selected) override;
    void setHighlightState(HighlightState state) override;

    QColor backgroundColor() const;
    void updateAppearance();

    // What updateAppearance chose, for the box's painting.
    QColor boxFillColor() const { return fill_; }
    QColor boxBorderColor() const { return border_; }
    int boxBorderWidth() const { return borderWidth_; }

    // The marker circles and angle labels of the preview now shown; at most
    // one preview shows markers at a time.
    static const std::vector<QPointer<QWidget>>& markerLayers();
    static const std::vector<QPointer<QLabel>>& markerLabels();
    static void removeMarkers();
    // Draws the markers and labels of the cell's figure over the palette view,
    // on the picture centred in it, while the right button is held.
    void showMarkers();
    ImageView* detailView();  // made on first use

    // The outlets: corner count, placed count, name and picture.
    QLabel* label = nullptr;
    QLabel* countLabel = nullptr;
    QLabel* textField = nullptr;
    ImageView* imageView = nullptr;

    // Animation lengths in milliseconds: opening, growing and shrinking.
    static constexpr int kOpenDuration = 10;
    static constexpr int kGrowDuration = 250;
    static constexpr int kShrinkDuration = 100;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void rightMouseDown(int clickCount);
    void rightMouseUp();
    QRect imageFrameInPalette() const;
    void animateDetail(const QRect& to, int duration, std::function<void()> done);

    std::shared_ptr<const Figure> figure_;
    ItemStatus status_ = ItemStatus::unused;
    QPointer<QWidget> paletteView_;
    QPointer<ImageView> detailView_;
    QPointer<QPropertyAnimation> animation_;
    std::shared_ptr<const Figure> previewFigure_;  // the kind an open preview shows
    bool rightButtonDown_ = false;
    QColor fill_;
    QColor border_;
    int borderWidth_ = 0;
};

// The text of a preview's degree label: at most one decimal and "°" ("-108°").
QString degreeText(double degrees);

}  // namespace tavrik
