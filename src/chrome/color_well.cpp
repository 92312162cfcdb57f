/*
 * Turns clicks into an active state and paints the current colour as a swatch; both the state and
 * the colour change through setters that repaint and signal once per real change.
 */
#include "chrome/color_well.h"

#include <QPainter>

namespace tavrik::chrome {

ColorWell::ColorWell(QWidget* parent) : QAbstractButton(parent) {
    setGeometry(0, 0, 32, 32);
    setFixedSize(32, 32);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A held press still arrives here as a click on release; held() is what keeps that click
        // from toggling the well.
        if (!hold_ || !hold_->held()) setActive(!active_);
    });
}

void ColorWell::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
    emit colorChanged(color_);
}

void ColorWell::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    update();
    emit activeChanged(active_);
}

void ColorWell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(palette().color(active_ ? QPalette::Highlight : QPalette::Mid), active_ ? 2.5 : 1));
    p.setBrush(palette().color(QPalette::Button));
    p.drawRoundedRect(outer, 4, 4);
    const QRectF swatch = outer.adjusted(4, 4, -4, -4);
    // A checkerboard under the colour shows its transparency.
    if (color_.alpha() < 255) {
        p.fillRect(swatch, Qt::white);
        const double half = swatch.width() / 2;
        p.fillRect(QRectF(swatch.topLeft(), QSizeF(half, swatch.height() / 2)), Qt::lightGray);
        // With the 22 by 22 swatch each square is 11 wide, so grey fills the top left and bottom
        // right quarters.
        p.fillRect(QRectF(swatch.center(), QSizeF(half, swatch.height() / 2)), Qt::lightGray);
    }
    p.fillRect(swatch, color_);
}

}  // namespace tavrik::chrome
