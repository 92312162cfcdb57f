/*
 * Gives each document a window and ties the two together until the document closes. The document
 * controller's window factory leads to makeWindow, which joins model, canvas, undo manager and
 * menus, and then registerActions fills the window's action router. Closing runs the other way:
 * the window's close handler refuses and asks the controller, whose documentWillClose signal then
 * cuts the links and closes the window for real. Functions posted to the main-thread queue run
 * through a call queued on the Qt event loop.
 */
#include "document/qt/application.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <atomic>

#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "document/qt/document_controller.h"
#include "document/qt/menus.h"
#include "document/qt/tavrik_document.h"
#include "platform/check.h"
#include "platform/operation_queue.h"

namespace tavrik {

void runMainThreadQueueOnEventLoop() {
    // One queued drain at a time, however many functions are posted meanwhile.
    static std::atomic<bool> scheduled{false};
    MainThreadQueue::shared().setWakeUp([] {
        // exchange returns the old value, so of several threads posting at once only the first
        // sees false and queues a drain. The others can leave, because that drain runs their
        // functions too.
        if (scheduled.exchange(true)) return;
        QCoreApplication* app = QCoreApplication::instance();
        // Without an application object there is no event loop to queue on. The flag is put back
        // so that a later post tries again.
        if (!app) {
            scheduled = false;
            return;
        }
        // A queued call runs in the thread of `app`, not in the posting thread, even when the two
        // are the same.
        QMetaObject::invokeMethod(
            app,
            [] {
                scheduled = false;  // before draining: a post during the drain schedules the next one
                MainThreadQueue::shared().drain();
            },
            Qt::QueuedConnection);
    });
    // Picks up functions posted before the wake-up function was in place.
    MainThreadQueue::shared().drain();
}

namespace {

// Registers what a document window answers: the canvas's tool choice, the
// document's files and undo, the window's own, the application's.
void registerActions(Application& app, WindowController& window, TavrikDocument& document, MenuBarParts& menus) {
    ActionRouter& router = window.actions();
    // The actions may be triggered after the document or window is gone. A QPointer turns null
    // when its object is deleted, so the handlers below test it and then do nothing.
    QPointer<TavrikDocument> doc(&document);
    QPointer<WindowController> win(&window);
    DocumentController& documents = app.documents();

    // --- Canvas ---
    router.add(
        "selectTool:", Responder::canvas,
        [win](QAction* sender) {
            // The action's tag is the raw value of the tool to select. The modifier keys held at
            // that moment go along with it.
            if (win && win->canvas()) win->canvas()->selectTool(actionTag(sender), win->view()->modifierFlags());
        },
        [win](QAction* item) {
            // This second function looks at the menu item before use: it may set the check mark or
            // text, and its result says whether the action is available.
            if (!win || !win->canvas()) return false;
            bool on = false;
            // More than one tool can be selected at a time, so an item is checked when its tag
            // matches any of them.
            for (Shapes kind : win->canvas()->selectedTools) on = on || shapes::rawValue(kind) == actionTag(item);
            if (item->isCheckable()) item->setChecked(on);
            return true;
        });

    // --- Document ---
    UndoManager* undo = document.document().undoManager();
    router.add(
        "undo:", Responder::document, [undo](QAction*) { undo->undo(); },
        [undo](QAction* item) {
            const std::string name = undo->undoActionName();
            // With the action name "Move" the item reads "Undo Move"; without a name it is plain
            // "Undo".
            item->setText(name.empty() ? QObject::tr("&Undo") : QObject::tr("&Undo %1").arg(QString::fromStdString(name)));
            return undo->canUndo();
        });
    router.add(
        "redo:", Responder::document, [undo](QAction*) { undo->redo(); },
        [undo](QAction* item) {
            const std::string name = undo->redoActionName();
            item->setText(name.empty() ? QObject::tr("&Redo") : QObject::tr("&Redo %1").arg(QString::fromStdString(name)));
            return undo->canRedo();
        });
    router.add("saveDocument:", Responder::document, [doc](QAction*) {
        if (doc) doc->save();
    });
    router.add("saveDocumentAs:", Responder::document, [doc](QAction*) {
        if (doc) doc->saveAs();
    });
    router.add(
        "revertDocumentToSaved:", Responder::document,
        [doc](QAction*) {
            if (doc) doc->revertToSaved();
        },
        [doc](QAction*) { return doc && !doc->isUntitled() && doc->isEdited(); });

    // --- Window ---
    // The reset actions send the document one setter with a fixed value; the
    // document registers what undo it has and pushes the value on.
    const struct {
        const char* action;
        void (Document::*setter)(double);
        double value;
    } resets[] = {
        {"resetScale:", &Document::setScale, 20},
        {"resetRotation:", &Document::setRotation, 0},
        {"resetPatternAngle:", &Document::setPatternAngle, 90},
        {"resetPatternAngle2:", &Document::setPatternAngle2, 0},
    };
    // Setter and value are copied into each handler, because the `resets` array is gone once this
    // function returns.
    for (const auto& reset : resets)
        router.add(reset.action, Responder::window, [doc, setter = reset.setter, value = reset.value](QAction*) {
            if (doc) (doc->document().*setter)(value);
        });
    router.add("performClose:", Responder::window, [win](QAction*) {
        if (win) win->close();
    });
    router.add("performMiniaturize:", Responder::window, [win](QAction*) {
        if (win) win->showMinimized();
    });
    router.add("toggleFullScreen:", Responder::window, [win](QAction*) {
        // The exclusive or flips the full-screen bit alone. A maximized window (2) becomes 6 in
        // full screen and 2 again afterwards, so it comes back maximized.
        if (win) win->setWindowState(win->windowState() ^ Qt::WindowFullScreen);
    });

    // --- Application ---
    router.add("newDocument:", Responder::application, [&documents](QAction*) { documents.newDocument(); });
    router.add("openDocument:", Responder::application,
               [&documents, win](QAction*) { documents.openDocumentsWithDialog(win); });
    router.add("openExample:", Responder::application, [&app](QAction* sender) {
        if (!sender) return;
        // The menu item carries the example's path as a dynamic property, and its text becomes the
        // document's title. An item without a path opens nothing.
        const QString path = sender->property("examplePath").toString();
        if (!path.isEmpty()) app.openExample(path, sender->text());
    });
    router.add("terminate:", Responder::application, [&documents](QAction*) {
        // The program goes on running when closeAllDocuments reports false.
        if (documents.closeAllDocuments()) QCoreApplication::quit();
    });

    // Open Recent and the window list are filled as they open.
    QObject::connect(menus.openRecent, &QMenu::aboutToShow, menus.openRecent, [menu = menus.openRecent, &documents] {
        // Clearing deletes the actions the menu owns, and their connections with them, so entries
        // do not pile up from one opening to the next.
        menu->clear();
        const QStringList paths = documents.recentDocumentPaths();
        for (const QString& path : paths)
            QObject::connect(menu->addAction(QFileInfo(path).fileName()), &QAction::triggered, menu,
                             [&documents, path] { documents.openDocument(path); });
        if (!paths.isEmpty()) menu->addSeparator();
        QAction* clear = menu->addAction(QObject::tr("Clear Menu"));
        clear->setEnabled(!paths.isEmpty());
        QObject::connect(clear, &QAction::triggered, menu, [&documents] { documents.clearRecentDocuments(); });
    });
    QObject::connect(menus.window, &QMenu::aboutToShow, menus.window, [menu = menus.window, &documents, win] {
        const QList<QAction*> items = menu->actions();
        // The first two items stay; the rest are window entries from the last opening. `items` is
        // a copy of the list, so the menu can change during the loop. removeAction only takes an
        // item out, hence the separate deleteLater.
        for (qsizetype i = 2; i < items.size(); ++i) menu->removeAction(items[i]), items[i]->deleteLater();
        for (TavrikDocument* other : documents.documents()) {
            QWidget* w = other->window();
            if (!w) continue;
            QAction* item = menu->addAction(other->displayName());
            item->setCheckable(true);
            item->setChecked(w == win.data());
            // The window is also the connection's context object: when it is deleted the
            // connection goes too, so the handler never runs with a dead `w`.
            QObject::connect(item, &QAction::triggered, w, [w] {
                w->showNormal();
                w->raise();
                w->activateWindow();
            });
        }
    });
}

}  // namespace

Application::Application(QObject* parent) : QObject(parent), documents_(std::make_unique<DocumentController>()) {
    runMainThreadQueueOnEventLoop();
    // Set before launch() can ask for a document, so that the first one gets a window too.
    documents_->setWindowFactory([this](TavrikDocument& document) { makeWindow(document); });
    connect(documents_.get(), &DocumentController::documentWillClose, this, [](TavrikDocument* document) {
        WindowController* window = windowController(*document);
        if (!window) return;
        // The document goes: its links to the window go first, then the window.
        document->document().setWindowController(nullptr);
        if (ViewController* canvas = window->canvas()) canvas->setDocument(nullptr);
        // Closed, not only hidden: closing the last window quits the program.
        window->setCloseHandler({});
        // With the handler emptied, this close is no longer refused by the function that
        // makeWindow installed.
        window->close();
    });
}

// The queue is shared and may outlive this object. Without the wake-up function, later posts no
// longer queue drains on the event loop.
Application::~Application() { MainThreadQueue::shared().setWakeUp(nullptr); }

// Null when the document has no window, or one of another class; callers test for it.
WindowController* Application::windowController(const TavrikDocument& document) {
    return qobject_cast<WindowController*>(document.window());
}

void Application::makeWindow(TavrikDocument& document) {
    auto* window = new WindowController();
    Document& model = document.document();
    document.setWindow(window);
    model.setWindowController(window);

    ViewController* canvas = window->canvas();
    UndoManager* undo = model.undoManager();
    canvas->setUndoManager(undo);
    canvas->setDocument(&model);
    // Each event is one undo step, also when two arrive in one turn of the loop.
    window->view()->setEventGroupHooks([undo] { undo->closeEventGroup(); }, [undo] { undo->closeEventGroup(); });
    // Both functions close the open undo group: the first keeps earlier changes out of the event's
    // step, the second ends that step.
    window->actions().setEventHooks([undo] { undo->closeEventGroup(); }, [undo] { undo->closeEventGroup(); });

    MenuBarParts menus = buildMenuBar(window->menuBar(), window->actions());
    // Needs the menus just built, since it fills the Open Recent and Window menus as well as the
    // router.
    registerActions(*this, *window, document, menus);

    // Closing asks the document controller, which saves or asks, then closes
    // the document and with it this window.
    QPointer<TavrikDocument> doc(&document);
    window->setCloseHandler([this, doc] {
        // Put off to the next turn of the event loop, so that the window is not closed from inside
        // its own close event. The document may go in the meantime, so `doc` is tested again.
        QTimer::singleShot(0, this, [this, doc] {
            if (doc) documents_->closeDocument(doc);
        });
        // Refuses this close for now; the window goes later through documentWillClose, if the
        // document really closes.
        return false;
    });

    // Synced before the window is shown, so that it appears with the document's state.
    canvas->syncFromDocument();
    window->setWindowTitle(document.windowTitle());
    window->show();
    window->view()->setFocus();
}

void Application::launch(const QStringList& files) {
    bool opened = false;
    // openDocument stands left of `||` so that it runs for each file. The other way round, the
    // files after the first success would be skipped.
    for (const QString& file : files) opened = documents_->openDocument(file) != nullptr || opened;
    if (!opened) documents_->newDocument();
}

TavrikDocument* Application::openExample(const QString& path, const QString& title) {
    TavrikDocument* document = documents_->newDocument();
    if (!document) return nullptr;
    WindowController* window = windowController(*document);
    // newDocument goes through the window factory set in the constructor, so a document without a
    // window means that this link is broken.
    TAVRIK_CHECK(window != nullptr, "a new document has its window");
    document->setUntitledName(title);
    window->setWindowTitle(document->windowTitle());

    // Read as a new untitled document: the example file itself is never the document's file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return document;
    QString reason;
    if (!document->readFromData(file.readAll(), &reason)) return document;
    if (ViewController* canvas = window->canvas()) {
        // The canvas was joined to the document before the example was read, so it is joined and
        // synced again now that the contents are in.
        canvas->setDocument(&document->document());
        canvas->syncFromDocument();
    }
    // An example just opened is no change of the user's.
    document->markSaved();
    // Otherwise Undo could lead back to the state before the example was read.
    document->clearUndo();
    window->setWindowTitle(document->windowTitle());
    return document;
}

}  // namespace tavrik
