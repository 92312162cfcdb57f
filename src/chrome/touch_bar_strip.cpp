/*
 * Shows the touch bar of the first responder that offers one as a row of widgets: buttons for
 * colour pickers and a scrolling row of cells for scrubbers. Focus changes and setResponders lead
 * to refresh, which asks the responders in order and calls show only when the bar differs. The
 * items and scrubbers hold the state, and the widgets draw it and pass input back through pick and
 * tap. Each item or scrubber has a single `changed` slot, which the newest widget takes over to
 * hear of updates.
 */
#include "chrome/touch_bar_strip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

#include "chrome/color_panel.h"
#include "chrome/color_view_controller.h"
#include "chrome/popover.h"
#include "chrome/tile_scrubber.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::chrome {

namespace {

QColor systemColor(const QPalette& palette, touch::SystemColor color) {
    switch (color) {
        case touch::SystemColor::alternateSelectedControl: return palette.color(QPalette::Highlight);
        case touch::SystemColor::control: return palette.color(QPalette::Button);
        case touch::SystemColor::none: break;
    }
    // Fully transparent stands for "no background"; ScrubberWidget::paintEvent replaces it with
    // the plain cell grey.
    return Qt::transparent;
}

// A colour picker: a swatch that opens the colour panel for itself.
class PickerButton : public QToolButton {
public:
    PickerButton(std::shared_ptr<touch::ColorPickerItem> item, QWidget* parent) : QToolButton(parent), item_(std::move(item)) {
        setFixedSize(TouchBarStrip::kItemWidth, TouchBarStrip::kItemHeight);
        setToolTip(QString::fromStdString(item_->customizationLabel));
        // The latest button of an item draws its colour changes.
        QPointer<PickerButton> self = this;
        // The callback holds a guarded pointer because the item is shared and can outlive this
        // button. It does not capture the item itself, which would then keep itself alive.
        item_->changed = [self] {
            if (self) self->update();
        };
        connect(this, &QToolButton::clicked, this, [this] {
            // The colour panel is shared and may still hold this callback after the bar has
            // changed. The weak pointer lets the item go, and a later pick then does nothing.
            std::weak_ptr<touch::ColorPickerItem> weak = item_;
            ColorPanel::shared().edit(qt::toQColor(item_->color), [weak](const QColor& color) {
                if (auto picker = weak.lock()) picker->pick(fromQColor(color));
            });
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(palette().color(QPalette::Button));
        p.drawRoundedRect(r, 5, 5);
        // A line colour shows as a ring, a fill colour as a disc.
        const QRectF dot(r.center().x() - 9, r.center().y() - 9, 18, 18);
        const QColor color = qt::toQColor(item_->color);
        if (item_->kind() == touch::ColorPickerItem::Kind::strokeColor) {
            p.setPen(QPen(color, 4));
            p.setBrush(Qt::NoBrush);
            // The 4 wide pen straddles its path, so the 18 wide box is inset by 2: the path is 14
            // across and the ring's outer edge is 18, the same as the disc.
            p.drawEllipse(dot.adjusted(2, 2, -2, -2));
        } else {
            p.setPen(QPen(palette().color(QPalette::Dark), 0.5));
            p.setBrush(color);
            p.drawEllipse(dot);
        }
    }

private:
    std::shared_ptr<touch::ColorPickerItem> item_;
};

}  // namespace

TouchBarStrip::TouchBarStrip(QWidget* parent) : QWidget(parent) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(6, 3, 6, 3);
    row_->setSpacing(4);
    // The 6 is the sum of the row's top and bottom margins, 3 each; change them together or the
    // items no longer fit exactly.
    setFixedHeight(kItemHeight + 6);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    setPalette(dark);
    // Focus decides who the responders are, so the offer is asked for again at each change. With
    // `this` as context the connection ends with the strip.
    connect(qApp, &QApplication::focusChanged, this, [this] { refresh(); });
    // A press on a picker while a popover is shown picks for that popover.
    Popover::addToolStrip(this);
}

TouchBarStrip::~TouchBarStrip() = default;

void TouchBarStrip::setResponders(Responders responders) {
    responders_ = std::move(responders);
    refresh();
}

// The responders' order is their priority, and the first non-null bar wins. A bar that is already
// shown is left alone, which keeps its widgets and their scroll offsets. When nobody offers one,
// show gets null and empties the strip.
void TouchBarStrip::refresh() {
    std::shared_ptr<touch::TouchBar> offered;
    if (responders_)
        for (touch::TouchBarProvider* responder : responders_())
            if (responder && (offered = responder->touchBar())) break;
    if (offered != bar_) show(std::move(offered));
}

void TouchBarStrip::show(std::shared_ptr<touch::TouchBar> bar) {
    // A bar changes while events are delivered, to one of its own items too
    // (a click whose press closes a popover): the old items go once the
    // event loop is back, never under an event.
    for (auto& [id, widget] : widgets_) {
        if (!widget) continue;
        widget->hide();
        widget->deleteLater();
    }
    // The loop after this deletes only the layout's own entries, the stretch included; the widgets
    // belong to the strip and go through deleteLater.
    widgets_.clear();
    while (QLayoutItem* item = row_->takeAt(0)) delete item;
    bar_ = std::move(bar);
    if (!bar_) return;
    for (const std::shared_ptr<touch::Item>& item : bar_->items()) {
        QWidget* widget = nullptr;
        if (auto picker = std::dynamic_pointer_cast<touch::ColorPickerItem>(item)) {
            widget = new PickerButton(picker, this);
        } else if (auto custom = std::dynamic_pointer_cast<touch::CustomItem>(item); custom && custom->view) {
            widget = new ScrubberWidget(custom->view, this);
        }
        // Items that are neither a colour picker nor a custom item with a view get no widget, and
        // itemWidget returns null for them.
        if (!widget) continue;
        // A scrubber gets stretch 1 and so takes the spare width. In a bar of pickers alone, the
        // stretch added at the end takes it and keeps the buttons at the left.
        row_->addWidget(widget, widget->inherits("tavrik::chrome::ScrubberWidget") ? 1 : 0);
        widgets_.emplace_back(item->identifier(), widget);
    }
    row_->addStretch(0);
}

QWidget* TouchBarStrip::itemWidget(const std::string& identifier) const {
    for (const auto& [id, widget] : widgets_)
        if (id == identifier) return widget;
    return nullptr;
}

// --- ScrubberWidget --------------------------------------------------------

ScrubberWidget::ScrubberWidget(std::shared_ptr<touch::Scrubber> scrubber, QWidget* parent)
    : QWidget(parent), scrubber_(std::move(scrubber)) {
    setFixedHeight(TouchBarStrip::kItemHeight);
    setMinimumWidth(TouchBarStrip::kItemWidth * 4);
    // Requests made before this widget existed count as seen, so a rebuilt strip starts at offset
    // 0 instead of replaying an old scroll.
    seenScrolls_ = scrubber_->scrollRequestCount();
    // The scrubber outlives its widgets, and a new widget may take it over
    // before the old one has gone: each reaches only a widget still there.
    QPointer<ScrubberWidget> self = this;
    scrubber_->changed = [self] {
        if (self) self->changed();
    };
}

ScrubberWidget::~ScrubberWidget() = default;

// Gives the cell in widget coordinates, with 2 pixels between cells. If kItemWidth were 70, cell 2
// at offset 100 would start at 2 * 72 - 100 = 44. The same step is used in firstVisibleIndex,
// clampOffset and mousePressEvent, and must stay equal in all of them.
QRect ScrubberWidget::cellRect(int index) const {
    const int step = TouchBarStrip::kItemWidth + 2;
    return {index * step - offset_, 0, TouchBarStrip::kItemWidth, TouchBarStrip::kItemHeight};
}

int ScrubberWidget::firstVisibleIndex() const { return offset_ / (TouchBarStrip::kItemWidth + 2); }

void ScrubberWidget::clampOffset() {
    const int step = TouchBarStrip::kItemWidth + 2;
    const int total = scrubber_->itemCount() * step;
    // The inner max keeps the upper bound from going below 0 when all cells fit, since std::clamp
    // needs ordered bounds. Ten cells with a step of 72 in a width of 500 allow offsets from 0 to
    // 220.
    offset_ = std::clamp(offset_, 0, std::max(0, total - width()));
}

void ScrubberWidget::scrollTo(int index, touch::Scrubber::Alignment alignment) {
    // Adding offset_ back undoes the shift in cellRect, so the cell is measured from the start of
    // the row, as offset_ is.
    const QRect cell = cellRect(index).translated(offset_, 0);
    switch (alignment) {
        case touch::Scrubber::Alignment::leading: offset_ = cell.left(); break;
        case touch::Scrubber::Alignment::trailing: offset_ = cell.right() - width(); break;
        case touch::Scrubber::Alignment::center: offset_ = cell.center().x() - width() / 2; break;
        // Without an alignment the row moves only if the cell is cut off. With a step of 72 and
        // offset 150, cell 1 starts at 72 and the offset becomes 72; a cell in full view moves
        // nothing.
        case touch::Scrubber::Alignment::none:
            if (cell.left() < offset_) offset_ = cell.left();
            else if (cell.right() > offset_ + width()) offset_ = cell.right() - width();
            break;
    }
    clampOffset();
    update();
}

void ScrubberWidget::changed() {
    // The scrubber reports every kind of change through one callback, so the counter tells a new
    // scroll request from a mere repaint. If several came in between, only the last one is
    // followed.
    if (scrubber_->scrollRequestCount() > seenScrolls_) {
        seenScrolls_ = scrubber_->scrollRequestCount();
        if (const auto last = scrubber_->lastScrollRequest()) scrollTo(last->index, last->alignment);
    }
    update();
}

void ScrubberWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int count = scrubber_->itemCount();
    for (int i = firstVisibleIndex(); i < count; ++i) {
        const QRect cell = cellRect(i);
        if (cell.left() > width()) break;
        const auto view = scrubber_->itemView(i);
        const QColor background = view ? systemColor(palette(), view->layerBackground) : QColor(Qt::transparent);
        p.setPen(Qt::NoPen);
        // Alpha 0 means the view asked for no background, or there is no view.
        p.setBrush(background.alpha() ? background : QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        const auto* tile = dynamic_cast<const ScrubberItemView*>(view.get());
        if (!tile || !tile->image()) continue;
        const DeferredImage& image = *tile->image();
        // Also keeps the divisions below from dividing by zero.
        if (image.size.width <= 0 || image.size.height <= 0) continue;
        // Proportionally down: never larger than the picture's own size.
        const QRectF inner = QRectF(cell).adjusted(3, 3, -3, -3);
        // A picture of 100 by 30 in an inner area of 64 by 24 gives 0.64 and 0.8; the smaller
        // wins, and it is drawn 64 by 19.2.
        const double scale = std::min({1.0 * inner.width() / image.size.width, inner.height() / image.size.height, 1.0});
        const double w = image.size.width * scale, h = image.size.height * scale;
        p.save();
        // Moves the origin to the lower left corner of the centred picture; the negative y scale
        // then makes y run upwards, as the image's drawing expects. The restore afterwards brings
        // back widget coordinates for the next cell.
        p.translate(inner.center().x() - w / 2, inner.center().y() + h / 2);
        p.scale(scale, -scale);
        qt::QtDrawingContext context(p);
        image.draw(context, {{0, 0}, image.size});
        p.restore();
    }
    // Drawn after all cells, so that no background or picture covers the outline.
    if (scrubber_->selectedIndex() >= 0 && scrubber_->selectionOverlayStyle == touch::Scrubber::SelectionStyle::outline) {
        p.setPen(QPen(palette().color(QPalette::HighlightedText), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(cellRect(scrubber_->selectedIndex())).adjusted(1, 1, -1, -1), 5, 5);
    }
}

void ScrubberWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const int step = TouchBarStrip::kItemWidth + 2;
    const int x = int(event->position().x()) + offset_;
    const int index = x / step;
    // A press in the gap between cells selects nothing. With a step of 72 and offset 100, a press
    // at 50 gives x = 150, so index 2 and remainder 6, a hit; remainders 70 and 71 are the gap.
    if (x % step < TouchBarStrip::kItemWidth) scrubber_->tap(index);
    update();
}

void ScrubberWidget::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Sideways movement takes precedence, and a plain vertical wheel scrolls the row too. A usual
    // wheel notch of 120 moves it by 60 pixels, a positive one towards the first cell.
    offset_ -= (delta.x() != 0 ? delta.x() : delta.y()) / 2;
    clampOffset();
    update();
}

}  // namespace tavrik::chrome
