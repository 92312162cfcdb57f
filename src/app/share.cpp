/*
 * Draws a square picture of the tiling and offers it from a popup menu, for the clipboard or a PNG
 * file. showShareMenu opens a ShareMenu; a chosen offer asks for the current extent, sets up a
 * PrintView through sharePrintView and renders it with renderSharePicture. Copies follow the
 * screen's pixel ratio, the saved file does not.
 */
#include "app/share.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>

#include "document/qt/bitmap_encoding.h"
#include "document/qt/exports.h"

namespace tavrik::qt {

PrintView sharePrintView(const Rect& rotatedExtent, PageSource document) {
    const ShareFrame share = shareFrame(rotatedExtent);
    PrintView view(share.frame);
    view.document = std::move(document);
    view.printing = false;
    view.exportAlpha = true;
    view.scale = share.scale;
    return view;
}

QImage renderSharePicture(const PrintView& view, double pixelsPerPoint) {
    // NaN, infinite, zero and negative ratios fall back to 1, as no usable pixel size follows from
    // them.
    if (!std::isfinite(pixelsPerPoint) || pixelsPerPoint <= 0) pixelsPerPoint = 1;
    // Rounded up so that a fractional ratio loses no part of a pixel: for 1024 points, 1.5 gives
    // 1536 pixels and 1.1 gives 1127.
    const int side = int(std::ceil(kSharePictureSize * pixelsPerPoint));
    QImage image = renderBitmap(view, side, side, true, pixelsPerPoint);
    image.setDevicePixelRatio(pixelsPerPoint);
    return image;
}

ShareMenu::ShareMenu(std::function<Rect()> extent, PageSource document, bool pictureOnly, QWidget* parent)
    : QMenu(parent), extent_(std::move(extent)), document_(std::move(document)) {
    copyPicture_ = addAction(tr("Copy Picture"), this, [this] { QApplication::clipboard()->setImage(picture()); });
    // With pictureOnly set, copyWithText_ stays null, so users of copyPictureAndTextAction() must
    // test it.
    if (!pictureOnly) {
        copyWithText_ = addAction(tr("Copy Picture and Text"), this, [this] {
            auto* mime = new QMimeData;
            mime->setImageData(picture());
            mime->setText(QString::fromUtf8(kShareText.data(), qsizetype(kShareText.size())));
            QApplication::clipboard()->setMimeData(mime);
        });
    }
    savePicture_ = addAction(tr("Save Picture as PNG…"), this, [this] { chooseAndSave(); });
}

QImage ShareMenu::picture() const {
    const double ratio = screen() ? screen()->devicePixelRatio() : 1;
    // Calling an empty extent_ would throw, so an empty Rect stands in. document_ is copied, not
    // moved, so that the menu can draw again.
    return renderSharePicture(sharePrintView(extent_ ? extent_() : Rect{}, document_), ratio);
}

bool ShareMenu::savePicture(const QString& path, QString* error) const {
    const QImage image = renderSharePicture(sharePrintView(extent_ ? extent_() : Rect{}, document_), 1);
    QString reason;
    const QByteArray bytes = encodeBitmap(image, BitmapType::png, &reason);
    // Encoding ends before writing starts, so a failure here leaves the file at path untouched.
    if (bytes.isEmpty()) {
        if (error) *error = reason;
        return false;
    }
    const ExportResult written = writeSibling(path, bytes);
    if (!written.ok() && error) *error = written.error;
    return written.ok();
}

QString ShareMenu::proposedPicturePath() const {
    // The pictures folder when there is one; the dialog would otherwise open somewhere unrelated.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // writableLocation can name a folder that does not exist, hence the second test.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    // A name that is no file name of its own (a slash in it) is not proposed.
    QString name = documentName_.trimmed();
    // The suffix is 7 characters long: "Kite.TAVRIK" is proposed as "Kite.png", and a bare
    // ".tavrik" falls back to "Tavrik.png".
    if (name.endsWith(QStringLiteral(".tavrik"), Qt::CaseInsensitive)) name.chop(7);
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) name = QStringLiteral("Tavrik");
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

void ShareMenu::chooseAndSave() {
    const QString path = QFileDialog::getSaveFileName(parentWidget(), tr("Save Picture"), proposedPicturePath(),
                                                      tr("PNG image (*.png)"));
    if (path.isEmpty()) return;
    QString error;
    if (!savePicture(path, &error)) showExportFailure(parentWidget(), {ExportResult::Status::failed, path, error});
}

ShareMenu* showShareMenu(QWidget* anchor, std::function<Rect()> extent, PageSource document,
                         const QString& documentName) {
    const bool pictureOnly = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    auto* menu = new ShareMenu(std::move(extent), std::move(document), pictureOnly, anchor);
    menu->setDocumentName(documentName);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup() returns at once, while the menu is still open. Since the menu deletes itself on
    // closing, the returned pointer is good only until then.
    menu->popup(anchor ? anchor->mapToGlobal(anchor->rect().bottomLeft()) : QCursor::pos());
    return menu;
}

}  // namespace tavrik::qt
