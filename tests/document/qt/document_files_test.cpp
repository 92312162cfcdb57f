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

#include <QElapsedTimer>
#include <QProcess>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "document/qt/atomic_file.h"
#include "document/qt/document_controller.h"
#include "document/qt/user_prompts.h"
#include "support/document_fakes.h"
#include "support/non_files.h"

namespace tavrik {
namespace {

// Takes its answers from queues the test fills and records what it was asked, so that both can be
// checked without a dialog. Answers leave a queue from the front, one per question. Assigning a
// new list to a queue also drops answers left over from an earlier step.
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
    // With no answer queued it cancels, so a question the test did not expect stops the close and
    // neither writes nor discards. The count goes up in either case.
    SaveChoice askToSave(QWidget*, const QString&) override {
        ++saveQuestions;
        if (saveChoices.empty()) return SaveChoice::cancel;
        const SaveChoice c = saveChoices.front();
        saveChoices.pop_front();
        return c;
    }
    // The proposed path is recorded even when no answer is queued. The empty string returned then
    // plays the part of a cancelled dialog.
    QString askSavePath(QWidget*, const QString& proposed) override {
        proposedPaths.append(proposed);
        if (savePaths.empty()) return {};
        const QString p = savePaths.front();
        savePaths.pop_front();
        return p;
    }
    // This list is not used up: every call returns the same paths until the test changes them.
    QStringList askOpenPaths(QWidget*, const QString&) override { return openPaths; }

    std::deque<bool> revertAnswers;
    int revertQuestions = 0;
    // Agrees when nothing is queued, unlike askToSave, so only a test of the refusal has to queue
    // false.
    bool askToRevert(QWidget*, const QString&) override {
        ++revertQuestions;
        if (revertAnswers.empty()) return true;
        const bool answer = revertAnswers.front();
        revertAnswers.pop_front();
        return answer;
    }
    std::deque<OutsideChangeChoice> outsideChoices;
    QStringList outsideQuestions;  // the names asked about
    // Falls back to keep, which leaves the other program's file as it is when a test has queued
    // nothing.
    OutsideChangeChoice askAboutOutsideChange(QWidget*, const QString& name) override {
        outsideQuestions.append(name);
        if (outsideChoices.empty()) return OutsideChangeChoice::keep;
        const OutsideChangeChoice c = outsideChoices.front();
        outsideChoices.pop_front();
        return c;
    }
};

// Has to be exactly the text a document writes for this drawing, down to forms like 72.0 and 0.75,
// because several tests compare a saved or reverted document with it byte for byte. The outside
// change test also replaces the string "lineWidth: 3.0" in it.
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

// Gives each test a temporary folder that holds its drawings, settings and state, and a controller
// whose questions go to the scripted prompts. Tests reach files by name through path, write and
// read, and move time on with runLoop or close an event by hand with endEvent.
class DocumentFiles : public ::testing::Test {
protected:
    // The names, the settings path and the state folder are set before the controller is made, so
    // that it finds this test's folder from the start.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("TavrikTests"));
        QCoreApplication::setApplicationName(QStringLiteral("document_qt_tests"));
        // Applies to QSettings objects made afterwards, so it has to come before the clear below,
        // which would otherwise empty the settings in the usual place.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        QSettings().clear();
        // Each test's own state folder, where the documents keep their copies.
        stateHome = qgetenv("XDG_STATE_HOME");
        // An environment variable holds bytes, so the path goes through the encoding used for file
        // names.
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
        controller = std::make_unique<DocumentController>();
        controller->setPrompts(prompts);
        controller->setAutosaveDelay(60'000);  // tests that autosave set a short delay
        // A bare widget is enough, because the tests read nothing from it but its title and its
        // modified mark. The counter shows whether a refused file got as far as a window.
        controller->setWindowFactory([this](TavrikDocument& d) {
            ++windowsMade;
            auto* w = new QWidget;
            d.setWindow(w);
        });
    }
    // The controller goes first, while the variable still names this test's state folder. No event
    // loop runs at this point, so objects waiting for a deferred delete are delivered their event
    // by hand before the old value is put back.
    void TearDown() override {
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qputenv("XDG_STATE_HOME", stateHome);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Replaces a file of that name. The file is closed when the function returns, so the path
    // handed back can go straight into openDocument with the bytes already written.
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    static QByteArray read(const QString& file) {
        QFile f(file);
        // A marker instead of empty bytes keeps a missing file from comparing equal to an empty
        // one. Loops that wait for some text simply keep waiting until the file is there.
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll();
    }
    // The text the document would write now, for comparing with a file or with its state before a
    // change.
    static std::string text(TavrikDocument& d) { return d.document().makeData(); }
    // Runs the event loop the way the application does, waiting for events,
    // so that it announces each wait (which ends the user event's undo group).
    static void runLoop(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Checks the condition between slices of 10 ms and returns as soon as it holds, so a long
    // limit costs time only on failure. A limit of 3000 allows 300 slices.
    static bool runLoopUntil(const std::function<bool()>& done, int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            if (done()) return true;
            runLoop(10);
        }
        // One more look after the last slice, which may be the one that met the condition.
        return done();
    }
    // Ends the current user event as the event loop would.
    static void endEvent(TavrikDocument& d) { d.document().undoManager()->closeEventGroup(); }

    // Every file in the state folder's sessions, hidden ones included.
    QStringList copiesKept() const {
        // Holds bare file names without their session folder, so copies of several sessions are
        // counted together. When no sessions folder exists the list is simply empty.
        QStringList out;
        // The middle folder is the application name given in SetUp, and the two have to change
        // together.
        QDir sessions(dir.filePath(QStringLiteral("state/document_qt_tests/sessions")));
        for (const QString& session : sessions.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& f : QDir(sessions.filePath(session)).entryList(QDir::Files | QDir::Hidden))
                out.append(f);
        return out;
    }

    // Declared first and so destroyed last: the folder is removed only after the members below it
    // are gone.
    QTemporaryDir dir;
    QByteArray stateHome;
    // Shared, so that the test can go on filling queues and reading records after handing the
    // prompts to a controller, or to a second one.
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
    // No event loop runs here, so the undo group is closed by hand before the window's mark is
    // read.
    endEvent(*d);
    EXPECT_TRUE(d->window()->isWindowModified());

    prompts->savePaths.push_back(path("drawing"));  // the suffix is added
    ASSERT_TRUE(d->save());
    EXPECT_TRUE(prompts->proposedPaths.value(0).endsWith("/Untitled.tavrik")) << prompts->proposedPaths.value(0).toStdString();
    EXPECT_EQ(d->filePath(), path("drawing.tavrik"));
    EXPECT_EQ(d->window()->windowTitle(), "drawing.tavrik[*] — Tavrik");
    EXPECT_FALSE(d->window()->isWindowModified());
    const QByteArray saved = read(path("drawing.tavrik"));
    // Compares with the document's own text, so a save that drops or adds anything shows, not only
    // one that loses the two values below.
    EXPECT_EQ(saved.toStdString(), text(*d));
    EXPECT_TRUE(saved.contains("lineWidth: 5.0\n"));
    EXPECT_TRUE(saved.contains("rotation: 30.0\n"));

    // Closed before opening again, because opening a file that is already open returns the same
    // document, and the text would then never come from the file.
    ASSERT_TRUE(controller->closeDocument(d));
    TavrikDocument* again = controller->openDocument(path("drawing.tavrik"));
    ASSERT_TRUE(again);
    EXPECT_EQ(text(*again), saved.toStdString());
    EXPECT_FALSE(again->isEdited());
    EXPECT_TRUE(prompts->errors.empty());
}

TEST_F(DocumentFiles, TilesReadSurviveASaveWithoutACanvas) {
    const QString file = write("tiles.tavrik", kDrawing);
    // Without a factory there is no window and no canvas, so the tiles written below can only be
    // the ones read from the file.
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
    // The suffix is appended, not exchanged: other.txt becomes other.txt.tavrik.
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
    // Nothing calls save here; the text can reach the file only through the autosave timer, which
    // runs while the loop does.
    EXPECT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 9.0\n"); }, 3000));
    EXPECT_FALSE(d->isEdited());
    EXPECT_FALSE(d->window()->isWindowModified());

    d->document().setGestureInProgress(true);
    d->document().setLineWidth(11);
    d->document().setScale(40);  // a change without undo counts too
    // Ten times the autosave delay, long enough for a save that ignored the gesture to show in the
    // file.
    runLoop(300);
    EXPECT_TRUE(read(file).contains("lineWidth: 9.0\n"));
    EXPECT_TRUE(d->isEdited());
    d->document().setGestureInProgress(false);  // the gesture ends: the save follows
    EXPECT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 11.0\nlineWidth2"); }, 3000));
    // Both changes were waiting when the gesture ended, so the write that brought the line width
    // has to bring the scale as well.
    EXPECT_TRUE(read(file).contains("scale: 40.0\n"));
    EXPECT_TRUE(prompts->errors.empty());
}

TEST_F(DocumentFiles, AFailingAutosaveIsShownOnceUntilASaveSucceeds) {
    QDir(dir.path()).mkpath(QStringLiteral("away"));
    const QString file = write(QStringLiteral("away/plan.tavrik"), kDrawing);
    controller->setAutosaveDelay(20);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    // Removing the folder makes the save fail for root too, which taking away permissions would
    // not.
    QDir(path(QStringLiteral("away"))).removeRecursively();
    // Each change gets four times the autosave delay, so there are three failing attempts for the
    // single error expected below.
    for (int width : {4, 5, 6}) {
        d->document().setLineWidth(width);
        runLoop(80);
    }
    EXPECT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(d->isEdited());

    QDir(dir.path()).mkpath(QStringLiteral("away"));  // the folder is back: the next change saves
    d->document().setLineWidth(7);
    // This success is what allows the next failure to be shown again.
    EXPECT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 7.0\n"); }, 3000));
    QDir(path(QStringLiteral("away"))).removeRecursively();
    d->document().setLineWidth(8);
    runLoop(80);
    EXPECT_EQ(prompts->errors.size(), 2u);  // a new failure after a success is shown again
}

TEST_F(DocumentFiles, UntitledChangesAreAutosavedToTheStateFolderOnly) {
    controller->setAutosaveDelay(10);
    TavrikDocument* d = controller->newDocument();
    EXPECT_TRUE(copiesKept().isEmpty()) << "nothing to keep before a change";
    d->document().setLineWidth(9);
    // Waits for the copy through the document's own answer, since there is no file of the user's
    // to watch.
    ASSERT_TRUE(runLoopUntil([&] { return d->untitledChangesKept(); }, 3000));
    EXPECT_TRUE(d->isEdited()) << "a copy is no save";
    EXPECT_TRUE(d->window()->isWindowModified());
    // Neither asked where to save nor a failure shown.
    EXPECT_TRUE(prompts->proposedPaths.isEmpty());
    EXPECT_TRUE(prompts->errors.empty()) << prompts->errors[0].text.toStdString() << ": "
                                         << prompts->errors[0].reason.toStdString();
    EXPECT_EQ(copiesKept().size(), 1);

    // Saved under a name, it needs the copy no more; nor does a discarded one.
    prompts->savePaths = {path("named")};
    ASSERT_TRUE(d->save());
    // The number is the same as before the save, but it is another file: the untitled copy is gone
    // and the saved version has taken its place.
    ASSERT_EQ(copiesKept().size(), 1);
    EXPECT_TRUE(copiesKept()[0].startsWith("kept-")) << "only the version kept for Revert";
    TavrikDocument* other = controller->newDocument();
    other->document().setLineWidth(3);
    ASSERT_TRUE(runLoopUntil([&] { return other->untitledChangesKept(); }, 3000));
    prompts->saveChoices = {UserPrompts::SaveChoice::discard};
    ASSERT_TRUE(controller->closeDocument(other));
    // Saved and unchanged since, this document closes without using up an answer.
    ASSERT_TRUE(controller->closeDocument(d));
    EXPECT_TRUE(copiesKept().isEmpty()) << copiesKept().join(' ').toStdString();
}

// Run by the next test as a program of its own, which is killed once its
// untitled document's changes are autosaved.
TEST(KilledProgram, DISABLED_LeavesAnUntitledDocument) {
    // Stands outside the fixture on purpose: SetUp would point the state folder at a temporary
    // folder of its own, and the copy has to land where the parent test looks. The DISABLED_
    // prefix keeps ordinary runs from killing the whole test program.
    DocumentController controller;
    controller.setAutosaveDelay(10);
    controller.setWindowFactory([](TavrikDocument& d) { d.setWindow(new QWidget); });
    TavrikDocument* d = controller.newDocument();
    d->document().setLineWidth(9);
    d->document().setRotation(30);
    // Processes events while it waits, without which the autosave timer would not fire.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->untitledChangesKept(); }, 5000));
    // This signal cannot be caught, so no destructor runs and the copy stays behind as after a
    // crash.
    std::raise(SIGKILL);
}

TEST_F(DocumentFiles, UntitledChangesComeBackAfterTheProgramIsKilled) {
    QProcess killed;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folder copiesKept reads and this test's controller uses, so what the child leaves can be
    // found from here.
    environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("TAVRIK_TEST_KEEPS_STATE_HOME"), QStringLiteral("1"));
    // Lets the child make its widget where there is no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    killed.setProcessEnvironment(environment);
    // Starts this same test program again, with a filter that selects the one disabled test.
    killed.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=KilledProgram.DISABLED_LeavesAnUntitledDocument")});
    ASSERT_TRUE(killed.waitForFinished(30000));
    // QProcess reports a program ended by a signal as crashed. A normal exit means that the child
    // failed an assertion before it reached the signal, and its output then says which.
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit) << killed.readAllStandardOutput().toStdString();
    ASSERT_EQ(copiesKept().size(), 1) << "the killed program's copy";

    // A running program's documents are its own: only the killed one's come back.
    TavrikDocument* running = controller->newDocument();
    running->document().setLineWidth(2.5);
    // Called directly, since the fixture's delay of a minute would never run out here.
    ASSERT_TRUE(running->autosave());
    const std::vector<TavrikDocument*> back = controller->recoverUntitledDocuments();
    ASSERT_EQ(back.size(), 1u);
    TavrikDocument* d = back.front();
    EXPECT_TRUE(d->isUntitled());
    EXPECT_TRUE(d->isEdited()) << "its changes are still to be saved";
    EXPECT_TRUE(d->window()->isWindowModified());
    EXPECT_NE(text(*d).find("lineWidth: 9.0\n"), std::string::npos);
    EXPECT_NE(text(*d).find("rotation: 30.0\n"), std::string::npos);
    EXPECT_TRUE(d->untitledChangesKept()) << "in this program's own copy now";
    // One copy belongs to the recovered document and one to the running document, so the killed
    // program's own file is gone.
    EXPECT_EQ(copiesKept().size(), 2) << copiesKept().join(' ').toStdString();
    {
        DocumentController another;  // a second program starting meanwhile takes nothing
        EXPECT_TRUE(another.recoverUntitledDocuments().empty());
    }
    // The recovered document is open here now, and its new copy must not be taken for one left
    // behind.
    EXPECT_TRUE(controller->recoverUntitledDocuments().empty()) << "once only";

    // Two answers, because both the recovered and the running document are edited and untitled.
    prompts->saveChoices = {UserPrompts::SaveChoice::discard, UserPrompts::SaveChoice::discard};
    EXPECT_TRUE(controller->closeAllDocuments());
    EXPECT_TRUE(copiesKept().isEmpty()) << copiesKept().join(' ').toStdString();
    EXPECT_TRUE(prompts->errors.empty());
}

// A folder nobody can write to; as root, permissions do not stop a write,
// so the folder is one of the kernel's.
QString unwritableFolder(const QTemporaryDir& dir) {
    // Nothing can be created in this folder, whoever asks.
    if (geteuid() == 0) return QStringLiteral("/proc/self");
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    // Without the write permission names can still be looked up in the folder, but no file can be
    // created there.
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
    // A document may take over a new path only once the write has succeeded. The checks below
    // therefore look for the old path, the edited mark and the old file, as they were before the
    // attempt.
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
    // The count includes a tile written before the loop, so 600 gives 599 lines whose first field
    // runs from 0 to 598. At 36 to 38 bytes a line that is about 22 KB.
    for (int i = 1; i < tiles; ++i) text += QByteArray::number(i - 1) + ",2,12,0,FF0000FF,FFFFFFE5,00AAAA00\n";
    return text + "patternMode: 5\n";
}

TEST_F(DocumentFiles, AWriteFailingMidwayLeavesTheOldFileByteForByte) {
    const QString file = write("old.tavrik", kDrawing);
    TavrikDocument* d = controller->openDocument(write("long.tavrik", longDrawing(600)));
    ASSERT_TRUE(d);
    // Makes sure the text is well over the limit of 8192 bytes set below; a shorter one would fit
    // and the write would not fail.
    ASSERT_GT(text(*d).size(), 16'000u);

    // The disk fills after 8 KiB: the write fails in the middle of the file.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process when a write passes the limit. Ignored, it leaves
    // the write to fail with EFBIG, which is the reason checked below.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit goes down. The hard one stays, so the process may raise the soft limit
    // again afterwards without special rights.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = d->saveToPath(file);
    // The limit holds for the whole process, so it is lifted before the expectations, whose output
    // may itself go to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(read(file), QByteArray(kDrawing));
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].text.contains("old.tavrik"));
    // The reason shown has to be the system's text for the write that failed, not for some later
    // step of the clean-up.
    EXPECT_EQ(prompts->errors[0].reason.toStdString(), std::strerror(EFBIG));
    EXPECT_EQ(d->filePath(), path("long.tavrik"));
    // No temporary file, hidden or not, is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// While one lives, a process run as root runs this thread as another user,
// whom permissions do stop. Linux keeps credentials per thread and the raw
// call changes only this thread's; root stays the saved ID, so that the end
// of the scope takes it back. (A forked child could drop root for good, but
// the save runs Qt code, which a child of a threaded process must not.)
class WithoutRoot {
public:
    static constexpr uid_t kNobody = 65534;
    // Stays false when the process is not root or the call fails, and the destructor then changes
    // nothing. The test checks the effective user itself, since a failed call is not reported
    // here.
    WithoutRoot() : dropped_(geteuid() == 0 && syscall(SYS_setresuid, kNobody, kNobody, 0) == 0) {}
    // Works because the constructor left 0 as the saved ID, from which a thread may take its other
    // IDs back.
    ~WithoutRoot() {
        if (dropped_) {
            EXPECT_EQ(syscall(SYS_setresuid, 0, 0, 0), 0);
        }
    }
    // A copy would take root back at the end of its own life, while the original still counts on
    // being another user.
    WithoutRoot(const WithoutRoot&) = delete;
    WithoutRoot& operator=(const WithoutRoot&) = delete;

private:
    bool dropped_;
};

TEST_F(DocumentFiles, AReadOnlyTargetIsNotReplaced) {
    // The folder lets anyone replace its files; the file itself is read-only.
    const QString file = write("locked.tavrik", kDrawing);
    // Replacing a file by renaming another over it needs rights on the folder only, so this mode
    // stops a save only if the save looks at the file itself.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // A temporary folder is open to its owner alone, and the other user could not even enter it.
    // Opened to all, it leaves the file's own mode as the only obstacle.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    TavrikDocument* d = controller->newDocument();
    d->document().setLineWidth(4);
    {
        // The scope covers just the save, so that the reading below and the removal of the folder
        // run as the original user again.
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
    // The first row starts like a drawing but holds the byte E9 before a line end, which is not
    // valid UTF-8. The second is clean text without the header line.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"latin1.tavrik", QByteArray("Tavrik 0.4\n12,FF0000FF\nnote: caf\xE9\n")},
        {"letter.tavrik", QByteArray("Dear reader,\nthis is not a drawing.\n")},
    };
    // Short enough that an autosave started by mistake would strike within the 50 ms waited below.
    controller->setAutosaveDelay(10);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        prompts->errors.clear();
        const QString file = write(r.name, r.bytes);
        // Comparing the bytes alone would miss a file rewritten with the same content.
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
    // The file has to be refused before a window is made, or an empty one would flash up beside
    // the error.
    EXPECT_EQ(windowsMade, 0);
}

TEST_F(DocumentFiles, RevertGoesBackToTheVersionOpenedOrLastSavedAfterAsking) {
    const QString file = write("revert.tavrik", kDrawing);
    controller->setAutosaveDelay(20);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->canRevertToSaved());
    d->document().setLineWidth(8);
    d->document().setScale(33);
    ASSERT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 8.0\n"); }, 3000));
    // The file itself now holds the changed text, so the revert further down can only succeed from
    // a version kept elsewhere.
    ASSERT_FALSE(d->isEdited()) << "autosaved in place";
    EXPECT_TRUE(d->canRevertToSaved()) << "the version opened is still there to go back to";

    prompts->revertAnswers = {false};
    EXPECT_FALSE(d->revertToSaved());
    EXPECT_EQ(prompts->revertQuestions, 1);
    EXPECT_NE(text(*d), std::string(kDrawing));

    // The one queued answer is used up, so the prompts now agree by default.
    ASSERT_TRUE(d->revertToSaved());
    EXPECT_EQ(text(*d), std::string(kDrawing));
    EXPECT_EQ(read(file), QByteArray(kDrawing)) << "the file holds that version again";
    // Undo steps from before the revert belong to a state that is gone, so none may remain.
    EXPECT_FALSE(d->document().undoManager()->canUndo());
    EXPECT_FALSE(d->isEdited());
    EXPECT_FALSE(d->window()->isWindowModified());
    EXPECT_FALSE(d->canRevertToSaved());

    // Save keeps a new version; autosaves do not.
    d->document().setLineWidth(5);
    // From here the version with width 5 is the one to go back to. The autosave of width 6 that
    // follows changes the file but not that version.
    ASSERT_TRUE(d->save());
    d->document().setLineWidth(6);
    ASSERT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 6.0\n"); }, 3000));
    ASSERT_TRUE(d->revertToSaved());
    EXPECT_TRUE(read(file).contains("lineWidth: 5.0\n"));
    EXPECT_EQ(d->document().lineWidth(), 5);
    EXPECT_TRUE(prompts->errors.empty());

    // Its copies go with the document.
    EXPECT_EQ(copiesKept().size(), 1) << copiesKept().join(' ').toStdString();
    ASSERT_TRUE(controller->closeDocument(d));
    EXPECT_TRUE(copiesKept().isEmpty()) << copiesKept().join(' ').toStdString();
}

TEST_F(DocumentFiles, RevertWithoutAVersionKeptReadsTheFileAndRefusesASpoiltOne) {
    // The state folder is a file: no copy can be kept there.
    write("state", "not a folder");
    const QString file = write("revert.tavrik", kDrawing);
    DocumentController alone;  // made after the folder went bad
    alone.setPrompts(prompts);
    alone.setAutosaveDelay(60'000);
    TavrikDocument* d = alone.openDocument(file);
    ASSERT_TRUE(d);
    // A copy that cannot be kept is reported, yet the document still opens.
    ASSERT_EQ(prompts->errors.size(), 1u) << "the copy that could not be kept is shown";
    EXPECT_TRUE(prompts->errors[0].text.contains("revert.tavrik"));
    EXPECT_FALSE(prompts->errors[0].reason.isEmpty());
    d->document().setLineWidth(8);
    endEvent(*d);
    ASSERT_TRUE(d->canRevertToSaved());
    // With the long autosave delay the file on disk is still the one opened, so reading it again
    // gives the original text.
    ASSERT_TRUE(d->revertToSaved());
    EXPECT_EQ(text(*d), std::string(kDrawing));

    write("revert.tavrik", "garbage\n");  // a file spoilt meanwhile is refused, the document kept
    d->document().setLineWidth(8);
    endEvent(*d);
    // The file has to be read and found good before the document is given up; the change to width
    // 8 is still there afterwards.
    EXPECT_FALSE(d->revertToSaved());
    EXPECT_EQ(prompts->errors.size(), 2u);
    EXPECT_TRUE(d->document().makeData().find("lineWidth: 8.0") != std::string::npos);
    alone.closeAllDocuments();
}

TEST_F(DocumentFiles, OneFileIsOpenInOneDocumentHoweverItsPathIsSpelt) {
    const QString file = write("plan.tavrik", kDrawing);
    // The system resolves sub/.. only if sub exists.
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    const QString link = path("link.tavrik");
    ASSERT_TRUE(QFile::link(file, link));
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    for (const QString& spelling : {link, path("sub/../plan.tavrik"), path("./plan.tavrik")}) {
        SCOPED_TRACE(spelling.toStdString());
        // The same pointer, not just an equal document: two documents on one file would overwrite
        // each other's saves.
        EXPECT_EQ(controller->openDocument(spelling), d);
        EXPECT_EQ(controller->documentForPath(spelling), d);
    }
    EXPECT_EQ(controller->documents().size(), 1u);

    // Save As onto it from another document is refused, naming it; nothing is written.
    TavrikDocument* other = controller->newDocument();
    other->document().setLineWidth(9);
    endEvent(*other);
    // Tried by the plain name and through the link, since comparing the path strings would catch
    // only the first.
    for (const QString& target : {file, link}) {
        SCOPED_TRACE(target.toStdString());
        prompts->errors.clear();
        prompts->savePaths = {target};
        EXPECT_FALSE(other->saveAs());
        ASSERT_EQ(prompts->errors.size(), 1u);
        EXPECT_TRUE(prompts->errors[0].reason.contains("open in another window")) << prompts->errors[0].reason.toStdString();
        // The message uses the name that was chosen, so the second round expects link.tavrik and
        // not the file behind it.
        EXPECT_TRUE(prompts->errors[0].reason.contains(QFileInfo(target).fileName()));
        EXPECT_EQ(read(file), QByteArray(kDrawing));
        EXPECT_TRUE(other->isUntitled());
    }
    // Its own file, through the link, is no other document's.
    prompts->savePaths = {link};
    EXPECT_TRUE(d->saveAs());
    // Renaming a new file over the link would put a regular file in its place and leave
    // plan.tavrik with the old text. The write has to go to the file the link points to.
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    EXPECT_EQ(read(file), read(link));
}

TEST_F(DocumentFiles, AChangeByAnotherProgramIsAskedAboutBeforeWriting) {
    using Choice = UserPrompts::OutsideChangeChoice;
    // Three widths tell the versions apart: 3 was opened, 12 is the other program's and 7 is the
    // document's own change.
    const QByteArray theirs = QByteArray(kDrawing).replace("lineWidth: 3.0", "lineWidth: 12.0");
    const struct {
        const char* what;
        Choice choice;
        const char* fileHolds;
        bool edited;
    } rows[] = {
        {"overwrite", Choice::overwrite, "lineWidth: 7.0\n", false},
        {"reopen", Choice::reopen, "lineWidth: 12.0\n", false},
        {"keep unsaved", Choice::keep, "lineWidth: 12.0\n", true},
    };
    controller->setAutosaveDelay(20);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        prompts->outsideQuestions.clear();
        const QString file = write(QStringLiteral("outside-%1.tavrik").arg(r.what), kDrawing);
        TavrikDocument* d = controller->openDocument(file);
        ASSERT_TRUE(d);
        QTest::qWait(20);  // a later modification time, also on a coarse clock
        write(QFileInfo(file).fileName(), theirs);
        prompts->outsideChoices = {r.choice};
        d->document().setLineWidth(7);
        // The result is not checked here, because a question that never came fails the comparison
        // of names below.
        runLoopUntil([&] { return !prompts->outsideQuestions.isEmpty(); }, 3000);
        // Gives the answer time to take effect, and a second question time to appear.
        runLoop(100);
        EXPECT_EQ(prompts->outsideQuestions.join(u' ').toStdString(), QFileInfo(file).fileName().toStdString());
        EXPECT_TRUE(read(file).contains(r.fileHolds)) << read(file).toStdString();
        EXPECT_EQ(d->isEdited(), r.edited);
        // Reopening gives up the document's own 7 for the 12 in the file; the other two answers
        // keep the 7.
        EXPECT_EQ(d->document().lineWidth(), r.choice == Choice::reopen ? 12 : 7);
        if (r.choice == Choice::keep) {
            runLoop(100);  // kept unsaved: the autosave does not ask again
            EXPECT_EQ(prompts->outsideQuestions.size(), 1);
            prompts->outsideChoices = {Choice::overwrite};
            EXPECT_TRUE(d->save()) << "an explicit save asks again";
            EXPECT_EQ(prompts->outsideQuestions.size(), 2);
            EXPECT_TRUE(read(file).contains("lineWidth: 7.0\n"));
        }
        // Its own writes are no other program's.
        d->document().setLineWidth(4);
        // Whatever the answer was, the document must by now know the file as its own last write or
        // last reading, so this autosave goes through without a question.
        EXPECT_TRUE(runLoopUntil([&] { return read(file).contains("lineWidth: 4.0\n"); }, 3000));
        // The row that keeps its change was asked twice, by the autosave and by the explicit save.
        EXPECT_EQ(prompts->outsideQuestions.size(), r.choice == Choice::keep ? 2 : 1);
    }
    EXPECT_TRUE(prompts->errors.empty());
}

// A file that is not a regular file is refused at once, by name, and left alone.
TEST_F(DocumentFiles, FilesThatAreNotFilesAreRefusedAtOnce) {
    const auto rows = testing_support::makeNonFiles(QDir(dir.path()));
    ASSERT_EQ(rows.size(), 3u);
    // The rows come with the pipe first, and the thread below depends on that.
    const QString fifo = rows[0].path;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path.toStdString());
        prompts->errors.clear();
        // Should the open wait on the pipe, a writer that comes and goes ends the wait.
        std::atomic<bool> done{false};
        // Waits up to 200 * 10 ms, two seconds, and then opens the pipe for writing and closes it,
        // which gives a waiting reader its end of file. Without this a blocking open would hang
        // the whole test run. O_NONBLOCK makes the call fail instead of wait when nobody is
        // reading.
        std::thread release([&] {
            for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done) return;
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        QElapsedTimer clock;
        clock.start();
        TavrikDocument* d = controller->openDocument(r.path);
        // Set before the join, so the thread ends within one slice of 10 ms instead of using up
        // its two seconds.
        done = true;
        release.join();
        // One second lies below the two after which the thread steps in, so an open that had to be
        // released fails here.
        EXPECT_LT(clock.elapsed(), 1000) << "the open waited";
        EXPECT_EQ(d, nullptr);
        ASSERT_EQ(prompts->errors.size(), 1u);
        EXPECT_TRUE(prompts->errors[0].text.contains(QFileInfo(r.path).fileName()));
        EXPECT_EQ(prompts->errors[0].reason.toStdString(), r.reason);
    }
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_EQ(windowsMade, 0);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The bytes the process has mapped now.
rlim_t addressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    // The first field counts pages, so it is multiplied by the page size: 50,000 pages of 4096
    // bytes are 204,800,000 bytes.
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

TEST_F(DocumentFiles, ADocumentTooLargeForMemoryIsRefusedAndTheOthersKeepTheirWork) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers end the process when memory runs out";
    TavrikDocument* kept = controller->openDocument(write("kept.tavrik", kDrawing));
    ASSERT_TRUE(kept);
    // An unsaved change that exists only in memory, and so would be lost if running out of memory
    // ended the program.
    kept->document().setLineWidth(6);
    endEvent(*kept);
    // A million tiles in a row, about 37 MB of text.
    const QString huge = write("huge.tavrik", longDrawing(1'000'000));

    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    rlimit small = old;
    // Adds 256 MiB to what is mapped already, so the room left does not depend on how much the
    // program used before this test.
    small.rlim_cur = addressSpaceInUse() + (256u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
    TavrikDocument* d = controller->openDocument(huge);
    // Taken back before the expectations, which allocate memory of their own.
    setrlimit(RLIMIT_AS, &old);

    EXPECT_EQ(d, nullptr);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].text.contains("huge.tavrik")) << prompts->errors[0].text.toStdString();
    EXPECT_EQ(prompts->errors[0].reason, "There is not enough memory to open it.");
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_TRUE(kept->isEdited());
    EXPECT_NE(text(*kept).find("lineWidth: 6.0"), std::string::npos);
}

TEST_F(DocumentFiles, TheTemporaryFileIsHiddenAndAKilledWritesLeftoverGoesAtTheNextSave) {
    const QString file = write("plan.tavrik", kDrawing);
    TavrikDocument* d = controller->openDocument(file);
    ASSERT_TRUE(d);
    // The name ends in a run of six X that stand for random characters. The test fills them in
    // itself to make names like those of an interrupted write.
    const QString pattern = temporaryNamePattern(file);
    EXPECT_TRUE(QFileInfo(pattern).fileName().startsWith('.')) << pattern.toStdString();
    // What a program killed between writing and renaming left, an hour ago,
    // and a file of the user's that only looks alike.
    const QString leftover = QString(pattern).replace(QStringLiteral("XXXXXX"), QStringLiteral("a1B2c3"));
    // Has the same form as the leftover, so only its age tells the two apart.
    const QString young = QString(pattern).replace(QStringLiteral("XXXXXX"), QStringLiteral("Zz9Yy8"));
    write(QFileInfo(leftover).fileName(), kDrawing);
    write(QFileInfo(young).fileName(), kDrawing);
    // Starts with the document's name but does not follow the pattern, so its age must not matter.
    write("plan.tavrik.backup", kDrawing);
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    QFile old(leftover);
    // The time can be set only on an open file, and this mode opens it without emptying it.
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    old.close();

    d->document().setLineWidth(4);
    ASSERT_TRUE(d->save());
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(left.contains(QFileInfo(leftover).fileName()));
    EXPECT_TRUE(left.contains(QFileInfo(young).fileName())) << "it may be another program's write still going on";
    EXPECT_TRUE(left.contains("plan.tavrik.backup"));
    // The drawing, the young temporary file and the backup; the save's own temporary file has
    // become the drawing.
    EXPECT_EQ(left.size(), 3) << left.join(' ').toStdString();
}

TEST_F(DocumentFiles, OpenRecentListsWhatWasOpenedMostRecentFirst) {
    QStringList files;
    // Two more than the list holds, so the oldest have to drop out.
    for (int i = 0; i < 12; ++i) files.append(write(QStringLiteral("r%1.tavrik").arg(i), kDrawing));
    int changes = 0;
    QObject::connect(controller.get(), &DocumentController::recentDocumentsChanged, [&] { ++changes; });
    for (const QString& f : files) ASSERT_TRUE(controller->openDocument(f));
    QStringList recent = controller->recentDocumentPaths();
    ASSERT_EQ(recent.size(), DocumentController::kMaxRecentDocuments);
    EXPECT_EQ(recent.first(), files[11]);
    // From files[11] back to files[2] are ten entries; the first two opened are gone.
    EXPECT_EQ(recent.last(), files[2]);
    // A lower bound, since one opening may announce more than one change.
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
    // Ten entries less the removed files[10]. Moving files[5] to the front added none.
    EXPECT_EQ(recent.size(), 9);

    later.clearRecentDocuments();
    // Cleared through one controller and read through the other, so the list must come from the
    // settings and not from a copy in memory.
    EXPECT_TRUE(controller->recentDocumentPaths().isEmpty());
}

TEST_F(DocumentFiles, OpenDialogOpensEveryChosenFile) {
    // The third path was never written, and its failure must not undo the two opened before it.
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
    // No path is queued, so askSavePath returns an empty one. Giving up at that point has to keep
    // the document open, just as cancelling the first question does.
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
    // Compared with the count before, since the earlier steps have already asked several times.
    EXPECT_TRUE(controller->closeDocument(controller->newDocument()));  // unedited: no question
    EXPECT_EQ(prompts->saveQuestions, asked);
}

TEST_F(DocumentFiles, QuittingSavesEditedFilesInPlace) {
    const QString file = write("quit.tavrik", kDrawing);
    TavrikDocument* d = controller->openDocument(file);
    // No endEvent follows, so the change still sits in an open undo group when closing begins.
    d->document().setBorderWidth(7);  // quitting in the same event still counts the change
    TavrikDocument* untitled = controller->newDocument();
    untitled->document().setBorderWidth(7);
    endEvent(*untitled);
    // One answer is enough: the document with a file is saved in place without a question, and
    // only the untitled one asks.
    prompts->saveChoices = {UserPrompts::SaveChoice::cancel};
    EXPECT_FALSE(controller->closeAllDocuments());  // the untitled one stays
    EXPECT_TRUE(read(file).contains("borderWidth: 7.0\n"));
    // The refusal does not bring back the document already saved and closed; the untitled one is
    // all that is left.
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
    // Closing first tries the file in place. That fails and is shown, and only then comes the
    // question, so one close gives one error and one question.
    EXPECT_FALSE(controller->closeDocument(d));
    EXPECT_EQ(prompts->errors.size(), 1u);  // the failed save, shown
    EXPECT_EQ(prompts->saveQuestions, 1);

    // Choosing to save leads on to a path this time, because the old one has just failed.
    prompts->saveChoices = {UserPrompts::SaveChoice::save};  // saved elsewhere
    prompts->savePaths = {path("rescued.tavrik")};
    EXPECT_TRUE(controller->closeDocument(d));
    EXPECT_TRUE(read(path("rescued.tavrik")).contains("lineWidth: 6.0\n"));
}

TEST_F(DocumentFiles, AWindowIsMadeOncePerDocument) {
    TavrikDocument* d = controller->newDocument();
    EXPECT_EQ(windowsMade, 1);
    // The document has its window already, so asking again must not call the factory a second
    // time.
    d->makeWindowControllers();
    EXPECT_EQ(windowsMade, 1);
    // The first document is still open under the plain name, so the next one gets a number.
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
    // Three changes but two steps: the first two were made before the loop waited and share a
    // group.
    EXPECT_EQ(doc.undoManager()->undoCount(), 2u);
    doc.undoManager()->undo();
    doc.undoManager()->undo();
    // A new document starts with both widths at 2. The first undo takes the line from 4 to 3, and
    // the second takes both widths back together.
    EXPECT_EQ(doc.lineWidth(), 2);
    EXPECT_EQ(doc.borderWidth(), 2);
    // With every step undone the document is what it was when new, and closing it would lose
    // nothing.
    EXPECT_FALSE(d->isEdited());
}

}  // namespace
}  // namespace tavrik
