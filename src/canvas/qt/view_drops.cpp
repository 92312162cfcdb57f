// Drops on the canvas: an image file becomes the background image, a colour
// paints the tile under the drop point.

#include <QColor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>
#include <QThreadPool>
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

// What reading the dropped files gave: the image to show, or why the one
// that would have been shown was refused.
struct DropRead {
    std::shared_ptr<const Bitmap> image;
    QString url;
    QString refusal, reason;
};

// Reads the files from the last dropped to the first and stops at the first
// that decodes, which is the one that would stay were they set in turn. Only
// regular files are opened: a pipe or a device could block for ever.
DropRead readDropped(const QList<QUrl>& urls) {
    DropRead out;
    for (auto it = urls.rbegin(); it != urls.rend(); ++it) {
        if (!it->isLocalFile()) continue;
        const QString path = it->toLocalFile();
        const QFileInfo info(path);
        if (!info.isFile()) continue;
        const auto refuse = [&](const QString& reason) {
            if (out.refusal.isEmpty()) {
                out.refusal = QObject::tr("“%1” cannot be used as the background image.").arg(info.fileName());
                out.reason = reason;
            }
        };
        if (info.size() > View::kMostDroppedBytes) {
            refuse(QObject::tr("The file is larger than %1 MB.").arg(View::kMostDroppedBytes >> 20));
            continue;
        }
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() > View::kMostDroppedPixels) {
            refuse(QObject::tr("It has %1 by %2 pixels; at most %3 million pixels can be used.")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(View::kMostDroppedPixels / 1'000'000));
            continue;
        }
        const QImage image = reader.read();
        if (image.isNull()) continue;
        if (qint64(image.width()) * image.height() > View::kMostDroppedPixels) continue;  // a header that lied
        out.image = bitmapFromImage(image);
        out.url = it->toString();
        out.refusal.clear();
        out.reason.clear();
        return out;
    }
    return out;
}

}  // namespace

bool View::performDrop(const QMimeData& dropped, QPointF position) {
    bool result = false;
    if (!controller_) return result;
    if (dropped.hasUrls()) {
        const QList<QUrl> urls = dropped.urls();
        result = !urls.isEmpty();
        if (!result) return result;
        ++dropsPending_;
        QPointer<View> self(this);
        QThreadPool::globalInstance()->start([self, urls] {
            DropRead read = readDropped(urls);
            QMetaObject::invokeMethod(
                qApp,
                [self, read = std::move(read)] {
                    if (self) self->dropFinished(read.image, read.url, read.refusal, read.reason);
                },
                Qt::QueuedConnection);
        });
    } else if (dropped.hasColor()) {
        const QColor c = qvariant_cast<QColor>(dropped.colorData()).toRgb();
        if (c.isValid()) {
            if (beginGroup_) beginGroup_();
            controller_->setShapeColor(Color{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())},
                                       windowPoint(position, height()));
            if (endGroup_) endGroup_();
        }
    }
    return result;
}

void View::dropFinished(std::shared_ptr<const Bitmap> image, const QString& url, const QString& refusal,
                        const QString& reason) {
    --dropsPending_;
    if (image && controller_) {
        // The image arriving is its own step of undo.
        if (beginGroup_) beginGroup_();
        controller_->setImage(std::move(image), url.toStdString());
        if (endGroup_) endGroup_();
        return;
    }
    if (refusal.isEmpty()) return;
    if (dropRefused_) {
        dropRefused_(refusal, reason);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tavrik"), refusal, QMessageBox::Ok, this);
    box->setInformativeText(reason);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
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
