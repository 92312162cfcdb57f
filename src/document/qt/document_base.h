#pragma once

// A document on disk, whatever it holds: its file path and display name, the
// edited flag shown as its window's modified mark, the window it owns, and
// the file work — reading, saving atomically, Save As, Revert, autosaving in
// place a short while after a change, and the question on closing. What the
// data is comes from the subclass through the hooks. Failures are shown to
// the user naming the file and the reason; none is reported as success.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>


namespace tavrik {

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
    // Reads the file into the document; refused or unreadable files are
    // shown to the user and change nothing. Sets the file path on success.
    bool readFromFile(const QString& path);
    // Save: to the file, or through Save As when untitled.
    bool save();
    // Asks for a path (proposing the display name with ".tavrik"), enforces
    // the ".tavrik" suffix, and saves there.
    bool saveAs();
    // Saves to `path` and makes it the document's file.
    bool saveToPath(const QString& path);
    // Reads the saved file again, dropping every change and all undo.
    bool revertToSaved();
    // Saves in place when the document has a file, is edited and is not busy.
    // Answers false only when a save was tried and failed.
    bool autosave();
    // Before closing: an edited document with a file is saved; an edited
    // untitled one, or one whose save failed, asks Save / Discard / Cancel
    // (Save then goes through Save As). False keeps it open.
    bool canClose();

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
    bool writeSafely(const QString& path, bool showErrors);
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
};

// The path with ".tavrik" appended unless it already ends so.
QString withTavrikSuffix(const QString& path);

}  // namespace tavrik
