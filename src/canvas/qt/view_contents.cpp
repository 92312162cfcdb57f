// Drawing a layer's picture (the background image) with the layer painter.

#include <QImage>
#include <QPainter>

#include "canvas/qt/view.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::qt {

void LayerPainter::paintContents(QPainter& painter, const Layer& layer, const AffineTransform& t, float alpha) {
    const Bitmap& bitmap = *layer.contents();
    const Rect& b = layer.bounds();
    if (bitmap.pixelsWide() <= 0 || !(b.size.width > 0) || !(b.size.height > 0)) return;
    // Wraps the pixels without copying them; the layer keeps them alive.
    const QImage image(bitmap.rgba().data(), int(bitmap.pixelsWide()), int(bitmap.pixelsHigh()),
                       int(bitmap.pixelsWide() * 4), QImage::Format_RGBA8888);
    // The layer is y up and the picture's first row is its top: flip within the bounds.
    const QTransform flip(1, 0, 0, -1, 0, b.minY() + b.maxY());
    painter.setTransform(flip * toQTransform(t));
    painter.setOpacity(alpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(b.minX(), b.minY(), b.size.width, b.size.height), image);
    transformSet_ = false;
    currentOpacity_ = alpha;
}

}  // namespace tavrik::qt
