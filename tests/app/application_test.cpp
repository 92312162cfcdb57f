// The real document window, offscreen: launching, placing a tile with the
// mouse on the canvas view and saving it, undo through the Edit menu, and an
// example opened as an untitled document.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <thread>

#include <gtest/gtest.h>

#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "app/application.h"
#include "app/help_window.h"
#include "chrome/color_panel.h"
#include "document/qt/document_controller.h"
#include "app/menus.h"
#include "document/qt/tavrik_document.h"
#include "document/qt/user_prompts.h"
#include "app/silent_prompts.h"
#include "document/tavrik.h"
#include "platform/operation_queue.h"
#include "platform/user_defaults.h"

namespace tavrik {
namespace {

using testing_support::SilentPrompts;

// Each test runs on its own Application, with prompts whose recorded errors it can read and a
// temporary folder. The destructor body closes the documents while all members are still alive;
// after it they go in reverse order, the folder first and the prompts last.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        prompts = std::make_shared<SilentPrompts>();
        app.documents().setPrompts(prompts);
        app.documents().setAutosaveDelay(3600 * 1000);  // no autosave during a test
        // No preview tool for the Examples menu: a child process forked
        // from a test with threads stops the thread sanitizer.
        app.setExampleThumbnailTool({});
    }
    ~ApplicationTest() override { app.documents().closeAllDocuments(); }

    // EXPECT records a wrong count without stopping the test, so with no document the result is
    // null and callers assert on it; with several it is the window of the first.
    WindowController* onlyWindow() {
        const auto docs = app.documents().documents();
        EXPECT_EQ(docs.size(), 1u);
        return docs.empty() ? nullptr : Application::windowController(*docs.front());
    }
    // Closes the window from inside the event loop and expects the program to
    // quit on its own, with code 0, well before a safety timer ends the loop.
    void expectClosingQuits(WindowController& window) {
        // Quitting only ends a loop that is already running, so the close is queued with a delay
        // of 0 and handled once exec below has started.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer safety;
        safety.setSingleShot(true);
        bool timedOut = false;
        // Without this timer a program that stays open would hang the test run. Code 1 and the
        // flag tell a forced end from a normal one, which gives 0 with the flag still false.
        QObject::connect(&safety, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        safety.start(5000);
        const int code = QApplication::exec();
        EXPECT_FALSE(timedOut) << "the program did not quit";
        EXPECT_EQ(code, 0);
    }
    // Looks only at the direct items of the named top menu, not into submenus, and returns the
    // first match or null. Titles are compared without the & that marks a mnemonic.
    QAction* menuItem(WindowController& window, const QString& menuTitle, const QString& action) {
        for (QAction* top : window.menuBar()->actions())
            if (top->text().remove('&') == menuTitle && top->menu())
                for (QAction* item : top->menu()->actions())
                    if (actionName(item) == action) return item;
        return nullptr;
    }

    std::shared_ptr<SilentPrompts> prompts;
    Application app;
    QTemporaryDir dir;
};

TEST_F(ApplicationTest, FunctionsPostedFromAnyThreadRunOnTheEventLoopInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) MainThreadQueue::shared().post([&ran, i] { ran.push_back(i); });
    });
    // After the join all 100 functions have been posted, so the empty list below is not down to a
    // worker that has yet to start.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the loop turns";
    // qWaitFor processes events while it waits, which is what lets the queue drain; a plain sleep
    // would leave the list empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 100; }, 2000));
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[size_t(i)], i);
}

TEST_F(ApplicationTest, LaunchWithoutFilesOpensOneUntitledWindow) {
    app.launch({});
    WindowController* window = onlyWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // windowTitle returns the text as it was set, with Qt's [*] placeholder for the modified mark
    // still in it.
    EXPECT_TRUE(window->windowTitle().endsWith(QString::fromUtf8("[*] — Tavrik"))) << window->windowTitle().toStdString();
    EXPECT_TRUE(app.documents().documents().front()->isUntitled());
}

TEST_F(ApplicationTest, ClosingTheLastWindowClosesItsDocumentAndQuits) {
    app.launch({});
    WindowController* window = onlyWindow();
    ASSERT_TRUE(window);
    expectClosingQuits(*window);
    EXPECT_TRUE(app.documents().documents().empty());
}

// The help window and the colour panel are no documents: left open, they do
// not keep the program running once the last document window has closed.
TEST_F(ApplicationTest, TheHelpWindowAndTheColourPanelDoNotKeepTheProgramRunning) {
    app.launch({});
    WindowController* window = onlyWindow();
    ASSERT_TRUE(window);
    qt::HelpWindow::showHelp();
    chrome::ColorPanel::shared().edit(Qt::red, [](const QColor&) {});
    ASSERT_TRUE(chrome::ColorPanel::shared().isShown());
    expectClosingQuits(*window);
    // Both are shared instances, which later tests in the same process would otherwise find open.
    qt::HelpWindow::shared().hide();
    chrome::ColorPanel::shared().close();
}

// What main sets up before the first window: the program's names, and the
// user defaults read from the user's settings ("ExportFileFormat" picks
// JPEG, "RevealExports" keeps the file manager closed).
TEST(ApplicationSetUp, TheUserDefaultsAreTheUsersSettings) {
    // QSettings without arguments picks its store by these two names, and setUpApplication changes
    // them, so they are kept here to be put back at the end.
    const QString organization = QCoreApplication::organizationName(), name = QCoreApplication::applicationName();
    setUpApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), "Tavrik");
    // Written through QSettings and read through user_defaults, then the other way round, to show
    // that both reach one store.
    QSettings().setValue(QStringLiteral("ExportFileFormat"), 1);
    QSettings().setValue(QStringLiteral("RevealExports"), 0);
    EXPECT_EQ(user_defaults::standard().integer("ExportFileFormat"), 1);
    EXPECT_EQ(user_defaults::standard().integer("RevealExports"), 0);
    user_defaults::standard().setInteger("ExportFileFormat", 0);
    EXPECT_EQ(QSettings().value(QStringLiteral("ExportFileFormat")).toInt(), 0);
    // Settings outlast the process, so both keys are removed, and before the names go back:
    // afterwards QSettings() would open another store.
    QSettings().remove(QStringLiteral("ExportFileFormat"));
    QSettings().remove(QStringLiteral("RevealExports"));
    // The other tests inject their own defaults, under the test program's names.
    user_defaults::setStandard(std::make_shared<MemoryStore>());
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(name);
}

TEST_F(ApplicationTest, LaunchOpensTheNamedFilesAndAnUntitledOneWhenNoneOpens) {
    const QString missing = dir.filePath("missing.tavrik");
    app.launch({missing});
    ASSERT_EQ(app.documents().documents().size(), 1u) << "a window even when the file could not be opened";
    EXPECT_TRUE(app.documents().documents().front()->isUntitled());
    EXPECT_FALSE(prompts->errors.isEmpty()) << "the failure is shown";
    EXPECT_TRUE(prompts->errors.front().contains("missing.tavrik"));
}

TEST_F(ApplicationTest, AClickOnTheViewPlacesATileThatUndoRemovesAndSaveWrites) {
    app.launch({});
    WindowController* window = onlyWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    qt::View* view = window->view();
    ViewController* canvas = window->canvas();
    TavrikDocument* document = app.documents().documents().front();

    const QPoint middle(view->width() / 2, view->height() / 2);
    QTest::mouseMove(view, middle);
    // The result depends on the mouse move above: it is the candidate the canvas found under the
    // pointer, and the click is aimed at its centre.
    const auto candidate = canvas->hovered();
    ASSERT_TRUE(candidate) << "no free candidate under the pointer";
    // Click inside the candidate, where its highlight is drawn.
    const Point inside = canvas->layers().tiles()->toRoot().apply({candidate->center().x, candidate->center().y});
    // The canvas counts y upwards and the widget downwards: in a view 600 high, y = 250 becomes
    // 350.
    const QPoint at(int(inside.x), int(view->height() - inside.y));
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(canvas->tiles().size(), 1u);
    EXPECT_TRUE(document->isEdited());
    EXPECT_TRUE(window->isWindowModified());

    // Edit ▸ Undo is named after the action and takes the tile away.
    QAction* undo = menuItem(*window, "Edit", "undo:");
    ASSERT_TRUE(undo);
    QMenu* edit = qobject_cast<QMenu*>(undo->parent());
    ASSERT_TRUE(edit);
    // The menu is not really opened, so its signal is sent by hand, and the item's title is read
    // only after it. aboutToHide below ends the pretended showing.
    emit edit->aboutToShow();
    EXPECT_EQ(undo->text().remove('&'), "Undo Add Tile");
    emit edit->aboutToHide();
    undo->trigger();
    EXPECT_TRUE(canvas->tiles().empty());
    QAction* redo = menuItem(*window, "Edit", "redo:");
    ASSERT_TRUE(redo);
    redo->trigger();
    ASSERT_EQ(canvas->tiles().size(), 1u);

    const QString path = dir.filePath("One.tavrik");
    ASSERT_TRUE(document->saveToPath(path));
    EXPECT_FALSE(document->isEdited());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("One.tavrik[*] — Tavrik"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A separate model reads the bytes back, so the check rests on the file and not on the
    // document still open.
    Tavrik model;
    model.read(file.readAll().toStdString());
    ASSERT_EQ(model.shapes.size(), 1u);
    EXPECT_EQ(model.shapes[0]->figure().tool, Shapes::decagon);
}

TEST_F(ApplicationTest, EachEventOnTheViewIsItsOwnUndoStep) {
    // A click and a menu choice handled in one turn of the event loop still
    // undo one at a time.
    app.launch({});
    WindowController* window = onlyWindow();
    ASSERT_TRUE(window);
    qt::View* view = window->view();
    ViewController* canvas = window->canvas();
    UndoManager* undo = app.documents().documents().front()->document().undoManager();
    QTest::mouseMove(view, QPoint(view->width() / 2, view->height() / 2));
    const auto candidate = canvas->hovered();
    ASSERT_TRUE(candidate);
    const Point inside = canvas->layers().tiles()->toRoot().apply({candidate->center().x, candidate->center().y});
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(int(inside.x), int(view->height() - inside.y)));
    ASSERT_EQ(canvas->tiles().size(), 1u);
    canvas->selectTool(shapes::rawValue(Shapes::square), 0);
    // Takes back the latest step alone, the tool choice: the tile stays, decagon is selected again
    // and Add Tile is next in line.
    undo->undo();
    EXPECT_EQ(canvas->tiles().size(), 1u) << "the click's tile belongs to another step";
    EXPECT_EQ(canvas->selectedTools(), std::set<Shapes>{Shapes::decagon});
    EXPECT_EQ(undo->undoActionName(), "Add Tile");
}

TEST_F(ApplicationTest, ShortcutsDoNotShowTheirOwnCtrlToTheCanvas) {
    app.launch({});
    WindowController* window = onlyWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Sent to the window handle and not to the widget, so the key passes through Qt's input
    // handling and sets the keyboard state of the whole application.
    QTest::keyPress(window->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(window->view()->modifierFlags() & modifier::control) << "Ctrl held outside a shortcut";
    {
        // The scope object must be alive when the flags are read, hence the inner block.
        qt::ShortcutScope shortcut;
        EXPECT_FALSE(window->view()->modifierFlags() & modifier::control);
    }
    // Released with no modifier left, as a keyboard sends it: a release that
    // still carries Ctrl leaves it held for the tests that follow.
    QTest::keyRelease(window->windowHandle(), Qt::Key_Control, Qt::NoModifier);
}

TEST_F(ApplicationTest, ResetItemsSetTheirFixedValuesThroughTheDocument) {
    app.launch({});
    WindowController* window = onlyWindow();
    ASSERT_TRUE(window);
    Document& document = app.documents().documents().front()->document();
    // Each start value differs from its reset value (35 and 20, 40 and 0, 60 and 90, 15 and 0), so
    // a reset that did nothing would fail below.
    document.setScale(35);
    document.setRotation(40);
    document.setPatternAngle(60);
    document.setPatternAngle2(15);
    // What came before is another user event; each menu choice is one of its own.
    document.undoManager()->closeEventGroup();
    // The order matters for the undo at the end: the second pattern angle is reset last, so a
    // single undo brings back its 15.
    for (const char* action : {"resetScale:", "resetRotation:", "resetPatternAngle:", "resetPatternAngle2:"}) {
        QAction* item = menuItem(*window, "View", action);
        ASSERT_TRUE(item) << action;
        item->trigger();
    }
    EXPECT_EQ(document.scale(), 20);
    EXPECT_EQ(document.rotation(), 0);
    EXPECT_EQ(document.patternAngle(), 90);
    EXPECT_EQ(document.patternAngle2(), 0);
    EXPECT_EQ(window->patternAngle(), 90) << "the window's tool state follows";
    EXPECT_EQ(window->canvas()->layout().scale(), 20);
    // The angles undo; scale and rotation have none.
    document.undoManager()->undo();
    EXPECT_EQ(document.patternAngle2(), 15);
}

TEST_F(ApplicationTest, ToolsMenuSelectsTheKindForTheCanvas) {
    app.launch({});
    WindowController* window = onlyWindow();
    ASSERT_TRUE(window);
    QAction* square = nullptr;
    // Kinds may sit at any depth of submenus, so the search calls itself; that takes a
    // std::function, since a lambda held in an auto variable cannot name itself. Kinds are matched
    // by raw value, not by title.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu()) walk(a->menu());
            else if (actionTag(a) == shapes::rawValue(Shapes::square)) square = a;
        }
    };
    for (QAction* top : window->menuBar()->actions())
        if (top->text().remove('&') == "Tools") walk(top->menu());
    ASSERT_TRUE(square);
    square->trigger();
    EXPECT_EQ(window->selectedTools(), std::vector<Shapes>{Shapes::square});
    EXPECT_EQ(window->canvas()->selectedTools(), std::set<Shapes>{Shapes::square});
}

// What a window shows of its document: the canvas's tiles, layers, counts
// and border, and the picture of the canvas view.
struct Shown {
    size_t tiles = 0;
    // The number of sublayers in each resting layer: a tile left drawn after its removal shows up
    // here even when the tile count is right.
    std::vector<size_t> layers;
    std::array<int64_t, kShapesCount> counts{};
    size_t border = 0;
    QImage picture;
    std::string text;
    friend bool operator==(const Shown&, const Shown&) = default;
};

Shown shown(WindowController& window, TavrikDocument& document) {
    ViewController& c = *window.canvas();
    Shown s;
    s.tiles = c.tiles().size();
    for (const Layer* l : c.layers().resting()) s.layers.push_back(l->sublayers().size());
    s.counts = c.placed().counts();
    s.border = c.borderSearch().lines().size();
    // Painted at the moment of the call, so hover must be cleared and the window sizes matched
    // before, or equal documents give different pictures.
    s.picture = window.view()->grab().toImage();
    s.text = document.document().makeData();
    return s;
}

// A square glued to the first free edge of the tiling, as a placement does it.
void placeSquare(ViewController& canvas) {
    // A failed ASSERT leaves only this function, which must return void for it; the calling test
    // goes on.
    ASSERT_FALSE(canvas.borderSearch().edges().empty());
    auto tile = shapes::makeShape(Shapes::square);
    // The parent edge and the tile's own edge are set first, since its position follows from them;
    // the layer is brought up to date after the position.
    tile->parent = canvas.borderSearch().edges().front();
    tile->edgeOffset = 0;
    tile->updateTransformation();
    tile->updateLayer();
    canvas.place(tile);
    canvas.commitAddedTiles();
}

TEST_F(ApplicationTest, RevertToSavedShowsExactlyTheSavedFileInTheWindow) {
    // This text has five line ends, for a header, two tiles and two settings, and the next has
    // three; the trace message below tells them apart by that count.
    const QByteArray twoTiles = "Tavrik 0.4\n12,FF0000FF,FFFFFFE5,00AAAA00\n0,1,11,0,00FF00FF,FFFFFFE5,00AAAA00\n"
                                "patternMode: 1\nshapeMode: 1\n";
    const QByteArray noTiles = "Tavrik 0.4\npatternMode: 1\nshapeMode: 1\n";
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        // The file is closed when the lambda returns, so the bytes are written before a document
        // opens the path.
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    for (const QByteArray& saved : {twoTiles, noTiles}) {
        SCOPED_TRACE(saved.count('\n') == 5 ? "a file with two tiles" : "a file without tiles");
        // Both rounds use the same two file names, so the documents of the first are closed before
        // their files are overwritten.
        app.documents().closeAllDocuments();
        // Two files with equal bytes: one document is edited and reverted, the other stays
        // untouched as the measure.
        const QString file = write("saved.tavrik", saved), copy = write("fresh.tavrik", saved);
        TavrikDocument* fresh = app.documents().openDocument(copy);
        TavrikDocument* document = app.documents().openDocument(file);
        ASSERT_TRUE(fresh && document);
        WindowController* window = Application::windowController(*document);
        WindowController* freshWindow = Application::windowController(*fresh);
        freshWindow->resize(window->size());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window) && QTest::qWaitForWindowExposed(freshWindow));
        ViewController& canvas = *window->canvas();
        // placeSquare needs a tile to glue to, so an empty canvas first gets one of its free
        // candidates: that round goes from 0 tiles to 2, the other from 2 to 3.
        if (canvas.tiles().empty()) {
            canvas.place(Shape::fromModel(canvas.borderSearch().freeCandidates().front()));
            canvas.commitAddedTiles();
        }
        placeSquare(canvas);
        document->document().undoManager()->closeEventGroup();
        ASSERT_TRUE(document->isEdited());

        window->actions().perform(QStringLiteral("revertDocumentToSaved:"), nullptr);
        EXPECT_FALSE(document->isEdited());
        // The pointer is on the menu, not over either canvas.
        canvas.clearHover();
        freshWindow->canvas()->clearHover();
        const Shown reverted = shown(*window, *document), opened = shown(*freshWindow, *fresh);
        EXPECT_EQ(reverted.tiles, opened.tiles);
        EXPECT_EQ(reverted.layers, opened.layers) << "tiles drawn that the canvas no longer holds";
        EXPECT_EQ(reverted.counts, opened.counts);
        EXPECT_EQ(reverted.border, opened.border);
        EXPECT_EQ(reverted.text, opened.text);
        // EXPECT_TRUE and not EXPECT_EQ, since a failed EXPECT_EQ would try to print both images.
        EXPECT_TRUE(reverted.picture == opened.picture) << "the window does not look like the file opened fresh";
        // The next save writes what the window shows.
        ASSERT_TRUE(document->save());
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        Tavrik model;
        model.read(written.readAll().toStdString());
        // The file is read anew after the save: the tiles added before the revert must not come
        // back, so it holds 2 in one round and 0 in the other.
        EXPECT_EQ(model.shapes.size(), opened.tiles);
    }
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
}

TEST_F(ApplicationTest, AnExampleOpensAsAnUntitledDocumentNamedAfterIt) {
    const auto entries = exampleEntries(examplesFolder());
    ASSERT_FALSE(entries.empty());
    TavrikDocument* document = app.openExample(entries.front().path, entries.front().title);
    ASSERT_TRUE(document);
    WindowController* window = Application::windowController(*document);
    ASSERT_TRUE(window);
    EXPECT_TRUE(document->isUntitled()) << "the example file is never written";
    EXPECT_FALSE(document->isEdited());
    // The name is the entry's title, without the .tavrik ending that a document saved to a file
    // shows.
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Star Pattern[*] — Tavrik"));
    // A lower bound: it tells a loaded example from an empty canvas without depending on the exact
    // number of tiles.
    EXPECT_GE(window->canvas()->tiles().size(), 20u);
    EXPECT_EQ(window->patternMode(), PatternMode::shapeAndStarPattern) << "the example's settings reach the window";
}

}  // namespace
}  // namespace tavrik
