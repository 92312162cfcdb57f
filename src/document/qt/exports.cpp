/*
 * Writes a saved document's SVG or bitmap beside it and can then show the new file in the file
 * manager. exportSource() gathers what an export needs; exportSVG() and exportBitmap() find the
 * target with sibling(), produce the bytes, store them through writeSibling() and let finish()
 * call the revealer. A failure travels back in the ExportResult and is put before the user only
 * when that result is given to showExportFailure().
 */
#include "document/qt/exports.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QMessageBox>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

#include "document/export_geometry.h"
#include "document/line_widths.h"
#include "document/qt/bitmap_encoding.h"
#include "platform/user_defaults.h"

namespace tavrik::qt {

namespace {

void openFolder(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

ExportResult failure(const QString& path, const QString& error) { return {ExportResult::Status::failed, path, error}; }

// The sibling of the source's document, or why there is none.
std::optional<QString> sibling(const ExportSource& source, std::string_view extension, ExportResult& result) {
    // result is filled in only when no path is returned, so callers can hand it straight back in
    // that case.
    if (source.documentPath.isEmpty()) {
        result = {ExportResult::Status::untitled, {}, {}};
        return std::nullopt;
    }
    const auto path = siblingPath(source.documentPath.toStdString(), extension);
    if (!path) {
        result = failure(source.documentPath,
                         QObject::tr("The export would replace the document itself. Rename the document and export again."));
        return std::nullopt;
    }
    return QString::fromStdString(*path);
}

// An unset default counts as 1.
bool revealsExports() { return user_defaults::standard().integer("RevealExports").value_or(1) != 0; }

// An empty Revealer is allowed and simply shows nothing; the result passes through unchanged
// either way.
ExportResult finish(ExportResult result, const Revealer& reveal) {
    if (result.ok() && reveal && revealsExports()) reveal(result.path);
    return result;
}

}  // namespace

void revealInFileManager(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, which is left empty here.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The call does not block the window. Without an answer in 5000 ms the watcher reports an
    // error and the folder is opened instead. The watcher has no parent, so the handler has to
    // delete it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [path](QDBusPendingCallWatcher* w) {
        if (w->isError()) openFolder(path);
        w->deleteLater();
    });
}

ExportSource exportSource(const Document& document, const QString& documentPath,
                          std::vector<std::shared_ptr<Edge>> borderEdges, std::span<const int64_t> counts) {
    ExportSource source;
    source.documentPath = documentPath;
    source.page = pageContent(document);
    source.borderEdges = std::move(borderEdges);
    source.counts.fill(0);
    // Copies no more than both sides hold: of 340 counts the first 335 are kept, while 10 counts
    // leave the remaining entries at the zero set above.
    std::copy_n(counts.begin(), std::min(counts.size(), source.counts.size()), source.counts.begin());
    // Without a canvas the bounds keep their zero-sized default.
    if (DocumentCanvas* canvas = document.viewController()) source.snappedPageBounds = canvas->snappedPageBoundsValue();
    source.exportScale = document.exportScale();
    source.exportWidth = document.exportWidth();
    source.exportHeight = document.exportHeight();
    source.exportAlpha = document.exportAlpha();
    return source;
}

ExportResult writeSibling(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failure(path, file.errorString());
    // The bytes go to a temporary file, so an existing export stays as it was until commit()
    // succeeds.
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting(), which sets an error message of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit()) return failure(path, file.errorString());
    return {ExportResult::Status::written, path, {}};
}

std::string exportedSVG(const ExportSource& source) {
    Tavrik model;
    // Without a page the model keeps its default shapes and settings, and only the edges and
    // counts are passed on.
    if (source.page) {
        model.shapes = source.page->shapes;
        model.settings = source.page->settings;
        model.outerLineWidth = totalLineWidth(source.page->settings);
    }
    model.borderEdges = source.borderEdges;
    model.counts = source.counts;
    return model.svg();
}

ExportResult exportSVG(const ExportSource& source, const Revealer& reveal) {
    ExportResult result;
    const auto path = sibling(source, "svg", result);
    if (!path) return result;
    const std::string text = exportedSVG(source);
    return finish(writeSibling(*path, QByteArray::fromStdString(text)), reveal);
}

ExportResult exportBitmap(const ExportSource& source, const Revealer& reveal) {
    ExportResult result;
    // The format comes first because it decides the extension of the target. An unset default
    // reads as 0.
    const ExportFileFormat format = exportFileFormat(user_defaults::standard().integer("ExportFileFormat").value_or(0));
    const auto path = sibling(source, exportExtension(format), result);
    if (!path) return result;
    const auto frame = exportFrame(source.snappedPageBounds, source.exportScale, double(source.exportWidth), double(source.exportHeight));
    if (!frame) return failure(*path, QObject::tr("The page or the export size is empty."));

    // Drawing and encoding a large bitmap takes a moment: say so, and keep
    // the windows painted meanwhile (without taking the user's input, which
    // could change what is being drawn).
    const bool busy = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // A program without a graphical application object has no cursor to change and no windows to
    // repaint.
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Override cursors stack, so the one set above must be taken off again on the early returns
    // below as well.
    const auto restoreCursor = qScopeGuard([busy] {
        if (busy) QGuiApplication::restoreOverrideCursor();
    });
    PrintView view(frame->frame);
    // Hands the view the page already gathered instead of asking the document again, since events
    // are processed while it draws.
    view.document = fixedPage(source.page);
    view.scale = frame->scale;
    view.exportAlpha = source.exportAlpha;
    if (busy) view.progress = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    const QImage image = renderBitmap(view, frame->pixelWidth, frame->pixelHeight, source.exportAlpha);
    if (image.isNull())
        return failure(*path, QObject::tr("There is not enough memory for a picture of %1 by %2 pixels.")
                                  .arg(frame->pixelWidth)
                                  .arg(frame->pixelHeight));
    QString error;
    const QByteArray bytes = encodeBitmap(image, bitmapType(format, source.exportAlpha), &error);
    // Empty output counts as failure even when the encoder gave no reason; the user then sees the
    // general message.
    if (bytes.isEmpty()) return failure(*path, error.isEmpty() ? QObject::tr("The picture could not be encoded.") : error);
    return finish(writeSibling(*path, bytes), reveal);
}

void showExportFailure(QWidget* parent, const ExportResult& result) {
    // Written and untitled results pass without a message, so a caller need not check the status
    // first.
    if (result.status != ExportResult::Status::failed) return;
    QMessageBox box(QMessageBox::Warning, QObject::tr("Export Failed"),
                    QObject::tr("“%1” could not be exported.").arg(QFileInfo(result.path).fileName()), QMessageBox::Ok, parent);
    box.setInformativeText(result.error);
    box.exec();
}

}  // namespace tavrik::qt
