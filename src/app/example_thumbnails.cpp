#include "app/example_thumbnails.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <mutex>
#include <unordered_set>

#include "tiling/operations.h"

namespace tavrik {

namespace {

// A tool that has not answered by then has hung; the menu does without.
constexpr int kToolTimeLimitMs = 30000;

// The owners alive now, by number: a worker asks here before it runs a tool,
// so nothing a worker touches is ever freed by the main thread.
std::mutex ownersMutex;
std::unordered_set<uint64_t> liveOwners;
uint64_t nextOwner = 1;

bool ownerAlive(uint64_t owner) {
    std::lock_guard lock(ownersMutex);
    return liveOwners.count(owner) > 0;
}

uint64_t addOwner() {
    std::lock_guard lock(ownersMutex);
    liveOwners.insert(nextOwner);
    return nextOwner++;
}

}  // namespace

ExampleThumbnails::ExampleThumbnails(QString toolPath, QObject* parent)
    : QObject(parent), toolPath_(std::move(toolPath)), owner_(addOwner()) {}

// Requests still waiting on the queue run no tool once their owner is gone.
ExampleThumbnails::~ExampleThumbnails() {
    std::lock_guard lock(ownersMutex);
    liveOwners.erase(owner_);
}

QString ExampleThumbnails::defaultToolPath() {
    // Installed, the tool sits beside the program; in a build tree, in the
    // stage folder that mirrors the installed layout.
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {here.filePath(QStringLiteral("tavrik-ql")),
                                     here.filePath(QStringLiteral("../stage/bin/tavrik-ql"))}) {
        const QFileInfo tool(candidate);
        if (tool.isFile() && tool.isExecutable()) return tool.canonicalFilePath();
    }
    return {};
}

bool ExampleThumbnails::hasTool() const {
    const QFileInfo tool(toolPath_);
    return !toolPath_.isEmpty() && tool.isFile() && tool.isExecutable();
}

QImage runThumbnailTool(const QString& toolPath, const QString& documentPath, int pixels) {
    if (toolPath.isEmpty()) return {};
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString out = dir.filePath(QStringLiteral("thumbnail.png"));
    // The program's own examples are resources, which another process cannot
    // read: the tool gets a copy.
    QString in = documentPath;
    if (in.startsWith(u':')) {
        QFile resource(in);
        if (!resource.open(QIODevice::ReadOnly)) return {};
        QFile copy(dir.filePath(QStringLiteral("example.tavrik")));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(resource.readAll()) < 0) return {};
        copy.close();
        in = copy.fileName();
    }
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(toolPath, {QStringLiteral("-t"), QStringLiteral("-s"), QString::number(pixels), in, out});
    if (!tool.waitForFinished(kToolTimeLimitMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return {};
    QImage image(out);
    if (image.size() != QSize(pixels, pixels)) return {};
    return image;
}

void ExampleThumbnails::makeThumbnail(const QString& documentPath, std::function<void(const QImage&)> done) {
    // The worker only carries the guard; it is read on the main thread.
    QPointer<ExampleThumbnails> self(this);
    exportQueue().addOperation([self, owner = owner_, tool = toolPath_, documentPath, done = std::move(done)]() mutable {
        if (!ownerAlive(owner)) return;
        QImage image = runThumbnailTool(tool, documentPath, kSide * kScale);
        if (!image.isNull()) image.setDevicePixelRatio(kScale);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, image = std::move(image), done = std::move(done)] {
                if (self) done(image);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tavrik
