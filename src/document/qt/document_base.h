#pragma once

// A document on disk, whatever it holds: its file path and display name, the
// edited flag shown as its window's modified mark, the window it owns, and
// the file work — reading, saving atomically, Save As, Revert, autosaving in
// place a short while after a change, and the question on closing. What the
// data is comes from the subclass through the hooks. Failures are shown to
// the user naming the file and the reason; none is reported as success.
//
// With the program's copies (document_copies.h) it also keeps the version
// its file had when opened or last saved with Save, for Revert to Saved,
// and autosaves an untitled document's changes there. Before it writes its
// file it checks that no other program changed it since it was read or
// written here, and asks when one did.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "document/document_file.h"


namespace tavrik {

class DocumentCopies;
class UserPrompts;

class DocumentBase : public QObject {
    Q_OBJECT
public:
    explicit DocumentBase(QObject* parent = nullptr);
    ~DocumentBase() override;

    // --- Identity ------------------------------------------------------
    QString filePath() const { return filePath_; }
    bool isUntitled() const { return filePath_.isEmpty(); }
    // The file's name; "Untitled" (numbered by the controller) before the first save.
    QString displayName() const;
    void setUntitledName(const QString& name);
    // "Name[*] — Tavrik", for the window title (the mark shows while edited).
    QString windowTitle() const;

    // --- The window --------------------------------------------------------
    // The document owns its window: it gets the title and modified flag, it
    // is the parent of dialogs, and it goes when the document closes.
    QWidget* window() const { return window_; }
    void setWindow(QWidget* window);

    // --- Files ---------------------------------------------------------
    // Reads the file into the document; refused or unreadable files (not a
    // regular file, not a document, too large for memory) are shown to the
    // user and change nothing. Sets the file path and keeps the version read.
    bool readFromFile(const QString& path);
    // Save: to the file, or through Save As when untitled. The version
    // written is the one Revert to Saved goes back to.
    bool save();
    // Asks for a path (proposing the display name with ".tavrik"), enforces
    // the ".tavrik" suffix, and saves there.
    bool saveAs();
    // Saves to `path` and makes it the document's file; refused when another
    // open document has that file.
    bool saveToPath(const QString& path);
    // After asking: back to the version kept when the file was opened or
    // last saved (or, without one, to the file), dropping every change and
    // all undo; the file gets that version again too.
    bool revertToSaved();
    // Whether Revert to Saved has somewhere to go back to.
    bool canRevertToSaved() const;
    // Saves in place when the document has a file, is edited and is not
    // busy; an untitled one's changes go to its copy. Answers false only
    // when a save was tried and failed.
    bool autosave();
    // Before closing: an edited document with a file is saved; an edited
    // untitled one, or one whose save failed, asks Save / Discard / Cancel
    // (Save then goes through Save As). False keeps it open.
    bool canClose();

    // --- The program's copies ---------------------------------------------
    // Where the kept version and an untitled document's changes go; `id`
    // names this document's copies there. Without copies neither is kept.
    void setCopies(std::shared_ptr<DocumentCopies> copies, QString id);
    // The document's copies go (it is closed, or its changes discarded).
    void removeCopies();
    // An untitled document takes over changes autosaved by a program that
    // did not quit: read, edited, and written to its own copy at once.
    // False, with the failure shown, when they cannot be read.
    bool recoverChanges(const QByteArray& data, const QString& sourcePath);
    // Whether the untitled document's changes are in its copy now.
    bool untitledChangesKept() const;

    // Whether another open document has the file at `path`; Save As asks it.
    using PathHeldElsewhere = std::function<bool(const QString& path)>;
    void setPathHeldElsewhere(PathHeldElsewhere held) { heldElsewhere_ = std::move(held); }

    // --- Autosave timing -------------------------------------------------
    int autosaveDelay() const { return autosaveDelay_; }
    void setAutosaveDelay(int milliseconds) { autosaveDelay_ = milliseconds; }
    bool autosavePending() const { return autosaveTimer_.isActive(); }

    UserPrompts& prompts() const;
    void setPrompts(std::shared_ptr<UserPrompts> prompts);

    // --- Hooks of the subclass ---------------------------------------------
    // Whether the data may be opened; on refusal `reason` says why.
    virtual bool readFromData(const QByteArray& data, QString* reason) = 0;
    virtual std::optional<QByteArray> dataOfType(QString* reason) = 0;
    virtual bool isEdited() const = 0;
    // The document now equals its file.
    virtual void markSaved() = 0;
    // The document differs from its file, though no undo says so.
    virtual void markEdited() = 0;
    virtual void clearUndo() = 0;
    // True while a gesture is in progress: autosave waits for its end.
    virtual bool isBusy() const { return false; }
    // Before a save, revert or close: count the changes of the event still
    // being handled (its undo group closes early).
    virtual void finishPendingChanges() {}

signals:
    void editedChanged(bool edited);
    void filePathChanged(const QString& path);
    void displayNameChanged(const QString& name);
    // After a successful save, or an autosave, to `path`.
    void saved(const QString& path);

protected:
    // The subclass calls these when its edited or busy state may have changed.
    void documentChanged();
    void busyChanged();
    // Deletes the window now; a subclass does so before its data goes.
    void deleteWindow();

private:
    enum class OwnWrite { written, reopened, kept, failed };

    // The subclass's read, with running out of memory a failure like any other.
    bool readData(const QByteArray& data, QString* reason);
    // The data written, or nothing when the write failed.
    std::optional<QByteArray> writeSafely(const QString& path, bool showErrors);
    // A write of the document's own file, after the check for a change by another program.
    OwnWrite writeOwnFile(bool showErrors, bool keepVersion);
    bool changedOnDisk() const;
    bool reopenFromDisk();
    void didWrite(const QByteArray& data, bool keepVersion);
    void keepVersion(const QByteArray& data);
    bool writeUntitledChanges();
    void showCopyFailure(const QString& reason);
    void setFilePath(const QString& path);
    void updateWindow();
    void scheduleAutosave();

    QString filePath_;
    QString untitledName_;
    QPointer<QWidget> window_;
    QTimer autosaveTimer_;
    int autosaveDelay_ = 1500;
    bool lastEdited_ = false;
    bool autosaveFailing_ = false;
    std::shared_ptr<UserPrompts> prompts_;

    // The file as this document last read or wrote it, and as the last write left it.
    std::optional<FileStamp> diskStamp_;
    std::optional<FileStamp> lastWriteStamp_;
    // The user chose to keep their changes unsaved over another program's
    // version: no autosave until an explicit save asks again.
    bool outsideChangeKept_ = false;
    bool asking_ = false;

    std::shared_ptr<DocumentCopies> copies_;
    QString copiesId_;
    bool hasKeptVersion_ = false;
    bool differsFromKeptVersion_ = false;
    bool untitledChangesCurrent_ = true;
    bool copyFailing_ = false;
    PathHeldElsewhere heldElsewhere_;
};

// The path with ".tavrik" appended unless it already ends so.
QString withTavrikSuffix(const QString& path);
// What names one file however its path is spelt: the path with links
// followed, or the cleaned absolute path of a file that is not there.
QString fileIdentity(const QString& path);

}  // namespace tavrik
