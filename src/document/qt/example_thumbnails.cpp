/*
 * Makes a thumbnail of a document by running a separate command-line tool under a time limit and
 * reading back the picture it writes. makeThumbnail() queues that work on the export queue and
 * posts the image to the application object, whose thread then runs the callback; a null image
 * stands for failure.
 */
#include "document/qt/example_thumbnails.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include "tiling/operations.h"

namespace tavrik {

namespace {

// A tool that has not answered by then has hung; the menu does without.
constexpr int kToolTimeLimitMs = 30000;

}  // namespace

ExampleThumbnails::ExampleThumbnails(QString toolPath, QObject* parent) : QObject(parent), toolPath_(std::move(toolPath)) {}

ExampleThumbnails::~ExampleThumbnails() = default;

QString ExampleThumbnails::defaultToolPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavrik-ql"));
}

QImage runThumbnailTool(const QString& toolPath, const QString& documentPath, int pixels) {
    // The folder is deleted when this function returns, so the picture has to be loaded before
    // then.
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString out = dir.filePath(QStringLiteral("thumbnail.png"));
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(toolPath, {QStringLiteral("-t"), QStringLiteral("-s"), QString::number(pixels), documentPath, out});
    // Also false when the tool could not be started.
    if (!tool.waitForFinished(kToolTimeLimitMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return {};
    QImage image(out);
    // A missing or unreadable file gives a null image of size 0 by 0, which fails here too.
    if (image.size() != QSize(pixels, pixels)) return {};
    return image;
}

void ExampleThumbnails::makeThumbnail(const QString& documentPath, std::function<void(const QImage&)> done) {
    // The worker only carries the guard; it is read on the main thread.
    QPointer<ExampleThumbnails> self(this);
    exportQueue().addOperation([self, tool = toolPath_, documentPath, done = std::move(done)]() mutable {
        QImage image = runThumbnailTool(tool, documentPath, kSide * kScale);
        // The picture has kSide * kScale pixels a side and so draws at kSide logical units.
        if (!image.isNull()) image.setDevicePixelRatio(kScale);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, image = std::move(image), done = std::move(done)] {
                // Once the object is gone the result is dropped and done is not called.
                if (self) done(image);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tavrik
