#pragma once

// The application shell: the program's documents with one window each, the
// window's menus and the actions they send, the example documents opened as
// new untitled documents, and the main-thread queue run by the Qt event loop.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavrik {

class DocumentController;
class ExampleImages;
class TavrikDocument;
class WindowController;

// Functions posted to the main-thread queue from any thread run on the Qt
// event loop of the main thread. Called once at start-up.
void runMainThreadQueueOnEventLoop();

// What the program sets up once its QApplication exists, before the first
// window: its names (which place its settings) and its user defaults, read
// from and written to the user's settings.
void setUpApplication();

class Application : public QObject {
    Q_OBJECT

public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    DocumentController& documents() { return *documents_; }

    // At launch: the untitled documents a program that did not quit left
    // come back, then each named file is opened; an untitled document is
    // made when nothing came back or opened, so there is always a window.
    void launch(const QStringList& files);

    // A new untitled document filled from the example and titled after it;
    // nothing is reported when the example cannot be read (the document stays).
    TavrikDocument* openExample(const QString& path, const QString& title);

    static WindowController* windowController(const TavrikDocument& document);

    // The preview tool that draws the Examples menu's thumbnails; by default
    // the one beside the program or in the build's stage folder. Set before
    // the first window is made; an empty path makes no thumbnails.
    void setExampleThumbnailTool(const QString& toolPath);

private:
    void makeWindow(TavrikDocument& document);
    ExampleImages& exampleImages();

    std::unique_ptr<DocumentController> documents_;
    std::optional<QString> thumbnailTool_;
    std::unique_ptr<ExampleImages> exampleImages_;
};

}  // namespace tavrik
