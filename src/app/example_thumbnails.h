#pragma once

// Thumbnails of example documents, made the way the desktop makes them: the
// preview tool tavrik-ql runs in a child process on the export queue, so the
// program shares no memory with the plug-in; the image comes back on the
// main thread.

#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace tavrik {

class ExampleThumbnails : public QObject {
    Q_OBJECT
public:
    // The thumbnail's side in points, drawn at twice the pixels.
    static constexpr int kSide = 48;
    static constexpr int kScale = 2;

    // `toolPath` is the tavrik-ql program; by default the one beside this
    // program, or in the build's stage folder.
    explicit ExampleThumbnails(QString toolPath = defaultToolPath(), QObject* parent = nullptr);
    ~ExampleThumbnails() override;

    // Empty when there is no tool.
    static QString defaultToolPath();
    bool hasTool() const;

    // Starts making the thumbnail of `documentPath` (a file, or one of the
    // program's resources); `done` runs on the main thread with the image (48
    // by 48 points at a device pixel ratio of 2), or a null image when the
    // tool could not make one (there is no tool, or it failed). It does not
    // run once this object is gone.
    void makeThumbnail(const QString& documentPath, std::function<void(const QImage&)> done);

private:
    QString toolPath_;
    uint64_t owner_;  // the queue's workers ask whether it is still alive
};

// Runs the tool for one thumbnail and waits for it; a null image on any failure.
QImage runThumbnailTool(const QString& toolPath, const QString& documentPath, int pixels);

}  // namespace tavrik
