// The document machinery on the real file system: saving, autosaving,
// refusing, reverting and the recent documents, with scripted answers in
// place of the dialogs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QEventLoop>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "document/qt/document_controller.h"
#include "document/qt/user_prompts.h"
#include "support/document_fakes.h"

namespace tavrik {
namespace {

struct ScriptedPrompts : UserPrompts {
    struct Error {
        QString text, reason;
    };
    std::vector<Error> errors;
    std::deque<SaveChoice> saveChoices;
    std::deque<QString> savePaths;
    QStringList proposedPaths;
    QStringList openPaths;
    int saveQuestions = 0;

    void showError(QWidget*, const QString& text, const QString& reason) override { errors.push_back({text, reason}); }
    SaveChoice askToSave(QWidget*, const QString&) override {
        ++saveQuestions;
        if (saveChoices.empty()) return SaveChoice::cancel;
        const SaveChoice c = saveChoices.front();
        saveChoices.pop_front();
        return c;
    }
    QString askSavePath(QWidget*, const QString& proposed) override {
        proposedPaths.append(proposed);
        if (savePaths.empty()) return {};
        const QString p = savePaths.front();
        savePaths.pop_front();
        return p;
    }
    QStringList askOpenPaths(QWidget*, const QString&) override { return openPaths; }
};

const char* const kDrawing =
    "Tavrik 0.4\n"
    "12,FF0000FF,FFFFFFE5,00AAAA00\n"
    "0,1,11,0,00FF00FF,FFFFFFE5,00AAAA00\n"
    "patternMode: 9\n"
    "patternAngle: 72.0\n"
    "shapeMode: 3\n"
    "strokeColor: 3802DAFF\n"
    "strokeColor2: FFFFFFFF\n"
    "lineWidth: 3.0\n"
    "lineWidth2: 0.75\n"
    "fillColor: 00AAAAFF\n"
    "fillColor2: 00AAAA00\n"
    "shadowColor: 310217FF\n"
    "shadowColor2: 310217FF\n"
    "shapeColor: FFFFFFE5\n"
    "borderColor: 000000FF\n"
    "borderWidth: 2.0\n"
    "backgroundColor: 1A4DCC00\n"
    "scale: 20.0\n"
    "rotation: 0.0\n";

class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("TavrikTests"));
        QCoreApplication::setApplicationName(QStringLiteral("document_qt_tests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        QSettings().clear();
        controller = std::make_unique<DocumentController>();
        controller->setPrompts(prompts);
        controller->setAutosaveDelay(60'000);  // tests that autosave set a short delay
        controller->setWindowFactory([this](TavrikDocument& d) {
            ++windowsMade;
            auto* w = new QWidget;
            d.setWindow(w);
        });
    }
    void TearDown() override {
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    static QByteArray read(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll();
    }
    static std::string text(TavrikDocument& d) { return d.document().makeData(); }
    // Runs the event loop the way the application does, waiting for events,
    // so that it announces each wait (which ends the user event's undo group).
    static void runLoop(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    static bool runLoopUntil(const std::function<bool()>& done, int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            if (done()) return true;
            runLoop(10);
        }
        return done();
    }
    // Ends the current user event as the event loop would.
    static void endEvent(TavrikDocument& d) { d.document().undoManager()->closeEventGroup(); }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
    std::unique_ptr<DocumentController> controller;
    int windowsMade = 0;
};

TEST_F(DocumentFiles, NewEditSaveReopenGivesTheSameText) {
    TavrikDocument* d = controller->newDocument();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->displayName(), "Untitled");
    EXPECT_EQ(d->window()->windowTitle(), "Untitled[*] — Tavrik");
    d->document().setLineWidth(5);
    d->document().setRotation(30);
    endEvent(*d);
    EXPECT_TRUE(d->window()->isWindowModified());

    prompts->savePaths.push_back(path("drawing"));  // the suffix is added
    ASSERT_TRUE(d->save());
    EXPECT_TRUE(prompts->proposedPaths.value(0).endsWith("/Untitled.tavrik")) << prompts->proposedPaths.value(0).toStdString();
    EXPECT_EQ(d->filePath(), path("drawing.tavrik"));
    EXPECT_EQ(d->window()->windowTitle(), "drawing.tavrik[*] — Tavrik");
    EXPECT_FALSE(d->window()->isWindowModified());
    const QByteArray saved = read(path("drawing.tavrik"));
    EXPECT_EQ(saved.toStdString(), text(*d));
    EXPECT_TRUE(saved.contains("lineWidth: 5.0\n"));
    EXPECT_TRUE(saved.contains("rotation: 30.0\n"));

    ASSERT_TRUE(controller->closeDocument(d));
    TavrikDocument* again = controller->openDocument(path("drawing.tavrik"));
    ASSERT_TRUE(again);
    EXPECT_EQ(text(*again), saved.toStdString());
    EXPECT_FALSE(again->isEdited());
    EXPECT_TRUE(prompts->errors.empty());
}

TEST_F(DocumentFiles, TilesReadSurviveASaveWithoutACanvas) {
    const QString file = write("tiles.tavrik", kDrawing);
    controller->setWindowFactory(nullptr);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->saveToPath(path("copy.tavrik")));
    EXPECT_EQ(read(path("copy.tavrik")), QByteArray(kDrawing));
}

TEST_F(DocumentFiles, SaveAsProposesTheNameBesideTheFileAndEnforcesTheSuffix) {
    TavrikDocument* d = controller->openDocument(write("plan.tavrik", kDrawing));
    ASSERT_TRUE(d);
    prompts->savePaths.push_back(path("other.txt"));
    ASSERT_TRUE(d->saveAs());
    EXPECT_EQ(prompts->proposedPaths.value(0), path("plan.tavrik"));
    EXPECT_EQ(d->filePath(), path("other.txt.tavrik"));
    EXPECT_EQ(read(path("plan.tavrik")), QByteArray(kDrawing));  // the original stays
    EXPECT_FALSE(QFileInfo::exists(path("other.txt")));
    EXPECT_EQ(controller->recentDocumentPaths().value(0), path("other.txt.tavrik"));
}

TEST_F(DocumentFiles, AutosaveAfterAChangeButNotDuringAGesture) {
    const QString file = write("auto.tavrik", kDrawing);
    controller->setAutosaveDelay(30);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    d->document().setLineWidth(9);  // the event loop closes the event's group
    EXPECT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 9.0\n"); }, 3000));
    EXPECT_FALSE(d->isEdited());
    EXPECT_FALSE(d->window()->isWindowModified());

    d->document().setGestureInProgress(true);
    d->document().setLineWidth(11);
    d->document().setScale(40);  // a change without undo counts too
    runLoop(300);
    EXPECT_TRUE(read(file).contains("lineWidth: 9.0\n"));
    EXPECT_TRUE(d->isEdited());
    d->document().setGestureInProgress(false);  // the gesture ends: the save follows
    EXPECT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 11.0\nlineWidth2"); }, 3000));
    EXPECT_TRUE(read(file).contains("scale: 40.0\n"));
    EXPECT_TRUE(prompts->errors.empty());
}

TEST_F(DocumentFiles, AFailingAutosaveIsShownOnceUntilASaveSucceeds) {
    QDir(dir.path()).mkpath(QStringLiteral("away"));
    const QString file = write(QStringLiteral("away/plan.tavrik"), kDrawing);
    controller->setAutosaveDelay(20);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    QDir(path(QStringLiteral("away"))).removeRecursively();
    for (int width : {4, 5, 6}) {
        d->document().setLineWidth(width);
        runLoop(80);
    }
    EXPECT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(d->isEdited());

    QDir(dir.path()).mkpath(QStringLiteral("away"));  // the folder is back: the next change saves
    d->document().setLineWidth(7);
    EXPECT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 7.0\n"); }, 3000));
    QDir(path(QStringLiteral("away"))).removeRecursively();
    d->document().setLineWidth(8);
    runLoop(80);
    EXPECT_EQ(prompts->errors.size(), 2u);  // a new failure after a success is shown again
}

TEST_F(DocumentFiles, UntitledDocumentsAreNotAutosaved) {
    controller->setAutosaveDelay(10);
    TavrikDocument* d = controller->newDocument();
    d->document().setLineWidth(9);
    runLoop(100);
    EXPECT_TRUE(d->isEdited());
    EXPECT_TRUE(d->window()->isWindowModified());
    // Neither asked where to save nor a failure shown.
    EXPECT_TRUE(prompts->proposedPaths.isEmpty());
    EXPECT_TRUE(prompts->errors.empty()) << prompts->errors[0].text.toStdString() << ": "
                                         << prompts->errors[0].reason.toStdString();
}

// A folder nobody can write to; as root, permissions do not stop a write,
// so the folder is one of the kernel's.
QString unwritableFolder(const QTemporaryDir& dir) {
    if (geteuid() == 0) return QStringLiteral("/proc/self");
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return folder;
}

TEST_F(DocumentFiles, SaveIntoAnUnwritableFolderReportsAndChangesNothing) {
    const QString file = write("kept.tavrik", kDrawing);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    d->document().setLineWidth(6);
    endEvent(*d);
    const QString target = QDir(unwritableFolder(dir)).filePath(QStringLiteral("drawing.tavrik"));
    EXPECT_FALSE(d->saveToPath(target));
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].text.contains("drawing.tavrik")) << prompts->errors[0].text.toStdString();
    EXPECT_FALSE(prompts->errors[0].reason.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(d->filePath(), file);
    EXPECT_TRUE(d->isEdited());
    EXPECT_TRUE(d->window()->isWindowModified());
    EXPECT_EQ(read(file), QByteArray(kDrawing));
}

// Many tiles in a row: a file larger than the write limit below.
QByteArray longDrawing(int tiles) {
    QByteArray text = "Tavrik 0.4\n12,FF0000FF,FFFFFFE5,00AAAA00\n";
    for (int i = 1; i < tiles; ++i) text += QByteArray::number(i - 1) + ",2,12,0,FF0000FF,FFFFFFE5,00AAAA00\n";
    return text + "patternMode: 5\n";
}

TEST_F(DocumentFiles, AWriteFailingMidwayLeavesTheOldFileByteForByte) {
    const QString file = write("old.tavrik", kDrawing);
    TavrikDocument* d = controller->openDocument(write("long.tavrik", longDrawing(600)));
    ASSERT_TRUE(d);
    ASSERT_GT(text(*d).size(), 16'000u);

    // The disk fills after 8 KiB: the write fails in the middle of the file.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = d->saveToPath(file);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(read(file), QByteArray(kDrawing));
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].text.contains("old.tavrik"));
    EXPECT_EQ(prompts->errors[0].reason.toStdString(), std::strerror(EFBIG));
    EXPECT_EQ(d->filePath(), path("long.tavrik"));
    // No temporary file is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// While one lives, a process run as root runs this thread as another user,
// whom permissions do stop. Linux keeps credentials per thread and the raw
// call changes only this thread's; root stays the saved ID, so that the end
// of the scope takes it back. (A forked child could drop root for good, but
// the save runs Qt code, which a child of a threaded process must not.)
class WithoutRoot {
public:
    static constexpr uid_t kNobody = 65534;
    WithoutRoot() : dropped_(geteuid() == 0 && syscall(SYS_setresuid, kNobody, kNobody, 0) == 0) {}
    ~WithoutRoot() {
        if (dropped_) {
            EXPECT_EQ(syscall(SYS_setresuid, 0, 0, 0), 0);
        }
    }
    WithoutRoot(const WithoutRoot&) = delete;
    WithoutRoot& operator=(const WithoutRoot&) = delete;

private:
    bool dropped_;
};

TEST_F(DocumentFiles, AReadOnlyTargetIsNotReplaced) {
    // The folder lets anyone replace its files; the file itself is read-only.
    const QString file = write("locked.tavrik", kDrawing);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    TavrikDocument* d = controller->newDocument();
    d->document().setLineWidth(4);
    {
        WithoutRoot user;
        ASSERT_NE(geteuid(), 0u) << "still root: the file's permissions would stop nothing";
        EXPECT_FALSE(d->saveToPath(file));
    }
    EXPECT_EQ(read(file), QByteArray(kDrawing));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << "no temporary file left beside it";
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].text.contains("locked.tavrik")) << prompts->errors[0].text.toStdString();
    EXPECT_FALSE(prompts->errors[0].reason.isEmpty());
    EXPECT_TRUE(d->isUntitled());
    EXPECT_TRUE(d->isEdited());
}

TEST_F(DocumentFiles, RefusedFilesAreShownAndLeftByteForByte) {
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"latin1.tavrik", QByteArray("Tavrik 0.4\n12,FF0000FF\nnote: caf\xE9\n")},
        {"letter.tavrik", QByteArray("Dear reader,\nthis is not a drawing.\n")},
    };
    controller->setAutosaveDelay(10);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        prompts->errors.clear();
        const QString file = write(r.name, r.bytes);
        const QDateTime modified = QFileInfo(file).lastModified();
        EXPECT_EQ(controller->openDocument(file), nullptr);
        ASSERT_EQ(prompts->errors.size(), 1u);
        EXPECT_TRUE(prompts->errors[0].text.contains(r.name)) << prompts->errors[0].text.toStdString();
        EXPECT_TRUE(prompts->errors[0].reason.contains("not a Tavrik document"));
        runLoop(50);  // no autosave can reach it
        EXPECT_EQ(read(file), r.bytes);
        EXPECT_EQ(QFileInfo(file).lastModified(), modified);
    }
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_EQ(windowsMade, 0);
}

TEST_F(DocumentFiles, RevertRestoresTheSavedStateAndClearsUndo) {
    const QString file = write("revert.tavrik", kDrawing);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    d->document().setLineWidth(8);
    d->document().setPatternMode(PatternMode::shape);
    d->document().setScale(33);
    endEvent(*d);
    ASSERT_TRUE(d->isEdited());
    ASSERT_TRUE(d->revertToSaved());
    EXPECT_EQ(text(*d), std::string(kDrawing));
    EXPECT_FALSE(d->document().undoManager()->canUndo());
    EXPECT_FALSE(d->document().undoManager()->canRedo());
    EXPECT_FALSE(d->isEdited());
    EXPECT_FALSE(d->window()->isWindowModified());

    write("revert.tavrik", "garbage\n");  // a file spoilt meanwhile is refused, the document kept
    d->document().setLineWidth(8);
    endEvent(*d);
    EXPECT_FALSE(d->revertToSaved());
    EXPECT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(d->document().makeData().find("lineWidth: 8.0") != std::string::npos);
}

TEST_F(DocumentFiles, OpenRecentListsWhatWasOpenedMostRecentFirst) {
    QStringList files;
    for (int i = 0; i < 12; ++i) files.append(write(QStringLiteral("r%1.tavrik").arg(i), kDrawing));
    int changes = 0;
    QObject::connect(controller.get(), &DocumentController::recentDocumentsChanged, [&] { ++changes; });
    for (const QString& f : files) ASSERT_TRUE(controller->openDocument(f));
    QStringList recent = controller->recentDocumentPaths();
    ASSERT_EQ(recent.size(), DocumentController::kMaxRecentDocuments);
    EXPECT_EQ(recent.first(), files[11]);
    EXPECT_EQ(recent.last(), files[2]);
    EXPECT_GE(changes, 12);

    // Opening one already open answers it and moves it to the front.
    TavrikDocument* open = controller->documentForPath(files[5]);
    EXPECT_EQ(controller->openDocument(files[5]), open);
    EXPECT_EQ(controller->documents().size(), 12u);
    QFile::remove(files[10]);
    DocumentController later;  // the list lives in the user's settings
    recent = later.recentDocumentPaths();
    EXPECT_EQ(recent.first(), files[5]);
    EXPECT_FALSE(recent.contains(files[10]));
    EXPECT_EQ(recent.size(), 9);

    later.clearRecentDocuments();
    EXPECT_TRUE(controller->recentDocumentPaths().isEmpty());
}

TEST_F(DocumentFiles, OpenDialogOpensEveryChosenFile) {
    prompts->openPaths = {write("a.tavrik", kDrawing), write("b.tavrik", kDrawing), path("missing.tavrik")};
    controller->openDocumentsWithDialog();
    EXPECT_EQ(controller->documents().size(), 2u);
    EXPECT_EQ(prompts->errors.size(), 1u);  // the missing one, by name
    EXPECT_TRUE(prompts->errors[0].text.contains("missing.tavrik"));
}

TEST_F(DocumentFiles, ClosingAnEditedUntitledDocumentAsks) {
    TavrikDocument* d = controller->newDocument();
    d->document().setLineWidth(3);
    endEvent(*d);

    prompts->saveChoices = {UserPrompts::SaveChoice::cancel};
    EXPECT_FALSE(controller->closeDocument(d));
    EXPECT_EQ(controller->documents().size(), 1u);

    prompts->saveChoices = {UserPrompts::SaveChoice::save};  // then the save dialog is cancelled
    EXPECT_FALSE(controller->closeDocument(d));

    prompts->saveChoices = {UserPrompts::SaveChoice::save};
    prompts->savePaths = {path("kept")};
    EXPECT_TRUE(controller->closeDocument(d));
    EXPECT_TRUE(read(path("kept.tavrik")).contains("lineWidth: 3.0\n"));

    TavrikDocument* other = controller->newDocument();
    other->document().setLineWidth(4);
    endEvent(*other);
    prompts->saveChoices = {UserPrompts::SaveChoice::discard};
    EXPECT_TRUE(controller->closeDocument(other));
    EXPECT_TRUE(controller->documents().empty());

    const int asked = prompts->saveQuestions;
    EXPECT_TRUE(controller->closeDocument(controller->newDocument()));  // unedited: no question
    EXPECT_EQ(prompts->saveQuestions, asked);
}

TEST_F(DocumentFiles, QuittingSavesEditedFilesInPlace) {
    const QString file = write("quit.tavrik", kDrawing);
    TavrikDocument* d = controller->openDocument(file);
    d->document().setBorderWidth(7);  // quitting in the same event still counts the change
    TavrikDocument* untitled = controller->newDocument();
    untitled->document().setBorderWidth(7);
    endEvent(*untitled);
    prompts->saveChoices = {UserPrompts::SaveChoice::cancel};
    EXPECT_FALSE(controller->closeAllDocuments());  // the untitled one stays
    EXPECT_TRUE(read(file).contains("borderWidth: 7.0\n"));
    EXPECT_EQ(controller->documents().size(), 1u);
    prompts->saveChoices = {UserPrompts::SaveChoice::discard};
    EXPECT_TRUE(controller->closeAllDocuments());
}

TEST_F(DocumentFiles, AFileThatCanNoLongerBeWrittenDoesNotTrapTheDocument) {
    QDir(dir.path()).mkpath(QStringLiteral("gone"));
    const QString file = write(QStringLiteral("gone/plan.tavrik"), kDrawing);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    d->document().setLineWidth(6);
    endEvent(*d);
    QDir(path(QStringLiteral("gone"))).removeRecursively();

    prompts->saveChoices = {UserPrompts::SaveChoice::cancel};
    EXPECT_FALSE(controller->closeDocument(d));
    EXPECT_EQ(prompts->errors.size(), 1u);  // the failed save, shown
    EXPECT_EQ(prompts->saveQuestions, 1);

    prompts->saveChoices = {UserPrompts::SaveChoice::save};  // saved elsewhere
    prompts->savePaths = {path("rescued.tavrik")};
    EXPECT_TRUE(controller->closeDocument(d));
    EXPECT_TRUE(read(path("rescued.tavrik")).contains("lineWidth: 6.0\n"));
}

TEST_F(DocumentFiles, AWindowIsMadeOncePerDocument) {
    TavrikDocument* d = controller->newDocument();
    EXPECT_EQ(windowsMade, 1);
    d->makeWindowControllers();
    EXPECT_EQ(windowsMade, 1);
    EXPECT_EQ(controller->newDocument()->displayName(), "Untitled 2");
}

TEST_F(DocumentFiles, AnEventsRegistrationsUndoAsOneStep) {
    TavrikDocument* d = controller->newDocument();
    Document& doc = d->document();
    doc.setLineWidth(3);
    doc.setBorderWidth(3);
    runLoop(20);  // the loop waits: the event is over
    doc.setLineWidth(4);
    runLoop(20);
    EXPECT_EQ(doc.undoManager()->undoCount(), 2u);
    doc.undoManager()->undo();
    doc.undoManager()->undo();
    EXPECT_EQ(doc.lineWidth(), 2);
    EXPECT_EQ(doc.borderWidth(), 2);
    EXPECT_FALSE(d->isEdited());
}

}  // namespace
}  // namespace tavrik
