// Drops on the canvas: an image file becomes the background image, a colour
// paints the tile under the drop point.

#include <QColor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <cstring>

#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "platform/bitmap.h"

namespace tavrik::qt {

std::shared_ptr<const Bitmap> bitmapFromImage(const QImage& image) {
    if (image.isNull()) return nullptr;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int64_t w = rgba.width(), h = rgba.height();
    std::vector<uint8_t> pixels(size_t(w * h * 4));
    for (int64_t y = 0; y < h; ++y)
        std::memcpy(pixels.data() + size_t(y * w * 4), rgba.constScanLine(int(y)), size_t(w * 4));
    return std::make_shared<Bitmap>(w, h, std::move(pixels));
}

namespace {

// Only a file on this machine is read; anything else is not an image we can show.
std::shared_ptr<const Bitmap> readImage(const QUrl& url) {
    if (!url.isLocalFile()) return nullptr;
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return bitmapFromImage(image);
}

}  // namespace

bool View::performDrop(const QMimeData& dropped, QPointF position) {
    bool result = false;
    if (!controller_) return result;
    if (beginGroup_) beginGroup_();
    if (dropped.hasUrls()) {
        for (const QUrl& url : dropped.urls()) {
            result = true;
            if (auto image = readImage(url)) controller_->setImage(std::move(image), url.toString().toStdString());
        }
    } else if (dropped.hasColor()) {
        const QColor c = qvariant_cast<QColor>(dropped.colorData()).toRgb();
        if (c.isValid())
            controller_->setShapeColor(Color{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())},
                                       windowPoint(position, height()));
    }
    if (endGroup_) endGroup_();
    return result;
}

void View::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls() && !event->mimeData()->hasColor()) return QWidget::dragEnterEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void View::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls() && !event->mimeData()->hasColor()) return QWidget::dragMoveEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void View::dropEvent(QDropEvent* event) {
    const bool done = performDrop(*event->mimeData(), event->position());
    // A drop that took nothing answers no: the source keeps what it dragged.
    event->setDropAction(Qt::CopyAction);
    if (done)
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace tavrik::qt
