/*
 * Shows one figure as a palette cell and opens a large preview of it while the right button is
 * held. setFigure drops the old pictures and configure, called after it, builds the new ones. A
 * press animates the picture from the cell to the whole palette view, then marks the figure's
 * corners; the release or the hiding of the palette ends that. The preview's owner, the
 * application event filter and the marker lists are shared between cells, which keeps one preview
 * open at a time.
 */
#include "chrome/icon_item.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "chrome/angle_fraction.h"
#include "chrome/palette_categories.h"
#include "platform/check.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/figure.h"
#include "tiling/shapes.h"

namespace tavrik {

namespace {

QColor rgba(double r, double g, double b, double a) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

void setTextColor(QLabel* label, const QColor& color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// One corner marker of the preview: a circle of 36 points around its centre.
class MarkerView : public QWidget {
public:
    static constexpr int kDiameter = 36;
    static constexpr int kMargin = 4;  // room for the shadow

    MarkerView(QWidget* parent, QColor fill) : QWidget(parent), fill_(fill) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setProperty("fillColor", fill);
        // The widget is 36 + 2 * 4 = 44 on a side with the circle in its middle, so centring the
        // widget on a corner also centres the circle.
        resize(kDiameter + 2 * kMargin, kDiameter + 2 * kMargin);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(4);
        shadow->setOffset(0, 0);
        shadow->setColor(rgba(0, 0, 0, 0.7956710 * 0.5));
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(rgba(0.6, 0.6, 0.6, 0.7978917), 1));
        painter.setBrush(fill_);
        painter.drawEllipse(QRectF(kMargin, kMargin, kDiameter, kDiameter));
    }

private:
    QColor fill_;
};

// Shared by all cells. The markers are children of the palette view, so the guarded pointers turn
// null if the view deletes them first.
std::vector<QPointer<QWidget>>& markerLayerList() {
    static std::vector<QPointer<QWidget>> list;
    return list;
}

std::vector<QPointer<QLabel>>& markerLabelList() {
    static std::vector<QPointer<QLabel>> list;
    return list;
}

// The cell whose preview is open, and what ends it: the right button's
// release wherever it lands (the grid may have scrolled the cell away and
// handed it to another kind), or the palette going off the screen.
QPointer<IconItem>& previewOwner() {
    static QPointer<IconItem> owner;
    return owner;
}

class PreviewEnd : public QObject {
public:
    // One instance serves the whole process and is not deleted; installing and removing the filter
    // must name this same object.
    static PreviewEnd& shared() {
        static auto* watcher = new PreviewEnd;
        return *watcher;
    }

protected:
    // Installed on the application while a preview is open, so it sees events for other widgets
    // too. It returns false throughout, which lets the event go on to its receiver; the cell's own
    // release handler may therefore run after the preview has ended.
    bool eventFilter(QObject* watched, QEvent* event) override {
        IconItem* owner = previewOwner();
        if (!owner) return false;
        const bool released = event->type() == QEvent::MouseButtonRelease &&
                              static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        const bool paletteGone = event->type() == QEvent::Hide && watched == owner->paletteView();
        if (released || paletteGone) owner->endPreview();
        return false;
    }
};

}  // namespace

QString degreeText(double degrees) { return QString::fromStdString(angleNumberText(degrees, 1)) + QStringLiteral("°"); }

ImageView::ImageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void ImageView::setImage(std::optional<DeferredImage> image) {
    image_ = std::move(image);
    update();
}

// The largest centred rectangle with the picture's proportions; empty without a usable picture. A
// 20 by 20 picture in a 60 by 40 widget gets scale min(3, 2) = 2 and the rectangle (10, 0, 40,
// 40).
QRectF ImageView::imageRect() const {
    if (!image_ || image_->size.width <= 0 || image_->size.height <= 0) return {};
    const double scale = std::min(width() / image_->size.width, height() / image_->size.height);
    const double w = image_->size.width * scale, h = image_->size.height * scale;
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void ImageView::paintEvent(QPaintEvent*) {
    const QRectF target = imageRect();
    if (target.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture's points have y up: flip into the target rectangle.
    const double scale = target.width() / image_->size.width;
    // The origin moves to the bottom left corner first, then y is negated; one scale serves both
    // axes because imageRect kept the proportions.
    painter.translate(target.left(), target.bottom());
    painter.scale(scale, -scale);
    qt::QtDrawingContext context(painter);
    image_->draw(context, {{0, 0}, image_->size});
}

IconSectionHeader::IconSectionHeader(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    label = new QLabel(this);
    label2 = new QLabel(this);
    label3 = new QLabel(this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label);
    layout->addWidget(label2);
    layout->addStretch(1);
    layout->addWidget(label3);
}

void IconSectionHeader::setAngle(double degrees) { label->setText(QString::fromStdString(angleNumberText(degrees)) + QStringLiteral("°")); }

void IconSectionHeader::setCount(long long count) { label3->setText(QString::number(count)); }

// Starts with a triangle as its figure, so figure_ is not null before the first setFigure.
// updateAppearance comes last because it recolours labels created here.
IconItem::IconItem(QWidget* parent)
    : CollectionViewItem(parent), figure_(std::make_shared<const Figure>(Shapes::triangle, std::string())) {
    imageView = new ImageView(this);
    label = new QLabel(this);
    countLabel = new QLabel(this);
    textField = new QLabel(this);
    for (QLabel* l : {label, countLabel, textField}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = textField->font();
    small.setPixelSize(10);
    for (QLabel* l : {label, countLabel, textField}) l->setFont(small);
    countLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    textField->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    updateAppearance();
}

IconItem::~IconItem() {
    // A preview left open over the palette goes with its cell.
    if (previewOwner() == this) {
        previewOwner() = nullptr;
        qApp->removeEventFilter(&PreviewEnd::shared());
    }
    // The animation works on the detail view, so it stops before that view is deleted. The view is
    // usually the palette's child and would otherwise outlive the cell.
    if (animation_) animation_->stop();
    delete detailView_.data();
}

void IconItem::setPaletteView(QWidget* paletteView) { paletteView_ = paletteView; }

// The figure must not be null. This only swaps the figure and clears pictures; texts and the new
// picture wait for configure.
void IconItem::setFigure(std::shared_ptr<const Figure> figure) {
    TAVRIK_CHECK(figure != nullptr, "a palette cell needs a figure");
    // The pictures draw the figure they were made from; drop them with it.
    // An open preview keeps its picture, and its figure, until it ends.
    imageView->setImage(std::nullopt);
    if (detailView_ && previewOwner() != this) detailView_->setImage(std::nullopt);
    figure_ = std::move(figure);
}

void IconItem::configure() {
    const Figure& f = *figure_;
    // The corner count is shown only for figures with a single variant; for others the label is
    // emptied.
    label->setText(f.variantCount == 1 ? QString::number(f.vertices.size()) : QString());
    textField->setText(QString::fromStdString(f.name));
    imageView->setImage(f.image());
    // An open preview keeps the kind it opened with while its cell is reused.
    if (paletteView_ && previewOwner() != this) {
        // A square of the smaller side: a 300 by 200 palette view gives a 200 by 200 picture.
        // showMarkers assumes the same square when it places the corners.
        const double side = std::min(paletteView_->width(), paletteView_->height());
        detailView()->setImage(f.imageOfSize({side, side}));
    }
    // The tool tip has to be set before layOut, which reads the full name back from it to shorten
    // the visible text.
    textField->setToolTip(QString::fromStdString(f.name));
    layOut();
}

void IconItem::resizeEvent(QResizeEvent* event) {
    CollectionViewItem::resizeEvent(event);
    layOut();
}

// Stacks the two small labels, the picture and the name. At 80 by 90 the picture takes y 14 to 72
// and the name starts at 73. Below a height of 32 the picture's height is held at 0 rather than
// going negative.
void IconItem::layOut() {
    const int w = width(), h = height();
    label->setGeometry(4, 2, w / 2 - 4, 12);
    countLabel->setGeometry(w / 2, 2, w / 2 - 4, 12);
    imageView->setGeometry(6, 14, w - 12, std::max(0, h - 32));
    textField->setGeometry(1, h - 17, w - 2, 15);
    // Long names are shortened in the middle; the whole name is the tool tip.
    textField->setText(textField->fontMetrics().elidedText(textField->toolTip(), Qt::ElideMiddle, w - 2));
}

void IconItem::setPlacedCount(long long count) { countLabel->setText(count != 0 ? QString::number(count) : QString()); }

void IconItem::setStatus(ItemStatus status) {
    if (status == status_) return;
    status_ = status;
    updateAppearance();
}

void IconItem::setSelected(bool selected) {
    const bool before = isSelected();
    CollectionViewItem::setSelected(selected);
    // Compares the state after the base class has handled the call, so a repaint follows an actual
    // change and not just a request.
    if (isSelected() != before) updateAppearance();
}

void IconItem::setHighlightState(HighlightState state) {
    const HighlightState before = highlightState();
    CollectionViewItem::setHighlightState(state);
    if (highlightState() != before) updateAppearance();
}

// Selection takes precedence over the status colours; an unused, unselected cell gets the
// palette's base colour at 80% opacity.
QColor IconItem::backgroundColor() const {
    if (isSelected()) return palette().color(QPalette::Highlight);
    switch (status_) {
    case ItemStatus::used: return rgba(0.8662828, 0.8662828, 0.8662828, 0.8);
    case ItemStatus::recent: return rgba(0.9333333, 0.9333333, 0.9333333, 0.8);
    case ItemStatus::unused: break;
    }
    QColor base = palette().color(QPalette::Base);
    base.setAlphaF(0.8f);
    return base;
}

void IconItem::updateAppearance() {
    const QColor white = rgba(1, 1, 1, 1), black = rgba(0, 0, 0, 1);
    // Stays empty for a drop target, which changes only the border: fill and text colours then
    // remain as the previous state left them.
    std::optional<QColor> text;
    switch (highlightState()) {
    case HighlightState::forSelection:
        border_ = rgba(0, 0, 1, 0.5);
        borderWidth_ = 1;
        fill_ = palette().color(QPalette::Highlight);
        text = white;
        break;
    case HighlightState::forDeselection:
        border_ = rgba(1, 1, 1, 0.5);
        borderWidth_ = 1;
        fill_ = palette().color(QPalette::Light);
        text = black;
        break;
    case HighlightState::asDropTarget:
        border_ = rgba(0, 1, 0, 0.5);
        borderWidth_ = 1;
        break;
    case HighlightState::none:
        border_ = black;
        borderWidth_ = 0;
        fill_ = backgroundColor();
        text = isSelected() ? white : black;
        break;
    }
    if (text) {
        setTextColor(textField, *text);
        setTextColor(countLabel, *text);
    }
    update();
}

void IconItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half unit inset keeps a border of width 1, which is drawn centred on its path, inside
    // the cell.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(borderWidth_ > 0 ? QPen(border_, borderWidth_) : Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawRoundedRect(box, 4, 4);
}

const std::vector<QPointer<QWidget>>& IconItem::markerLayers() { return markerLayerList(); }
const std::vector<QPointer<QLabel>>& IconItem::markerLabels() { return markerLabelList(); }

// Clears the markers whichever cell made them. Deleting through a pointer that has already turned
// null does nothing, so this can be called at any time, also with no markers.
void IconItem::removeMarkers() {
    for (QPointer<QWidget>& marker : markerLayerList()) delete marker.data();
    for (QPointer<QLabel>& text : markerLabelList()) delete text.data();
    markerLayerList().clear();
    markerLabelList().clear();
}

// Creates the preview widget on first use. Without a palette view it becomes the cell's child, and
// rightMouseDown moves it over later.
ImageView* IconItem::detailView() {
    if (!detailView_) {
        // Hidden until shown over the palette; the palette's child so that it paints on top.
        detailView_ = new ImageView(paletteView_ ? paletteView_.data() : this);
        detailView_->hide();
        auto* shadow = new QGraphicsDropShadowEffect(detailView_);
        shadow->setBlurRadius(4);
        shadow->setOffset(4, 4);  // y down here: (4, -4) with y up
        shadow->setColor(rgba(0, 0, 0, 0.6566513));
        detailView_->setGraphicsEffect(shadow);
    }
    return detailView_;
}

// Goes through global coordinates, so it holds at any scroll position and nesting depth.
// paletteView_ must be set; the callers check it first.
QRect IconItem::imageFrameInPalette() const {
    TAVRIK_CHECK(imageView != nullptr, "a palette cell needs its picture");
    const QPoint topLeft = paletteView_->mapFromGlobal(imageView->mapToGlobal(QPoint(0, 0)));
    return {topLeft, imageView->size()};
}

// Moves the preview from wherever it is now to the target, so a release in the middle of growing
// shrinks from the current size without a jump.
void IconItem::animateDetail(const QRect& to, int duration, std::function<void()> done) {
    if (animation_) animation_->stop();  // a newer move wins; the stopped one's completion never runs
    ImageView* view = detailView();
    auto* animation = new QPropertyAnimation(view, "geometry", view);
    animation->setDuration(duration);
    animation->setStartValue(view->geometry());
    animation->setEndValue(to);
    // With the cell as context object, the completion is dropped if the cell is destroyed before
    // the move ends.
    connect(animation, &QPropertyAnimation::finished, this, std::move(done));
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void IconItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        CollectionViewItem::mousePressEvent(event);
        return;
    }
    event->accept();
    // showMarkers reads this flag when the growing ends, and places no markers if the button has
    // been let go by then.
    rightButtonDown_ = true;
    rightMouseDown(1);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent. The count of
// 2 makes rightMouseDown clear the markers without opening a preview.
void IconItem::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        CollectionViewItem::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    rightButtonDown_ = true;
    rightMouseDown(2);
}

void IconItem::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        CollectionViewItem::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A release seen by the preview's watcher first has ended it already.
    if (!rightButtonDown_) return;
    rightButtonDown_ = false;
    rightMouseUp();
}

// Ends the preview from outside the cell's own release handler. The owner is cleared and the
// filter removed first, so later events no longer reach this preview.
void IconItem::endPreview() {
    if (previewOwner() == this) {
        previewOwner() = nullptr;
        qApp->removeEventFilter(&PreviewEnd::shared());
    }
    rightButtonDown_ = false;
    // Must be worked out before previewFigure_ is reset. Figures are compared by pointer, and a
    // cell with no remembered figure counts as unchanged, so the usual shrinking runs.
    const bool sameKind = !previewFigure_ || previewFigure_ == figure_;
    previewFigure_.reset();
    if (sameKind) {
        rightMouseUp();
        return;
    }
    // The cell shows another kind now: the picture goes at once, and its
    // image waits for the cell's next preview.
    removeMarkers();
    if (animation_) animation_->stop();
    if (detailView_) {
        detailView_->hide();
        detailView_->setImage(std::nullopt);
    }
}

// Opens the preview over the palette view. After a double click, or with no palette view, it only
// removes the markers.
void IconItem::rightMouseDown(int clickCount) {
    removeMarkers();
    if (clickCount > 1 || !paletteView_) return;
    // Ending the other cell's preview also clears the owner and removes the filter, so the block
    // below installs it anew for this cell.
    if (IconItem* open = previewOwner(); open && open != this) open->endPreview();
    if (previewOwner() != this) {
        previewOwner() = this;
        qApp->installEventFilter(&PreviewEnd::shared());
    }
    ImageView* view = detailView();
    previewFigure_ = figure_;
    // setParent hides a widget, so show has to come after it.
    if (view->parentWidget() != paletteView_) view->setParent(paletteView_);
    // The image is missing when setFigure or endPreview dropped it and configure has not built it
    // again; the picture is then made here.
    if (!view->image()) {
        const double side = std::min(paletteView_->width(), paletteView_->height());
        view->setImage(figure_->imageOfSize({side, side}));
    }
    const QRect start = imageFrameInPalette();
    view->setGeometry(start);
    view->show();
    view->raise();
    QPointer<IconItem> self(this);
    // The first move starts and ends at the same rectangle: it only holds the picture over the
    // cell for kOpenDuration. Its completion starts the growth to the full palette view, and that
    // one's completion places the markers. A release during either stage stops the chain, as a
    // stopped animation does not report that it finished.
    animateDetail(start, kOpenDuration, [self] {
        if (!self || !self->paletteView_) return;
        self->animateDetail(self->paletteView_->rect(), kGrowDuration, [self] {
            if (self) self->showMarkers();
        });
    });
}

void IconItem::rightMouseUp() {
    removeMarkers();
    if (!paletteView_ || !detailView_) return;
    QPointer<ImageView> view(detailView_);
    // A cell scrolled out of view, or a palette gone, has nowhere to shrink to.
    if (!isVisible() || !paletteView_->isVisible()) {
        // Without the stop, a running growth could still finish and go on to showMarkers for a
        // hidden picture.
        if (animation_) animation_->stop();
        view->hide();
        return;
    }
    // The target is computed again, so the picture returns to where the cell is now, not to where
    // it was at the press. The view is captured by guarded pointer because it may be deleted
    // before the move ends.
    animateDetail(imageFrameInPalette(), kShrinkDuration, [view] {
        if (view) view->hide();
    });
}

void IconItem::showMarkers() {
    const Figure& f = *figure_;
    const int n = int(f.vertices.size()), t = f.variantCount;
    // A period below 1 must not get past this point: it is the divisor of the index below.
    if (!rightButtonDown_ || n == 0 || t < 1 || !paletteView_) return;
    const std::vector<double>& angles = f.angles();
    TAVRIK_CHECK(int(angles.size()) >= t, "a figure's corner angles cover one period");

    // The picture is a square of the smaller side, centred in the palette view
    // (y down here, so the figure's y is flipped inside the square).
    const double side = std::min(paletteView_->width(), paletteView_->height());
    const QPointF origin((paletteView_->width() - side) / 2, (paletteView_->height() - side) / 2);
    const double r = f.radius();
    const Vertex c = f.center();
    const Vertex a = axisPoint(f.vertices, f.axis);
    // The rotation that brings the direction from the centre to the axis point onto
    // drawingAngle(f.heading). The markers have to turn with the picture to land on its corners.
    const double turn = drawingAngle(f.heading) - std::atan2(a.y - c.y, a.x - c.x);
    // A point at distance r from the centre lands 8.5 / 20 of the side away: 85 for a side of 200.
    const double scale = side * 8.5 / (20 * r);
    // Maps a figure point to the palette view: relative to the centre and scaled, then rotated,
    // then flipped in y. The figure's centre itself lands in the middle of the square.
    auto place = [&](const Vertex& v) {
        const double dx = (v.x - c.x) * scale, dy = (v.y - c.y) * scale;
        const double x = side / 2 + dx * std::cos(turn) - dy * std::sin(turn);
        const double y = side / 2 + dx * std::sin(turn) + dy * std::cos(turn);
        return QPointF(origin.x() + x, origin.y() + side - y);
    };

    // Marks at most two periods, the first large and the second small. With 6 corners and a period
    // of 2, corners 0 and 1 are large, 2 and 3 small, and 4 and 5 stay unmarked.
    for (int k = 0; k < n && k < 2 * t; ++k) {
        const QPointF p = place(f.vertices[size_t(k)]);
        const bool large = k < t;
        auto* marker = new MarkerView(paletteView_, large ? rgba(0.6666667, 1, 0.8666667, 0.9021565) : rgba(1, 1, 0.6666667, 0.8977151));
        marker->move((p - QPointF(marker->width() / 2.0, marker->height() / 2.0)).toPoint());
        marker->show();
        marker->raise();
        markerLayerList().push_back(marker);

        // The angle for corner k is stored one place earlier, wrapping within the period: for t =
        // 3, corner 0 reads angles[2] and corner 1 reads angles[0]. Adding t keeps the index from
        // going negative at k = 0.
        double alpha = angles[size_t((k + t - 1) % t)];
        // Angles beyond a half turn are shown as negative ones: 270 becomes -90.
        if (alpha > 180) alpha -= 360;
        auto* text = new QLabel(paletteView_);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->setAlignment(Qt::AlignCenter);
        QFont font = text->font();
        font.setPixelSize(large ? 16 : 10);
        text->setFont(font);
        text->setText(large ? QString::fromStdString(fractionText(turnFraction(alpha))) : degreeText(alpha));
        // The label needs its final size before the move, which centres it on the corner by half
        // its width and height.
        text->adjustSize();
        text->move((p - QPointF(text->width() / 2.0, text->height() / 2.0)).toPoint());
        text->show();
        // Raised after its marker, so the text lies on top of the circle.
        text->raise();
        markerLabelList().push_back(text);
    }
}

}  // namespace tavrik
