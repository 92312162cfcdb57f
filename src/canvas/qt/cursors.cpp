/*
 * Turns a drag action into a pointer cursor, either a stock Qt shape or one drawn here from a path
 * in unit coordinates. Drawn cursors go through drawPixmap, which scales and flips the path, and
 * take the pixmap's centre as hot spot. The four arrows are one double arrow under different
 * transforms, built on first call and then shared. They hold pixmaps, so a QGuiApplication must
 * exist before that call.
 */
#include "canvas/qt/cursors.h"

#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <cmath>

namespace tavrik::qt {

QPainterPath Cursor::doubleArrowPath() {
    QPainterPath p;
    p.moveTo(-1, 0);
    p.lineTo(1, 0);
    p.moveTo(-0.5, -0.5);
    p.lineTo(-1, 0);
    p.lineTo(-0.5, 0.5);
    p.moveTo(0.5, -0.5);
    p.lineTo(1, 0);
    p.lineTo(0.5, 0.5);
    return p;
}

QPixmap Cursor::drawPixmap(const QPainterPath& path, const std::optional<QColor>& fill, int size) {
    // The margin of 4 leaves room for the white pen, which reaches 2 pixels past the path. For
    // size 24, h is 12 and k is 8, so (1, 0) lands on (20, 12). Sizes need to be above 8, or k is
    // no longer positive.
    const double h = size / 2.0, k = h - 4;
    // The paths are y up; the screen is y down.
    const QPainterPath placed = QTransform(k, 0, 0, -k, h, h).map(path);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // White goes first: the narrower black line then covers its middle and leaves a 1 pixel rim
    // that shows against dark content.
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(placed);
    if (fill) painter.fillPath(placed, *fill);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(placed);
    return pixmap;
}

QCursor Cursor::makeCursor(const QPainterPath& path, int size) {
    return QCursor(drawPixmap(path, std::nullopt, size), size / 2, size / 2);
}

QCursor Cursor::makeFilledCursor(const QPainterPath& path, const QColor& color, int size) {
    return QCursor(drawPixmap(path, color, size), size / 2, size / 2);
}

namespace {
// x' = m11·x + m21·y, y' = m12·x + m22·y.
QPainterPath turned(double m11, double m12, double m21, double m22) {
    return QTransform(m11, m12, m21, m22, 0, 0).map(Cursor::doubleArrowPath());
}
const double c = std::sqrt(0.5);
}  // namespace

const QCursor& Cursor::horizontal() {
    static const QCursor cursor = makeCursor(doubleArrowPath(), 24);
    return cursor;
}

const QCursor& Cursor::vertical() {
    static const QCursor cursor = makeCursor(turned(0, 1, 1, 0), 24);
    return cursor;
}

const QCursor& Cursor::risingDiagonal() {
    // The tip (1, 0) goes to (c, c), up and right, because drawPixmap flips y only afterwards.
    static const QCursor cursor = makeCursor(turned(c, c, -c, c), 24);
    return cursor;
}

const QCursor& Cursor::fallingDiagonal() {
    static const QCursor cursor = makeCursor(turned(c, -c, c, c), 24);
    return cursor;
}

QCursor Cursor::forAction(DragAction action, const QColor& shapeColor) {
    switch (action) {
        case DragAction::ignore: return QCursor(Qt::ArrowCursor);
        case DragAction::copy: return QCursor(Qt::DragCopyCursor);
        case DragAction::remove: return QCursor(Qt::ForbiddenCursor);  // the desktop has no disappearing item
        case DragAction::cutAndPaste: return QCursor(Qt::ClosedHandCursor);
        case DragAction::rubberband: return QCursor(Qt::CrossCursor);
        case DragAction::rightBounds:
        case DragAction::leftBounds: return horizontal();
        case DragAction::topBounds:
        case DragAction::bottomBounds: return vertical();
        case DragAction::topRightBounds:
        case DragAction::bottomLeftBounds: return risingDiagonal();
        case DragAction::topLeftBounds:
        case DragAction::bottomRightBounds: return fallingDiagonal();
        case DragAction::move: return QCursor(Qt::OpenHandCursor);
        case DragAction::color: {
            QPainterPath circle;
            circle.addEllipse(QRectF(-1, -1, 2, 2));
            // Built on each call, unlike the arrows, since the colour can change.
            return makeFilledCursor(circle, shapeColor, 24);
        }
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace tavrik::qt
