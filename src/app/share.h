#pragma once

// Sharing a picture of the tiling: a square of 1024 points around the turned
// tiling with a margin, drawn by the page renderer when it is used. A Linux
// desktop has no sharing picker, so the offers are a menu: copy the picture,
// copy it with the share text, or save it as PNG. With Alt held only the
// picture is offered.

#include <QImage>
#include <QMenu>
#include <QString>

#include "document/export_geometry.h"
#include "document/qt/print_view.h"

namespace tavrik::qt {

// The renderer set up for the shared picture of a tiling whose turned
// extent (rotatedBounds of its border edges) is `rotatedExtent`.
PrintView sharePrintView(const Rect& rotatedExtent, PageSource document);

// The picture, `pixelsPerPoint` device pixels per point; drawn now.
QImage renderSharePicture(const PrintView& view, double pixelsPerPoint = 1);

class ShareMenu : public QMenu {
    Q_OBJECT
public:
    // `extent` is asked when an offer is chosen, so the picture shows the
    // tiling of that moment.
    ShareMenu(std::function<Rect()> extent, PageSource document, bool pictureOnly, QWidget* parent = nullptr);

    QAction* copyPictureAction() const { return copyPicture_; }
    QAction* copyPictureAndTextAction() const { return copyWithText_; }  // none when only the picture is offered
    QAction* savePictureAction() const { return savePicture_; }

    // Writes the picture as PNG; false, with the reason, when it cannot.
    bool savePicture(const QString& path, QString* error = nullptr) const;
    // The document's name, which the saved picture is proposed under.
    void setDocumentName(const QString& name) { documentName_ = name; }
    QString proposedPicturePath() const;

private:
    QImage picture() const;
    void chooseAndSave();

    std::function<Rect()> extent_;
    PageSource document_;
    QString documentName_;
    QAction* copyPicture_ = nullptr;
    QAction* copyWithText_ = nullptr;
    QAction* savePicture_ = nullptr;
};

// The share offers shown below `anchor` (the toolbar button, or the canvas
// view when sharing comes from a menu or a key), only the picture while Alt
// is held. The menu deletes itself when it closes.
ShareMenu* showShareMenu(QWidget* anchor, std::function<Rect()> extent, PageSource document,
                         const QString& documentName = {});

}  // namespace tavrik::qt
