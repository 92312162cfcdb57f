#pragma once

// The application shell: the program's documents with one window each, the
// window's menus and the actions they send, the example documents opened as
// new untitled documents, and the main-thread queue run by the Qt event loop.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace tavrik {

class DocumentController;
class TavrikDocument;
class WindowController;

// Functions posted to the main-thread queue from any thread run on the Qt
// event loop of the main thread. Called once at start-up.
void runMainThreadQueueOnEventLoop();

class Application : public QObject {
    Q_OBJECT

public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    DocumentController& documents() { return *documents_; }

    // At launch: each named file is opened; an untitled document is made when
    // no file is named, or none of them could be opened, so there is always a window.
    void launch(const QStringList& files);

    // A new untitled document filled from the example and titled after it;
    // nothing is reported when the example cannot be read (the document stays).
    TavrikDocument* openExample(const QString& path, const QString& title);

    static WindowController* windowController(const TavrikDocument& document);

private:
    void makeWindow(TavrikDocument& document);

    std::unique_ptr<DocumentController> documents_;
};

}  // namespace tavrik
