#include "chrome/hover_button.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "chrome/drawn_icon.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::chrome {

Button::Button(QWidget* parent) : QPushButton(parent) { setFlat(true); }

void Button::awakeFromNib() {
    cornerRadius_ = 5;
    // Enter and leave follow the button's current bounds, also after it is
    // resized: a hover area frozen at the first size would miss the pointer.
    tracking_ = true;
    setAttribute(Qt::WA_Hover, true);
}

void Button::setHover(BackgroundStyle style, const QColor& color) {
    style_ = style;
    color_ = color;
    update();
    const QIcon& image = style_ == BackgroundStyle::emphasized ? highlightImage : normalImage;
    if (!image.isNull()) setIcon(image);
}

void Button::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    // Only while this application is in front, as tracking in the active
    // application does.
    if (!tracking_ || QGuiApplication::applicationState() != Qt::ApplicationActive) return;
    setHover(BackgroundStyle::emphasized, qt::toQColor(resolve(NamedColor::selectedMenuItem, chromePalette())));
}

void Button::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (!tracking_ || QGuiApplication::applicationState() != Qt::ApplicationActive) return;
    setHover(BackgroundStyle::normal, Qt::transparent);
}

void Button::paintEvent(QPaintEvent* event) {
    if (color_.alpha() > 0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath background;
        background.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
        painter.fillPath(background, color_);
    }
    QPushButton::paintEvent(event);
}

}  // namespace tavrik::chrome
