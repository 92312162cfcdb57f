/*
 * Maps named colours to palette roles and paints drawing functions as Qt icons. Direct painting
 * and pixmap requests meet in one static draw, which sets clip, opacity and a y-up transform
 * before it calls the drawer with the application's current palette. pixmap first asks actualSize
 * for a size that keeps the drawing's proportions, whereas paint fills the rectangle it is given.
 * The makeDrawnIcon functions wrap an engine in a QIcon, and renderIcon paints an icon into an
 * image.
 */
#include "chrome/drawn_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_drawing.h"

namespace tavrik::chrome {

std::optional<QPalette::ColorRole> paletteRole(NamedColor color) {
    switch (color) {
    case NamedColor::selectedMenuItem:
    case NamedColor::keyboardFocusIndicator:
    case NamedColor::alternateSelectedControl: return QPalette::Highlight;
    case NamedColor::controlBackground: return QPalette::Base;
    case NamedColor::controlLightHighlight: return QPalette::Light;
    case NamedColor::control: return QPalette::Button;
    case NamedColor::grid: return QPalette::Mid;
    case NamedColor::darkGray:
    case NamedColor::clear: return std::nullopt;
    }
    return std::nullopt;
}

Color fromQColor(const QColor& color) {
    return {float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())};
}

Color resolve(NamedColor color, const QPalette& palette) {
    // The Active group is read whatever state the window is in, so a colour does not change when
    // the window loses focus.
    if (const auto role = paletteRole(color)) return fromQColor(palette.color(QPalette::Active, *role));
    if (color == NamedColor::darkGray) return {1.f / 3, 1.f / 3, 1.f / 3, 1};
    return Color::clear();
}

QPalette chromePalette() { return QGuiApplication::palette(); }

DrawnIcon::DrawnIcon(Size pointSize, IconDrawer drawer) : pointSize_(pointSize), drawer_(std::move(drawer)) {}

void DrawnIcon::draw(QPainter& painter, const QRectF& rect, Size pointSize, const IconDrawer& drawer, QIcon::Mode mode) {
    if (!drawer || pointSize.width <= 0 || pointSize.height <= 0 || rect.isEmpty()) return;
    painter.save();
    // Drawings may reach past their rectangle (figure icons run their axes
    // out to the edges); an icon never paints outside its own place.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplying keeps an opacity the caller has already set: 0.5 becomes 0.2 for a disabled
    // icon.
    if (mode == QIcon::Disabled) painter.setOpacity(painter.opacity() * 0.4);
    // Points with y up, stretched over the rectangle: the bottom edge of the
    // rectangle is y = 0, so what stands upright in points stands upright here.
    painter.setTransform(QTransform(rect.width() / pointSize.width, 0, 0, -rect.height() / pointSize.height,
                                    rect.left(), rect.top() + rect.height()),
                         true);
    // With a 16 by 16 drawing in a 32 by 32 rectangle at the origin, point (0, 0) now lands at (0,
    // 32) and (16, 16) at (32, 0).
    qt::QtDrawingContext context(painter);
    drawer(context, {{0, 0}, pointSize}, chromePalette());
    painter.restore();
}

void DrawnIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    if (painter) draw(*painter, QRectF(rect), pointSize_, drawer_, mode);
}

QPixmap DrawnIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // `size` is in pixels: for a dense screen QIcon asks for the larger size.
    const QSize pixels = actualSize(size, mode, state);
    if (pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter has to end before the image is moved into the pixmap, hence its own block.
        QPainter painter(&image);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), pointSize_, drawer_, mode);
    }
    return QPixmap::fromImage(std::move(image));
}

QSize DrawnIcon::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    // Keep the drawing's aspect inside the requested box.
    if (pointSize_.width <= 0 || pointSize_.height <= 0) return {};
    // A 20 by 10 drawing asked for in 32 by 32 gets min(1.6, 3.2) = 1.6 and so becomes 32 by 16.
    const double fit = std::min(size.width() / pointSize_.width, size.height() / pointSize_.height);
    return {int(std::lround(pointSize_.width * fit)), int(std::lround(pointSize_.height * fit))};
}

QList<QSize> DrawnIcon::availableSizes(QIcon::Mode, QIcon::State) {
    return {QSize(int(std::lround(pointSize_.width)), int(std::lround(pointSize_.height)))};
}

QIconEngine* DrawnIcon::clone() const { return new DrawnIcon(pointSize_, drawer_); }

// QIcon takes ownership of the engine, so nothing here deletes it.
QIcon makeDrawnIcon(Size pointSize, IconDrawer drawer) { return QIcon(new DrawnIcon(pointSize, std::move(drawer))); }

// The drawing function is copied into the lambda, so the icon does not need the DeferredImage
// object to stay alive.
QIcon makeDrawnIcon(const DeferredImage& image) {
    return makeDrawnIcon(image.size, [draw = image.draw](DrawingContext& context, const Rect& rect, const QPalette&) {
        if (draw) draw(context, rect);
    });
}

QImage renderIcon(const QIcon& icon, QSize pointSize, qreal scale) {
    QImage image(QSize(int(std::lround(pointSize.width() * scale)), int(std::lround(pointSize.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), image.size()));
    return image;
}

}  // namespace tavrik::chrome
