#include "app/application.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <atomic>

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPrinter>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QToolButton>

#include <map>

#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/palette_chrome.h"
#include "chrome/window_controller.h"
#include "document/document_actions.h"
#include "document/export_geometry.h"
#include "app/canvas_actions.h"
#include "document/qt/document_controller.h"
#include "app/example_thumbnails.h"
#include "document/qt/exports.h"
#include "app/help_window.h"
#include "app/menus.h"
#include "document/qt/print_view.h"
#include "document/qt/settings_store.h"
#include "app/share.h"
#include "document/qt/tavrik_document.h"
#include "document/qt/user_prompts.h"
#include "platform/check.h"
#include "platform/operation_queue.h"
#include "platform/user_defaults.h"
#include "tiling/operations.h"

// Resources of a static library are registered by hand; outside any namespace.
static void registerIconResources() { Q_INIT_RESOURCE(icons); }

namespace tavrik {

// The pictures of the Examples menus: the document icon at once, then the
// example's thumbnail when the preview tool has made it. Each example's
// thumbnail is made once and shared by the menus of all windows.
class ExampleImages {
public:
    explicit ExampleImages(QString toolPath) : thumbnails_(std::move(toolPath)) {
        registerIconResources();
        documentIcon_ = QIcon(QStringLiteral(":/icons/application-x-tavrik.svg"));
    }

    void setImage(QAction* item, const QString& path) {
        Entry& entry = entries_[path];
        if (!entry.thumbnail.isNull()) {
            item->setIcon(entry.thumbnail);
            return;
        }
        item->setIcon(documentIcon_);
        if (!thumbnails_.hasTool()) return;
        entry.waiting.emplace_back(item);
        if (entry.requested) return;
        entry.requested = true;
        thumbnails_.makeThumbnail(path, [this, path](const QImage& image) { arrived(path, image); });
    }

private:
    struct Entry {
        QIcon thumbnail;
        bool requested = false;  // once: a tool that failed is not asked again
        std::vector<QPointer<QAction>> waiting;
    };

    void arrived(const QString& path, const QImage& image) {
        Entry& entry = entries_[path];
        const std::vector<QPointer<QAction>> waiting = std::move(entry.waiting);
        entry.waiting.clear();
        if (image.isNull()) return;  // the document icon stays
        entry.thumbnail = QIcon(QPixmap::fromImage(image));
        for (const QPointer<QAction>& item : waiting)
            if (item) item->setIcon(entry.thumbnail);
    }

    ExampleThumbnails thumbnails_;
    QIcon documentIcon_;
    std::map<QString, Entry> entries_;
};

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Tavrik"));
    QApplication::setOrganizationName(QStringLiteral("Tavrik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavrik"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIK_VERSION));
    installSettingsUserDefaults();
}

void runMainThreadQueueOnEventLoop() {
    // One queued drain at a time, however many functions are posted meanwhile.
    static std::atomic<bool> scheduled{false};
    MainThreadQueue::shared().setWakeUp([] {
        if (scheduled.exchange(true)) return;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            scheduled = false;
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [] {
                scheduled = false;  // before draining: a post during the drain schedules the next one
                MainThreadQueue::shared().drain();
            },
            Qt::QueuedConnection);
    });
    MainThreadQueue::shared().drain();
}

namespace {

// Registers what a document window answers: the canvas's tool choice, the
// document's files and undo, the window's own, the application's.
void registerActions(Application& app, WindowController& window, TavrikDocument& document, MenuBarParts& menus) {
    ActionRouter& router = window.actions();
    QPointer<TavrikDocument> doc(&document);
    QPointer<WindowController> win(&window);
    DocumentController& documents = app.documents();

    // --- Canvas ---
    registerCanvasActions(router, window);

    // --- Document ---
    UndoManager* undo = document.document().undoManager();
    router.add(
        "undo:", Responder::document, [undo](QAction*) { undo->undo(); },
        [undo](QAction* item) {
            const std::string name = undo->undoActionName();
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
        [doc](QAction*) { return doc && doc->canRevertToSaved(); });

    // --- Window ---
    // The reset actions are the window controller's own.
    router.add("performClose:", Responder::window, [win](QAction*) {
        if (win) win->close();
    });
    router.add("performMiniaturize:", Responder::window, [win](QAction*) {
        if (win) win->showMinimized();
    });
    router.add("toggleFullScreen:", Responder::window, [win](QAction*) {
        if (win) win->setWindowState(win->windowState() ^ Qt::WindowFullScreen);
    });

    // --- Application ---
    router.add("newDocument:", Responder::application, [&documents](QAction*) { documents.newDocument(); });
    router.add("openDocument:", Responder::application,
               [&documents, win](QAction*) { documents.openDocumentsWithDialog(win); });
    router.add("openExample:", Responder::application, [&app](QAction* sender) {
        if (!sender) return;
        const QString path = sender->property("examplePath").toString();
        if (!path.isEmpty()) app.openExample(path, sender->text());
    });
    router.add("terminate:", Responder::application, [&documents](QAction*) {
        if (documents.closeAllDocuments()) QCoreApplication::quit();
    });

    // Open Recent and the window list are filled as they open.
    QObject::connect(menus.openRecent, &QMenu::aboutToShow, menus.openRecent, [menu = menus.openRecent, &documents] {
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
        for (qsizetype i = 2; i < items.size(); ++i) menu->removeAction(items[i]), items[i]->deleteLater();
        for (TavrikDocument* other : documents.documents()) {
            QWidget* w = other->window();
            if (!w) continue;
            QAction* item = menu->addAction(other->displayName());
            item->setCheckable(true);
            item->setChecked(w == win.data());
            QObject::connect(item, &QAction::triggered, w, [w] {
                w->showNormal();
                w->raise();
                w->activateWindow();
            });
        }
    });
}

// The Examples menu draws its pictures at their own size, 48 points, not at
// the small icon size of other menus.
class ExampleMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_SmallIconSize) return ExampleThumbnails::kSide;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

void addExampleImages(QMenu* menu, ExampleImages& images) {
    auto* style = new ExampleMenuStyle;
    style->setParent(menu);
    menu->setStyle(style);
    for (QAction* item : menu->actions()) {
        if (item->menu()) addExampleImages(item->menu(), images);
        const QString path = item->property("examplePath").toString();
        if (!path.isEmpty()) images.setImage(item, path);
    }
}

// What the exports read of a document in its window: the page and settings
// from the document, the border and the counts from its canvas.
qt::ExportSource exportSourceOf(TavrikDocument& document, ViewController& canvas) {
    return qt::exportSource(document.document(), document.filePath(), canvas.borderSearch().edges(), canvas.placed().counts());
}

// The page of the document as it is now, for a picture drawn later; nothing
// once the document is gone.
qt::PageSource livePage(TavrikDocument& document) {
    QPointer<TavrikDocument> doc(&document);
    return [doc]() -> std::shared_ptr<qt::PageContent> { return doc ? qt::pageContent(doc->document()) : nullptr; };
}

// The program's name, version and licence. No licence has been granted for
// Tavrik, so the panel says what the law gives without one.
void showAboutPanel(QWidget* parent) {
    const QString text =
        QObject::tr("<h3>Tavrik %1</h3>"
                    "<p>Designs geometric tilings and the strapwork and star patterns drawn over them.</p>"
                    "<p>Copyright © 2026 the Tavrik developers. All rights reserved.</p>"
                    "<p>Built with Qt %2.</p>")
            .arg(QStringLiteral(TAVRIK_VERSION), QString::fromLatin1(QT_VERSION_STR));
    QMessageBox::about(parent, QObject::tr("About Tavrik"), text);
}

// Print, the exports beside the document, sharing and help.
void registerFileActions(WindowController& window, TavrikDocument& document) {
    ActionRouter& router = window.actions();
    QPointer<TavrikDocument> doc(&document);
    QPointer<WindowController> win(&window);
    const auto saved = [doc](QAction*) { return doc && !doc->isUntitled(); };

    // Tag 0 writes the SVG; another tag opens the export popover, whose
    // Export button closes it and sends exportPNG:.
    router.add(
        "export:", Responder::document,
        [doc, win, &router](QAction* sender) {
            if (!doc || !win || !win->canvas() || !sender) return;
            if (actionTag(sender) != 0) {
                router.perform(QStringLiteral("showExport:"), sender);
                return;
            }
            qt::showExportFailure(win, qt::exportSVG(exportSourceOf(*doc, *win->canvas())));
        },
        [saved, &router](QAction* item) {
            if (actionTag(item) != 0 && !router.handles(QStringLiteral("showExport:"))) return false;
            return saved(item);
        });
    router.add(
        "exportPNG:", Responder::document,
        [doc, win, &router](QAction*) {
            // The popover goes first, so that the page is not drawn behind it.
            if (router.handles(QStringLiteral("closeExport:"))) router.perform(QStringLiteral("closeExport:"), nullptr);
            if (!doc || !win || !win->canvas()) return;
            qt::showExportFailure(win, qt::exportBitmap(exportSourceOf(*doc, *win->canvas())));
        },
        [saved](QAction* item) {
            const ExportFileFormat format = exportFileFormat(user_defaults::standard().integer("ExportFileFormat").value_or(0));
            item->setText(format == ExportFileFormat::jpeg ? QObject::tr("Export as JPEG") : QObject::tr("Export as PNG"));
            return saved(item);
        });

    // One printer per window, so that the next print starts from this one's choices.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    router.add("printDocument:", Responder::document, [doc, win, printer](QAction*) {
        if (!doc || !win) return;
        printer->setDocName(doc->displayName());
        // The tiling as it is when printing starts.
        qt::PrintOperation operation(*printer, qt::fixedPage(qt::pageContent(doc->document())));
        // A large tiling takes a while to draw: the busy cursor, and the windows kept painted.
        operation.view().progress = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
        QString error;
        bool busy = false;
        const auto restoreCursor = qScopeGuard([&busy] {
            if (busy) QGuiApplication::restoreOverrideCursor();
        });
        const bool printed = operation.runModal(win, &error, [&busy] {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            busy = true;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        if (!printed && !error.isEmpty() && doc)
            doc->prompts().showError(win, QObject::tr("“%1” could not be printed.").arg(doc->displayName()), error);
    });

    // Colours from the background image: the popover, only while there is an image.
    router.add(
        "setColorsWithImage:", Responder::document,
        [&router](QAction* sender) { router.perform(QStringLiteral("showChangeColors:"), sender); },
        [doc, win](QAction*) {
            return doc && win && win->canvas() &&
                   document_actions::validateMenuItem("setColorsWithImage:", !doc->isUntitled(),
                                                      win->canvas()->hasImage());
        });

    // Offered below the toolbar button that sent it, else below the canvas.
    router.add("share:", Responder::canvas, [doc, win](QAction* sender) {
        if (!doc || !win || !win->canvas()) return;
        QWidget* anchor = win->view();
        if (sender) {
            for (QObject* shown : sender->associatedObjects())
                if (auto* button = qobject_cast<QToolButton*>(shown)) anchor = button;
            if (auto* button = qobject_cast<QWidget*>(sender->property("tavrikAnchor").value<QObject*>())) anchor = button;
        }
        const std::weak_ptr<ViewController> canvas = win->view()->controller();
        qt::showShareMenu(
            anchor,
            [canvas] {
                const auto c = canvas.lock();
                return c ? rotatedBounds(c->borderSearch().edges(), c->layout().rotation()) : Rect{};
            },
            livePage(*doc), doc->displayName());
    });

    router.add("showHelp:", Responder::application, [](QAction*) { qt::HelpWindow::showHelp(); });
    router.add("orderFrontStandardAboutPanel:", Responder::application, [win](QAction*) { showAboutPanel(win); });
}

// The display modes of the View menu, with the current ones checked.
void registerDisplayModeActions(WindowController& window, TavrikDocument& document) {
    ActionRouter& router = window.actions();
    QPointer<TavrikDocument> doc(&document);
    namespace actions = document_actions;
    const auto onDocument = [doc](void (*action)(Document&)) {
        return [doc, action](QAction*) {
            if (doc) action(doc->document());
        };
    };
    const auto withTag = [doc](void (*action)(Document&, int64_t)) {
        return [doc, action](QAction* sender) {
            if (doc && sender) action(doc->document(), actionTag(sender));
        };
    };
    // A check mark where the item's tag names what the document shows now.
    const auto checked = [doc](int64_t (*current)(const Document&)) {
        return [doc, current](QAction* item) {
            if (!doc) return false;
            if (item->isCheckable()) item->setChecked(actionTag(item) == current(doc->document()));
            return true;
        };
    };
    router.add("selectPattern:", Responder::document, onDocument(actions::selectPattern));
    router.add("selectLines:", Responder::document, onDocument(actions::selectLines));
    router.add("selectCircles:", Responder::document, onDocument(actions::selectCircles));
    router.add("selectPatternMode:", Responder::document, withTag(actions::selectPatternMode),
               checked([](const Document& d) { return int64_t(pattern_mode::rawValue(d.patternMode())); }));
    router.add("selectLinesMode:", Responder::document, withTag(actions::selectLinesMode),
               checked([](const Document& d) { return int64_t(d.patternLineKind()) + 1; }));
    router.add("selectShapeMode:", Responder::document, withTag(actions::selectShapeMode),
               checked([](const Document& d) { return int64_t(shape_mode::rawValue(d.shapeMode())); }));
}

}  // namespace

Application::Application(QObject* parent) : QObject(parent), documents_(std::make_unique<DocumentController>()) {
    runMainThreadQueueOnEventLoop();
    documents_->setWindowFactory([this](TavrikDocument& document) { makeWindow(document); });
    connect(documents_.get(), &DocumentController::documentWillClose, this, [](TavrikDocument* document) {
        WindowController* window = windowController(*document);
        if (!window) return;
        // The document goes: its links to the window go first, then the window.
        document->document().setWindowController(nullptr);
        if (ViewController* canvas = window->canvas()) canvas->setDocument(nullptr);
        // Closed, not only hidden: closing the last window quits the program.
        window->setCloseHandler({});
        window->close();
    });
}

Application::~Application() {
    // Thumbnails not yet started are dropped; the ones being made finish
    // before the program's objects go.
    exampleImages_.reset();
    exportQueue().waitUntilAllOperationsAreFinished();
    MainThreadQueue::shared().setWakeUp(nullptr);
}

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
    window->actions().setEventHooks([undo] { undo->closeEventGroup(); }, [undo] { undo->closeEventGroup(); });

    MenuBarParts menus = buildMenuBar(window->menuBar(), window->actions());
    registerActions(*this, *window, document, menus);
    chrome::PaletteChrome::install(*window, menus.view);
    registerFileActions(*window, document);
    registerDisplayModeActions(*window, document);
    addExampleImages(menus.examples, exampleImages());

    // Closing asks the document controller, which saves or asks, then closes
    // the document and with it this window.
    QPointer<TavrikDocument> doc(&document);
    window->setCloseHandler([this, doc] {
        QTimer::singleShot(0, this, [this, doc] {
            if (doc) documents_->closeDocument(doc);
        });
        return false;
    });

    window->setDocument(&model);  // binds the colour well, synchronises the canvas
    window->setWindowTitle(document.windowTitle());
    window->show();
    window->view()->setFocus();
}

void Application::setExampleThumbnailTool(const QString& toolPath) { thumbnailTool_ = toolPath; }

ExampleImages& Application::exampleImages() {
    if (!exampleImages_)
        exampleImages_ = std::make_unique<ExampleImages>(thumbnailTool_ ? *thumbnailTool_ : ExampleThumbnails::defaultToolPath());
    return *exampleImages_;
}

void Application::launch(const QStringList& files) {
    // What a program that did not quit left unsaved comes back first.
    bool opened = !documents_->recoverUntitledDocuments().empty();
    for (const QString& file : files) opened = documents_->openDocument(file) != nullptr || opened;
    if (!opened) documents_->newDocument();
}

TavrikDocument* Application::openExample(const QString& path, const QString& title) {
    TavrikDocument* document = documents_->newDocument();
    if (!document) return nullptr;
    WindowController* window = windowController(*document);
    TAVRIK_CHECK(window != nullptr, "a new document has its window");
    document->setUntitledName(title);
    window->setWindowTitle(document->windowTitle());

    // Read as a new untitled document: the example file itself is never the document's file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return document;
    QString reason;
    // Reading shows the tiles in the window's canvas, already attached.
    if (!document->readFromData(file.readAll(), &reason)) return document;
    // An example just opened is no change of the user's.
    document->markSaved();
    document->clearUndo();
    window->setWindowTitle(document->windowTitle());
    return document;
}

}  // namespace tavrik
