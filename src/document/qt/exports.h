#pragma once

// The exports beside a saved document: its SVG, or a bitmap of its page (PNG,
// or with the user default "ExportFileFormat" = 1 JPEG, JPEG 2000 when
// transparency is kept), written atomically as the document's name with
// another extension in the same folder, then shown in the file manager
// unless the user default "RevealExports" is 0.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "document/qt/print_view.h"

class QWidget;

namespace tavrik::qt {

// What an export reads of a document and its canvas.
struct ExportSource {
    QString documentPath;  // empty while the document has never been saved
    // The canvas's tiles and the document's settings, the shape and fill
    // colours being the document's computed ones.
    std::shared_ptr<PageContent> page;
    std::vector<std::shared_ptr<Edge>> borderEdges;
    std::array<int64_t, 335> counts{};  // placed tiles per kind, by raw value
    Rect snappedPageBounds{{0, 0}, {0, 0}};
    double exportScale = 4;
    int64_t exportWidth = 0;
    int64_t exportHeight = 0;
    bool exportAlpha = true;
};

// The export source of a document in its window: the page and export size
// from the document and its canvas, with the canvas's border edges and its
// counts of placed tiles by raw value (entries past the model's are dropped).
ExportSource exportSource(const Document& document, const QString& documentPath,
                          std::vector<std::shared_ptr<Edge>> borderEdges, std::span<const int64_t> counts);

struct ExportResult {
    enum class Status {
        written,   // the file is in place
        untitled,  // the document has never been saved: nothing to do
        failed,    // nothing written; `error` says why
    };
    Status status = Status::failed;
    QString path;   // the sibling file, when there is one
    QString error;  // for the user

    bool ok() const { return status == Status::written; }
};

// Shows a written file in the desktop's file manager.
using Revealer = std::function<void(const QString& path)>;
// Over D-Bus (org.freedesktop.FileManager1) where a file manager answers,
// else the folder opened.
void revealInFileManager(const QString& path);

ExportResult exportSVG(const ExportSource& source, const Revealer& reveal = revealInFileManager);
ExportResult exportBitmap(const ExportSource& source, const Revealer& reveal = revealInFileManager);

// Replaces the file as a whole (a temporary file beside it, then a rename).
ExportResult writeSibling(const QString& path, const QByteArray& bytes);

// A failed export in front of the user, with the file's name and the reason.
void showExportFailure(QWidget* parent, const ExportResult& result);

// The SVG text of the source, as the SVG export writes it.
std::string exportedSVG(const ExportSource& source);

}  // namespace tavrik::qt
