// The document window's File, View, Help and Examples menus on the real
// program, offscreen: which items are enabled, exports and printing through
// the menu actions, the display modes with undo and check marks, the window's
// restorable state, and the examples' thumbnails from a stand-in preview tool.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "canvas/qt/view.h"
#include "chrome/simple_popovers.h"
#include "chrome/toolbar.h"
#include "platform/bitmap.h"
#include "tiling/catalogue.h"
#include "tiling/shape.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "app/application.h"
#include "document/qt/document_controller.h"
#include "app/help_window.h"
#include "app/menus.h"
#include "app/share.h"
#include "document/qt/tavrik_document.h"
#include "document/qt/user_prompts.h"
#include "app/silent_prompts.h"
#include "document/qt/page_fixtures.h"
#include "platform/user_defaults.h"

namespace tavrik {
namespace {

using testing_support::SilentPrompts;

// Every routed item of a menu and its submenus.
void forEachItem(QMenu* menu, const std::function<void(QAction*)>& visit) {
    // A branch item is walked through but not itself passed to visit. A separator has no submenu
    // either, so visit receives it like an ordinary item, and callers have to filter by name or
    // tag where that matters.
    for (QAction* item : menu->actions()) {
        if (item->menu()) forEachItem(item->menu(), visit);
        else visit(item);
    }
}

// One catalogue square, 20 units a side, as the canvas's only tile.
std::shared_ptr<Shape> showOneSquare(ViewController& canvas) {
    // The returned pointer shares the tile with the canvas, so a test can read the tile's colour
    // after a command has changed it. The tile takes index 0, which the deletion test selects.
    auto tile = shapes::makeShape(Shapes::square);
    tile->transformation = AffineTransform::scaling(20, 20);
    tile->updateLayer();
    canvas.setShapes({tile});
    canvas.renumberTiles();
    canvas.updateBorder();
    return tile;
}

// Closes any message box a test brings up, keeping its text, so that a
// failure shown to the user fails the test instead of waiting for a click.
class MessageBoxes {
public:
    // A modal box runs its own event loop inside the call that opened it, and timers go on firing
    // there. Polling every 20 ms therefore gets at the box while the test itself is still waiting
    // for that call to return.
    MessageBoxes() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null for a modal widget of another kind, so the print dialog stays
            // open for the test that drives it.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->text() + " " + box->informativeText();
                // Rejecting ends the box's loop and lets the blocked call return. The text has to
                // be taken before that, while the box surely still exists.
                box->reject();
            }
        });
        timer_.start();
    }
    QStringList shown;

private:
    QTimer timer_;
};

// GoogleTest builds a new fixture for each test, so each one gets its own defaults, application
// and temporary folder. The installed defaults and the shared help window are process-wide, and
// the tests have to put those back themselves.
class WindowMenus : public ::testing::Test {
protected:
    WindowMenus() {
        defaults->setInteger("RevealExports", 0);  // no file manager during a test
        // The memory store goes in before the application is constructed, so that settings read
        // through the standard defaults during start-up come from the test and not from the user's
        // own.
        user_defaults::setStandard(defaults);
        prompts = std::make_shared<SilentPrompts>();
        app = std::make_unique<Application>();
        // The thumbnail tests set their own preview tool; the others run none.
        app->setExampleThumbnailTool({});
        app->documents().setPrompts(prompts);
        app->documents().setAutosaveDelay(3600 * 1000);
    }
    // The order matters. Documents close while the application that owns them still exists, and
    // the application goes before the defaults are swapped. Left to the member destructors, it
    // would go only after this body and see the replacement store. The fresh store keeps values
    // such as ExportFileFormat from reaching the next test.
    ~WindowMenus() override {
        app->documents().closeAllDocuments();
        app.reset();
        user_defaults::setStandard(std::make_shared<MemoryStore>());
    }

    QMenu* menu(WindowController& window, const QString& title) {
        // Menu titles carry an ampersand for the keyboard mnemonic, so "&File" has to match
        // "File". The result is null when no top-level menu has the title.
        for (QAction* top : window.menuBar()->actions())
            if (top->text().remove('&') == title) return top->menu();
        return nullptr;
    }
    // The item sending `action` (with `tag`) anywhere in the menu, validated
    // as it is when its menu opens.
    QAction* item(WindowController& window, const QString& menuTitle, const QString& action, long long tag = -1) {
        // A negative tag matches whatever tag the item has; otherwise both name and tag must
        // agree. The first match in menu order wins, and null means the menu or the item was not
        // found.
        QMenu* top = menu(window, menuTitle);
        if (!top) return nullptr;
        QAction* found = nullptr;
        forEachItem(top, [&](QAction* a) {
            if (!found && actionName(a) == action && (tag < 0 || actionTag(a) == tag)) found = a;
        });
        // The tests do not open the menu, so the enabled state has to be refreshed here. It counts
        // for more than isEnabled() checks: QAction::trigger() does nothing on a disabled action.
        // Look an item up again after changing the document's state, since an action fetched
        // earlier may hold an old answer.
        if (found) found->setEnabled(window.actions().validate(found));
        return found;
    }

    // A document filled from the first example and saved as `name` in the temporary folder.
    TavrikDocument* savedExample(const QString& name) {
        const auto entries = exampleEntries(examplesFolder());
        TavrikDocument* document = app->openExample(entries.front().path, entries.front().title);
        // Null stands for a failed opening as well as a failed save, so callers assert on the
        // result before using it. Exports written beside the document land in the same temporary
        // folder and are removed with it.
        if (!document || !document->saveToPath(dir.filePath(name))) return nullptr;
        return document;
    }

    // Members are destroyed from the last to the first, so the folder goes first. That is in order
    // because the destructor body has already closed the documents and released the application.
    std::shared_ptr<MemoryStore> defaults = std::make_shared<MemoryStore>();
    MessageBoxes boxes;
    std::shared_ptr<SilentPrompts> prompts;
    std::unique_ptr<Application> app;
    QTemporaryDir dir;
};

TEST_F(WindowMenus, ExportItemsWaitForTheFirstSaveAndTheOthersAreAlwaysThere) {
    app->launch({});
    TavrikDocument* document = app->documents().documents().front();
    WindowController* window = Application::windowController(*document);
    ASSERT_TRUE(window);

    // Each row is checked twice: before the save the state must equal `untitled`, afterwards it
    // must be enabled in all rows. A tag of -1 means the action name alone identifies the item.
    struct Row {
        const char* menu;
        const char* action;
        long long tag;
        bool untitled;  // enabled before the first save
    };
    // Two items send export: and only the tag tells them apart. Tag 0 writes the SVG directly, tag
    // 1 opens the export popover.
    const Row rows[] = {
        {"File", "export:", 0, false},          {"File", "export:", 1, false},  {"File", "exportPNG:", -1, false},
        {"File", "printDocument:", -1, true},    {"File", "share:", -1, true},   {"Help", "showHelp:", -1, true},
        {"Help", "orderFrontStandardAboutPanel:", -1, true}, {"View", "selectLinesMode:", 3, true},  {"View", "selectShapeMode:", 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + std::to_string(row.tag));
        QAction* a = item(*window, row.menu, row.action, row.tag);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->isEnabled(), row.untitled);
    }
    EXPECT_EQ(item(*window, "File", "printDocument:")->shortcut(), QKeySequence(QKeySequence::Print));

    // Saving gives the document a file name and folder, from which the exported files take theirs.
    // That is why the three export rows change here.
    ASSERT_TRUE(document->saveToPath(dir.filePath("Saved.tavrik")));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + std::to_string(row.tag));
        EXPECT_TRUE(item(*window, row.menu, row.action, row.tag)->isEnabled());
    }
    // The image export opens the popover, whose button sends exportPNG:.
    item(*window, "File", "export:", 1)->trigger();
    EXPECT_TRUE(window->exportPopOver()->isShown());
    // Opening the popover and closing it again must leave no picture behind; only its button may
    // write one.
    window->closeExport();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Saved.png")));

    // The bitmap item names the format the user default asks for.
    EXPECT_EQ(item(*window, "File", "exportPNG:")->text(), "Export as PNG");
    // The default changes while the window is open, so the new title shows that the format is read
    // again and not fixed when the menu was built.
    defaults->setInteger("ExportFileFormat", 1);
    EXPECT_EQ(item(*window, "File", "exportPNG:")->text(), "Export as JPEG");
}

TEST_F(WindowMenus, ExportsThroughTheMenuWriteTheSiblingFiles) {
    TavrikDocument* document = savedExample("Star.tavrik");
    ASSERT_TRUE(document);
    WindowController* window = Application::windowController(*document);
    ViewController* canvas = window->canvas();
    ASSERT_FALSE(canvas->tiles().empty());
    // The page, and with it the export size, is laid out once the window shows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The wait runs the event loop until the page has a width, for two seconds at most. Exporting
    // earlier would have no page size to compare the pictures with.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->document().exportWidth() > 0; }, 2000));

    item(*window, "File", "export:", 0)->trigger();
    QFile svg(dir.filePath("Star.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << "the SVG is written beside the document";
    const QString text = QString::fromUtf8(svg.readAll());
    // The definitions come from the canvas's counts, one use per tile and definition from its tiles.
    const QString kind = QString::number(shapes::rawValue(canvas->tiles().front()->figure().tool));
    // The closing quote is part of the search, so that a kind with raw value 4 looks for id="s4"
    // and is not satisfied by id="s41".
    EXPECT_TRUE(text.contains("id=\"s" + kind + "\"")) << "no outline definition of the example's kind";
    // At least, not exactly: ten tiles need ten uses, and those inside the definitions come on
    // top.
    EXPECT_GE(text.count("<use"), qsizetype(canvas->tiles().size()));

    struct Row {
        int64_t format;
        bool alpha;
        const char* file;
        const char* imageFormat;  // as Qt names what it reads
    };
    // JPEG cannot store an alpha channel, so its row turns alpha off, while the PNG row asks for
    // one and must get it. The two extensions keep the second export from replacing the first.
    const Row rows[] = {{0, true, "Star.png", "png"}, {1, false, "Star.jpg", "jpeg"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // Both settings have to be in place before the trigger, which reads the format from the
        // defaults and the transparency from the document.
        defaults->setInteger("ExportFileFormat", row.format);
        document->document().setExportAlpha(row.alpha);
        item(*window, "File", "exportPNG:")->trigger();
        QImageReader reader(dir.filePath(row.file));
        // Checked before the file is read, so that a failed export reports the message shown to
        // the user and not merely an unreadable picture.
        ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join("\n").toStdString();
        EXPECT_EQ(reader.format(), row.imageFormat);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), document->document().exportWidth());
        EXPECT_EQ(image.height(), document->document().exportHeight());
        EXPECT_EQ(image.hasAlphaChannel(), row.alpha);
    }
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join("\n").toStdString();
}

TEST_F(WindowMenus, PrintGoesThroughThePrintDialogToALandscapePdf) {
    TavrikDocument* document = savedExample("Print.tavrik");
    ASSERT_TRUE(document);
    WindowController* window = Application::windowController(*document);
    const QString pdf = dir.filePath("Print.pdf");
    bool dialogSeen = false;
    // The trigger below does not return until the dialog closes, so the answer has to be queued
    // first. The zero timer fires in the dialog's own event loop, when the dialog is the active
    // modal widget. Capturing by reference works because the locals outlive that call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // Inside a lambda a failed ASSERT leaves only the lambda. The flag set after it lets the
        // test body notice and stop as well.
        ASSERT_TRUE(dialog) << "no print dialog";
        dialogSeen = true;
        // Print to file, the choice the dialog offers when there is no printer.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        // The path goes into the dialog's own field, where it has one, and to the printer too.
        // Both then name the same file, whichever is used on accepting.
        if (auto* name = dialog->findChild<QLineEdit*>("filename")) name->setText(pdf);
        dialog->printer()->setOutputFileName(pdf);
        dialog->accept();
    });
    item(*window, "File", "printDocument:")->trigger();
    ASSERT_TRUE(dialogSeen);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join("\n").toStdString();
    // QFileInfo reports size 0 for a file that does not exist, so this one check covers a missing
    // PDF and an empty one.
    ASSERT_GT(QFileInfo(pdf).size(), 0);

#if !defined(__SANITIZE_THREAD__)  // the sanitizer stops a process that forks once it has threads
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    ASSERT_FALSE(tool.isEmpty()) << "pdftoppm (poppler-utils) is needed";
    QProcess convert;
    // PDF lengths are in points, 72 to the inch, so 36 dpi gives half a pixel per point: a
    // landscape A4 page of about 842 by 595 points becomes roughly 421 by 298 pixels. With
    // -singlefile no page number is added, which makes the output name page.png.
    convert.start(tool, {"-png", "-r", "36", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "landscape";
    // Some of the tiling is on the page, and the middle of it is not blank.
    const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
    EXPECT_NE(middle, QColor(Qt::white));
#endif
}

TEST_F(WindowMenus, ViewItemsChangeTheModesWithUndoAndCheckTheCurrentOnes) {
    app->launch({});
    TavrikDocument* tavrik = app->documents().documents().front();
    WindowController* window = Application::windowController(*tavrik);
    Document& document = tavrik->document();
    UndoManager* undo = document.undoManager();

    item(*window, "View", "selectPatternMode:", pattern_mode::rawValue(PatternMode::starPattern2))->trigger();
    EXPECT_EQ(document.patternMode(), PatternMode::starPattern2);
    EXPECT_EQ(window->patternMode(), PatternMode::starPattern2) << "the window follows";
    EXPECT_TRUE(item(*window, "View", "selectLinesMode:", 2)->isChecked());
    EXPECT_FALSE(item(*window, "View", "selectLinesMode:", 3)->isChecked());
    EXPECT_TRUE(item(*window, "View", "selectPatternMode:", pattern_mode::rawValue(PatternMode::starPattern2))->isChecked());

    // Choosing the mode that is already current must leave it as it is, so the next choice still
    // starts from starPattern2.
    item(*window, "View", "selectLinesMode:", 2)->trigger();  // already star lines
    item(*window, "View", "selectLinesMode:", 3)->trigger();
    // The lines item changes the kind of line and keeps the variant: starPattern2 becomes angle2.
    EXPECT_EQ(document.patternMode(), PatternMode::angle2);
    // A single undo takes back only the change to angle2. Were both menu choices joined in one
    // step, it would go back to the mode before starPattern2.
    undo->undo();
    EXPECT_EQ(document.patternMode(), PatternMode::starPattern2) << "one undo step per menu choice";

    const ShapeMode start = document.shapeMode();
    // Each trigger moves on by one mode, so as many triggers as there are modes must come round to
    // the starting one. The item is looked up afresh, and so validated, on each pass.
    for (int i = 0; i < kShapeModeCount; ++i) item(*window, "View", "selectCircles:")->trigger();
    EXPECT_EQ(document.shapeMode(), start);
    item(*window, "View", "selectShapeMode:", shape_mode::rawValue(ShapeMode::balls))->trigger();
    EXPECT_EQ(window->canvas()->style().shapeMode, ShapeMode::balls);
    EXPECT_TRUE(item(*window, "View", "selectShapeMode:", shape_mode::rawValue(ShapeMode::balls))->isChecked());
    EXPECT_FALSE(item(*window, "View", "selectShapeMode:", shape_mode::rawValue(ShapeMode::polygon))->isChecked());
    // The name belongs to the latest step, here the choice of balls.
    EXPECT_EQ(undo->undoActionName(), "Change Shape");
}

TEST_F(WindowMenus, AReopenedDocumentGetsItsToolsAndPaletteCategoryBack) {
    TavrikDocument* document = savedExample("Kept.tavrik");
    ASSERT_TRUE(document);
    // Copied before closing, because the document and its window must not be used afterwards.
    const QString path = document->filePath();
    WindowController* window = Application::windowController(*document);
    // The file was saved before these choices, and the test does not save again itself. Multi is
    // included to show that it is dropped while its neighbours are kept.
    window->canvas()->selectTools({Shapes::hexagon, Shapes::square, Shapes::multi});
    window->setToolCategory(4);
    document->markSaved();
    ASSERT_TRUE(app->documents().closeDocument(document));

    TavrikDocument* reopened = app->documents().openDocument(path);
    ASSERT_TRUE(reopened);
    WindowController* again = Application::windowController(*reopened);
    // The window's list also fixes the order of the tools. The canvas holds a set, so the next
    // check can only compare which tools are in it.
    EXPECT_EQ(again->selectedTools(), (std::vector<Shapes>{Shapes::hexagon, Shapes::square})) << "the copied group is not kept";
    EXPECT_EQ(again->canvas()->selectedTools(), (std::set<Shapes>{Shapes::hexagon, Shapes::square}));
    EXPECT_EQ(again->toolCategory(), 4);
    // Were the restored choices applied as ordinary edits, a document just opened would offer an
    // undo and count as changed.
    EXPECT_FALSE(reopened->document().undoManager()->canUndo()) << "restoring is no edit";
    EXPECT_FALSE(reopened->isEdited());
}

TEST_F(WindowMenus, ShareAndHelpOpenFromTheirItems) {
    TavrikDocument* document = savedExample("Shared.tavrik");
    ASSERT_TRUE(document);
    WindowController* window = Application::windowController(*document);

    item(*window, "File", "share:")->trigger();
    // Opened from the menu, the offers are a child of the canvas view; opened from the toolbar,
    // they are a child of the button. The search starts from the expected parent and so checks the
    // placement too.
    auto* offers = window->view()->findChild<qt::ShareMenu*>();
    ASSERT_TRUE(offers) << "the offers open below the canvas";
    // Emptied first, so that the picture found afterwards can only come from the copy action.
    QApplication::clipboard()->clear();
    offers->copyPictureAction()->trigger();
    const QImage picture = QApplication::clipboard()->image();
    EXPECT_EQ(picture.size(), QSize(1024, 1024));
    offers->close();

    item(*window, "Help", "showHelp:")->trigger();
    EXPECT_TRUE(qt::HelpWindow::shared().isVisible());
    // The help window is one shared object that outlives this document's window, so it is hidden
    // again for the tests that follow.
    qt::HelpWindow::shared().hide();

    // About: the program's name, version and licence.
    item(*window, "Help", "orderFrontStandardAboutPanel:")->trigger();
    // The box has already been closed by the polling timer, which kept its main and informative
    // text as one string. The checks therefore do not depend on which of the two holds the name,
    // version or licence.
    ASSERT_EQ(boxes.shown.size(), 1);
    const QString about = boxes.shown.front();
    EXPECT_TRUE(about.contains("Tavrik")) << about.toStdString();
    EXPECT_TRUE(about.contains(QStringLiteral(TAVRIK_VERSION))) << about.toStdString();
    EXPECT_TRUE(about.contains("rights reserved")) << about.toStdString();
}

TEST_F(WindowMenus, ShareFromTheToolbarOpensUnderItsButtonAndProposesTheDocumentsName) {
    TavrikDocument* document = savedExample("Shared.tavrik");
    ASSERT_TRUE(document);
    WindowController* window = Application::windowController(*document);
    QToolButton* button = nullptr;
    for (auto* item : window->findChildren<chrome::ToolbarItem*>())
        if (item->identifier() == "Share") button = item->findChild<QToolButton*>();
    ASSERT_TRUE(button) << "no Share button in the toolbar";
    QTest::mouseClick(button, Qt::LeftButton);
    auto* offers = button->findChild<qt::ShareMenu*>();
    ASSERT_TRUE(offers) << "the offers do not belong to the button";
    // Both positions are in screen coordinates, as a popup's pos() is. The distance adds the
    // horizontal and vertical gaps: 8 and 2 make 10 and pass, 30 and 15 make 45 and fail. The
    // slack leaves room for small shifts in the popup's placement.
    const QPoint under = button->mapToGlobal(button->rect().bottomLeft());
    EXPECT_LT((offers->pos() - under).manhattanLength(), 40) << "the offers are not under the button";
    // The leading slash makes the whole file name count, so a name that merely ends in Shared.png
    // would fail.
    EXPECT_TRUE(offers->proposedPicturePath().endsWith(QStringLiteral("/Shared.png")))
        << offers->proposedPicturePath().toStdString();
    offers->close();
}

TEST_F(WindowMenus, ColoursFromImageOpenThePopoverOnlyWithAnImageAndItsButtonRecolours) {
    app->launch({});
    TavrikDocument* document = app->documents().documents().front();
    WindowController* window = Application::windowController(*document);
    ViewController* canvas = window->canvas();
    const auto tile = showOneSquare(*canvas);
    EXPECT_FALSE(item(*window, "Edit", "setColorsWithImage:")->isEnabled()) << "no background image";
    std::vector<uint8_t> red;
    // Sixteen pixels of four bytes fill the 4 by 4 bitmap with opaque red, so whichever pixels are
    // sampled give the same colour.
    for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
    canvas->setImage(std::make_shared<Bitmap>(4, 4, std::move(red)), "");
    canvas->layers().image()->setBounds({{-100, -100}, {300, 300}});  // over the tile
    // Looked up a second time because the first lookup left the item disabled, and only a new
    // validation takes account of the image.
    QAction* colours = item(*window, "Edit", "setColorsWithImage:");
    ASSERT_TRUE(colours->isEnabled());
    colours->trigger();
    EXPECT_TRUE(window->changeColorsPopOver()->isShown()) << "the item opens the popover";
    EXPECT_NE(tile->shapeColor(), (Color{1, 0, 0, 1})) << "the item alone recolours nothing";
    // The signal is emitted directly in place of a click on the popover's button, which keeps the
    // test independent of the popover's layout.
    emit window->changeColorsViewController()->changeColorsRequested();
    EXPECT_FALSE(window->changeColorsPopOver()->isShown());
    EXPECT_EQ(tile->shapeColor(), (Color{1, 0, 0, 1})) << "the popover's button recolours the tiles";
}

TEST_F(WindowMenus, BackspaceDeletesTheMarkedTilesAsDeleteDoes) {
    app->launch({});
    TavrikDocument* document = app->documents().documents().front();
    WindowController* window = Application::windowController(*document);
    QAction* remove = item(*window, "Edit", "delete:");
    ASSERT_TRUE(remove);
    EXPECT_TRUE(remove->shortcuts().contains(QKeySequence(Qt::Key_Backspace)));
    EXPECT_TRUE(remove->shortcuts().contains(QKeySequence(QKeySequence::Delete)));
    ViewController* canvas = window->canvas();
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        // The previous key has emptied the canvas, so each key needs a tile of its own, marked
        // again.
        showOneSquare(*canvas);
        canvas->selectTile(0);
        window->activateWindow();
        window->view()->setFocus();
        // Key shortcuts are delivered to the active window, and activation arrives through the
        // event loop. Without the wait the key could be sent too early and delete nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->view(), key);
        EXPECT_TRUE(canvas->tiles().empty()) << QKeySequence(key).toString().toStdString();
    }
}

// A stand-in for the preview tool: for a readable document (the examples are
// the program's resources, so it gets a copy), copies a prepared picture to
// the output path it is given (tavrik-ql -t -s SIZE IN OUT); notes each run.
QString writeStubTool(const QTemporaryDir& dir, const QColor& colour) {
    // 96 pixels are 48 points at a scale of two, the size at which iconColour asks for the icon,
    // so the flat colour comes back without being scaled.
    QImage picture(96, 96, QImage::Format_ARGB32);
    picture.fill(colour);
    picture.save(dir.filePath("thumbnail.png"));
    const QString tool = dir.filePath("stub-ql");
    QFile script(tool);
    script.open(QIODevice::WriteOnly);
    // With the arguments -t -s SIZE IN OUT, $4 is the input and $5 the output. The run is noted
    // before the check, so a refused document counts too. Six bytes are just the length of
    // "Tavrik", so the file has to begin with that word. The two-argument arg() fills both places
    // in one pass, so a percent sign in the first path is not mistaken for a marker.
    script.write(QStringLiteral("#!/bin/sh\necho \"$4\" >> '%1'\nhead -c 6 \"$4\" | grep -q Tavrik || exit 1\ncp '%2' \"$5\"\n")
                     .arg(dir.filePath("runs.txt"), dir.filePath("thumbnail.png"))
                     .toUtf8());
    script.close();
    // A newly written file is not executable, and without this bit the script could not be started
    // as a program.
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    return tool;
}

QColor iconColour(const QAction* item) {
    const QImage image = item->icon().pixmap(QSize(48, 48), 2.0).toImage();
    // The middle pixel avoids the icon's edges. A missing icon gives an invalid colour, which does
    // not equal the thumbnail's, so a wait on it goes on.
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST_F(WindowMenus, ExamplesShowTheDocumentIconThenTheirThumbnailMadeOnceForAllWindows) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer stops a process that forks once it has threads";
#endif
    const QColor thumbnail(200, 20, 120);
    // Set before launching, so that the first window's menu already finds this tool.
    app->setExampleThumbnailTool(writeStubTool(dir, thumbnail));
    app->launch({});
    WindowController* window = Application::windowController(*app->documents().documents().front());
    QMenu* examples = menu(*window, "Examples");
    ASSERT_TRUE(examples);
    EXPECT_EQ(examples->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, examples), 48);
    std::vector<QAction*> items;
    // The actions are kept and polled below, so the thumbnails must arrive as new icons on these
    // same items.
    forEachItem(examples, [&](QAction* a) { items.push_back(a); });
    ASSERT_GE(items.size(), 4u);
    for (QAction* a : items) EXPECT_FALSE(a->icon().isNull()) << "the document icon until the thumbnail arrives";

    // The tool runs as a separate process and its results arrive through the event loop, which
    // this wait keeps running for up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(items.begin(), items.end(), [&](QAction* a) { return iconColour(a) == thumbnail; });
    }, 10000));

    // Another window's menu takes the thumbnails made already.
    TavrikDocument* second = app->documents().newDocument();
    QMenu* secondExamples = menu(*Application::windowController(*second), "Examples");
    // There is deliberately no wait here: the second menu must have the thumbnails as soon as it
    // is built.
    forEachItem(secondExamples, [&](QAction* a) { EXPECT_EQ(iconColour(a), thumbnail) << a->text().toStdString(); });
    QFile runs(dir.filePath("runs.txt"));
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    // The script adds one line per run. With six examples the file must hold six lines; a second
    // round for the new window would make it twelve.
    EXPECT_EQ(runs.readAll().count('\n'), qsizetype(items.size())) << "one run per example";
}

TEST_F(WindowMenus, WithoutThePreviewToolTheExamplesKeepTheDocumentIcon) {
    // The path lies in the test's own new folder, where no such file has been made, so starting
    // the tool has to fail.
    app->setExampleThumbnailTool(dir.filePath("missing-ql"));
    app->launch({});
    WindowController* window = Application::windowController(*app->documents().documents().front());
    std::vector<QAction*> items;
    forEachItem(menu(*window, "Examples"), [&](QAction* a) { items.push_back(a); });
    ASSERT_FALSE(items.empty());
    const QColor before = iconColour(items.front());
    // Gives the event loop time to deliver a failed start before the icons are looked at again.
    QTest::qWait(200);
    for (QAction* a : items) {
        EXPECT_FALSE(a->icon().isNull());
        // All items are compared with the first one's earlier colour, which shows both that the
        // icons have not changed and that the examples share the same one.
        EXPECT_EQ(iconColour(a), before);
    }
    // A missing preview tool only costs the thumbnails; the user must not be shown an error for
    // it.
    EXPECT_TRUE(prompts->errors.isEmpty());
}

}  // namespace
}  // namespace tavrik
