/*
 * Keeps a document in step with its file, its window and the program's own copies. Changes reach
 * documentChanged, which updates the flags and title and starts a timer; the timer runs autosave,
 * which writes the file or, for an untitled document, a copy. Saving and autosaving the document's
 * own file go through writeOwnFile, which asks first if the file's stamp shows another program's
 * change. After a write, didWrite takes over the new stamp and, for an explicit save, stores the
 * version that revertToSaved goes back to. Pending changes are finished first, so that what is
 * written or judged is complete.
 */
#include "document/qt/document_base.h"

#include <new>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "document/qt/atomic_file.h"
#include "document/qt/document_copies.h"
#include "document/qt/user_prompts.h"

namespace tavrik {

QString withTavrikSuffix(const QString& path) {
    // "plan" becomes "plan.tavrik" and "Plan.TAVRIK" stays. A file named just ".tavrik" has 7
    // characters, not more than 7, so it gets the suffix as well.
    if (path.endsWith(QStringLiteral(".tavrik"), Qt::CaseInsensitive) &&
        QFileInfo(path).fileName().size() > int(sizeof(".tavrik") - 1))
        return path;
    return path + QStringLiteral(".tavrik");
}

QString fileIdentity(const QString& path) {
    const QFileInfo info(path);
    // Resolves links, so that two paths to one file compare equal. A file that does not exist has
    // no canonical path, and its cleaned absolute path is used.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

DocumentBase::DocumentBase(QObject* parent) : QObject(parent) {
    autosaveTimer_.setSingleShot(true);
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] { autosave(); });
}

// The copies serve only while the document is open. A killed program never gets here, so its
// copies stay on the disk and can be recovered.
DocumentBase::~DocumentBase() {
    removeCopies();
    deleteWindow();
}

void DocumentBase::deleteWindow() {
    if (window_) delete window_.data();
}

QString DocumentBase::displayName() const {
    if (!filePath_.isEmpty()) return QFileInfo(filePath_).fileName();
    return untitledName_.isEmpty() ? tr("Untitled") : untitledName_;
}

void DocumentBase::setUntitledName(const QString& name) {
    untitledName_ = name;
    if (isUntitled()) {
        emit displayNameChanged(displayName());
        updateWindow();
    }
}

// "[*]" is Qt's place for the modified mark; it shows only while updateWindow has set the window
// as modified.
QString DocumentBase::windowTitle() const { return displayName() + QStringLiteral("[*] — Tavrik"); }

void DocumentBase::setWindow(QWidget* window) {
    window_ = window;
    updateWindow();
}

void DocumentBase::updateWindow() {
    if (!window_) return;
    window_->setWindowTitle(windowTitle());
    window_->setWindowModified(isEdited());
}

// Documents without prompts of their own share one set of dialogs; setPrompts puts another in its
// place, and a null pointer brings the dialogs back.
UserPrompts& DocumentBase::prompts() const {
    static DialogPrompts dialogs;
    return prompts_ ? *prompts_ : dialogs;
}

void DocumentBase::setPrompts(std::shared_ptr<UserPrompts> prompts) { prompts_ = std::move(prompts); }

void DocumentBase::setFilePath(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Saving to the same path again sends no signals. The path is kept absolute, so a later change
    // of the working directory does not affect it.
    if (absolute == filePath_) return;
    filePath_ = absolute;
    emit filePathChanged(filePath_);
    emit displayNameChanged(displayName());
    updateWindow();
}

// --- Reading -------------------------------------------------------------------

bool DocumentBase::readData(const QByteArray& data, QString* reason) {
    try {
        return readFromData(data, reason);
    } catch (const std::bad_alloc&) {
        // What was read so far goes with the exception; the document keeps its state.
        if (reason) *reason = QString::fromUtf8(notEnoughMemoryReason());
        return false;
    }
}

bool DocumentBase::readFromFile(const QString& path) {
    const QString text = tr("The document “%1” could not be opened.").arg(QFileInfo(path).fileName());
    // Must live as long as `data` below, which only points into its bytes.
    const DocumentFile file = readDocumentFile(QFile::encodeName(path).toStdString());
    if (file.outcome != DocumentFile::Outcome::read) {
        prompts().showError(window_, text, QString::fromStdString(file.reason));
        return false;
    }
    // The bytes are read where they are, without a second copy of a large file.
    const QByteArray data = QByteArray::fromRawData(file.data.data(), qsizetype(file.data.size()));
    QString reason;
    if (!readData(data, &reason)) {
        prompts().showError(window_, text, reason);
        return false;
    }
    // Path and stamp are set only after the contents were read, so a failed open leaves both
    // alone. markSaved comes before documentChanged, which looks at isEdited().
    setFilePath(path);
    diskStamp_ = file.stamp;
    markSaved();
    keepVersion(data);
    documentChanged();
    return true;
}

bool DocumentBase::canRevertToSaved() const {
    if (isUntitled()) return false;
    // An autosave clears the edited state but leaves differsFromKeptVersion_ set, so the user can
    // still go back to the last version opened or explicitly saved.
    return hasKeptVersion_ ? differsFromKeptVersion_ || isEdited() : isEdited();
}

bool DocumentBase::revertToSaved() {
    finishPendingChanges();
    if (isUntitled()) return false;
    const QString name = displayName();
    const QString text = tr("The document “%1” could not be reverted.").arg(name);
    if (!prompts().askToRevert(window_, name)) return false;
    QByteArray data;
    std::optional<FileStamp> stamp;
    QString reason;
    // The kept version is preferred because the file may already hold later autosaved changes.
    if (hasKeptVersion_) {
        const std::optional<QByteArray> kept = copies_->read(DocumentCopies::keptVersion(copiesId_), &reason);
        if (!kept) {
            prompts().showError(window_, text, reason);
            return false;
        }
        data = *kept;
    } else {
        const DocumentFile file = readDocumentFile(QFile::encodeName(filePath_).toStdString());
        if (file.outcome != DocumentFile::Outcome::read) {
            prompts().showError(window_, text, QString::fromStdString(file.reason));
            return false;
        }
        // A real copy, because `file` ends with this block while `data` is still needed.
        data = QByteArray::fromStdString(file.data);
        stamp = file.stamp;
    }
    if (!readData(data, &reason)) {
        prompts().showError(window_, text, reason);
        return false;
    }
    autosaveTimer_.stop();
    clearUndo();
    outsideChangeKept_ = false;
    differsFromKeptVersion_ = false;
    // Without a kept version the contents came from the file itself, so taking its stamp is
    // enough. With one, the file must be written back as well.
    if (!hasKeptVersion_) {
        diskStamp_ = stamp;
        markSaved();
    } else if (writeSafely(filePath_, true)) {
        // The file goes back to that version too, so that window and file agree.
        didWrite(data, false);
        // didWrite has already called documentChanged. It was told not to keep a version, since
        // the kept one holds these very bytes.
        return true;
    } else {
        // Shown; the file still holds the later version, so the document differs from it.
        markEdited();
    }
    documentChanged();
    return true;
}

bool DocumentBase::reopenFromDisk() {
    const QString text = tr("The other version of “%1” could not be opened.").arg(displayName());
    const DocumentFile file = readDocumentFile(QFile::encodeName(filePath_).toStdString());
    // Starts as the reason the file could not be read; if the file was read but its contents are
    // refused, readData puts its own reason here.
    QString reason = QString::fromStdString(file.reason);
    const QByteArray data = QByteArray::fromStdString(file.data);
    if (file.outcome != DocumentFile::Outcome::read || !readData(data, &reason)) {
        prompts().showError(window_, text, reason);
        return false;
    }
    autosaveTimer_.stop();
    clearUndo();
    // The other program's version is now the known one, so the next save does not ask about it
    // again.
    diskStamp_ = file.stamp;
    outsideChangeKept_ = false;
    markSaved();
    keepVersion(data);
    documentChanged();
    return true;
}

// --- Writing -----------------------------------------------------------------------

std::optional<QByteArray> DocumentBase::writeSafely(const QString& path, bool showErrors) {
    // The result is the bytes written, so that the caller can keep exactly those as a version
    // without producing them a second time.
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString text = tr("The document “%1” could not be saved as “%2”.").arg(displayName(), shown);
    auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
        if (showErrors) prompts().showError(window_, text, reason);
        return std::nullopt;
    };
    QString reason;
    std::optional<QByteArray> data;
    try {
        data = dataOfType(&reason);
    } catch (const std::bad_alloc&) {
        return fail(tr("There is not enough memory to write it."));
    }
    if (!data) return fail(reason);
    // A hidden temporary file beside the target, renamed over it only once
    // every byte is on the disk: a failure anywhere leaves the old file as it was.
    const AtomicWrite written = writeFileAtomically(path, *data);
    if (!written.written) return fail(written.reason);
    // Held apart from diskStamp_, because `path` may not be the document's file yet. didWrite
    // takes it over once the path is settled.
    lastWriteStamp_ = written.stamp;
    return data;
}

bool DocumentBase::changedOnDisk() const {
    // Without a stamp from an earlier read or write there is nothing to compare with.
    if (!diskStamp_) return false;
    const std::optional<FileStamp> now = fileStamp(QFile::encodeName(filePath_).toStdString());
    // A file that went away is written again; only another version is asked about.
    return now && *now != *diskStamp_;
}

DocumentBase::OwnWrite DocumentBase::writeOwnFile(bool showErrors, bool keep) {
    if (changedOnDisk()) {
        // The autosave timer may fire while the dialog is open. asking_ makes autosave return at
        // once, so the question is not asked twice.
        asking_ = true;
        const UserPrompts::OutsideChangeChoice choice = prompts().askAboutOutsideChange(window_, displayName());
        asking_ = false;
        switch (choice) {
        case UserPrompts::OutsideChangeChoice::overwrite:
            break;
        case UserPrompts::OutsideChangeChoice::reopen:
            // If the other version cannot be opened, the document keeps its changes, just as if
            // the user had chosen to keep them.
            if (reopenFromDisk()) return OwnWrite::reopened;
            outsideChangeKept_ = true;
            return OwnWrite::kept;
        case UserPrompts::OutsideChangeChoice::keep:
            // Holds back autosaves until a later save, reopen or revert clears it.
            outsideChangeKept_ = true;
            return OwnWrite::kept;
        }
    }
    const std::optional<QByteArray> data = writeSafely(filePath_, showErrors);
    if (!data) return OwnWrite::failed;
    didWrite(*data, keep);
    return OwnWrite::written;
}

void DocumentBase::didWrite(const QByteArray& data, bool keep) {
    diskStamp_ = lastWriteStamp_;
    autosaveFailing_ = false;
    outsideChangeKept_ = false;
    markSaved();
    // An autosave passes false: differsFromKeptVersion_ then stays set, and revertToSaved can
    // still go back past the autosave.
    if (keep) keepVersion(data);
    // After markSaved, so that it sees an unedited document, takes the mark off the title and
    // stops the timer.
    documentChanged();
    emit saved(filePath_);
}

bool DocumentBase::saveToPath(const QString& path) {
    finishPendingChanges();
    autosaveTimer_.stop();
    // Compared by identity and not by text, so that a link to the document's own file still gets
    // the check for outside changes.
    if (!isUntitled() && fileIdentity(path) == fileIdentity(filePath_)) {
        // Its own file, after the check for another program's change.
        const OwnWrite result = writeOwnFile(true, true);
        // Reopening counts as success because document and file agree afterwards. After keeping or
        // failing, the changes are still not in the file.
        return result == OwnWrite::written || result == OwnWrite::reopened;
    }
    // Refused before anything is written, as two windows on one file would overwrite each other's
    // changes.
    if (heldElsewhere_ && heldElsewhere_(path)) {
        const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        prompts().showError(window_, tr("The document “%1” could not be saved as “%2”.").arg(displayName(), shown),
                            tr("“%1” is open in another window. Close it there first, or choose another name.")
                                .arg(QFileInfo(path).fileName()));
        return false;
    }
    // Read now, because setFilePath below ends the untitled state.
    const bool wasUntitled = isUntitled();
    const std::optional<QByteArray> data = writeSafely(path, true);
    if (!data) return false;
    // Comes before didWrite, which sends the saved signal with filePath_.
    setFilePath(path);
    didWrite(*data, true);
    // The copy of the untitled changes goes only now that a real file holds them.
    if (wasUntitled && copies_) copies_->remove(DocumentCopies::untitledChanges(copiesId_));
    return true;
}

bool DocumentBase::save() {
    if (isUntitled()) return saveAs();
    return saveToPath(filePath_);
}

bool DocumentBase::saveAs() {
    QString folder = isUntitled() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : QFileInfo(filePath_).absolutePath();
    if (folder.isEmpty()) folder = QDir::homePath();
    // An untitled document without a name of its own is proposed as "Untitled.tavrik", or its
    // translation.
    const QString proposed = withTavrikSuffix(QDir(folder).filePath(displayName()));
    QString path = prompts().askSavePath(window_, proposed);
    if (path.isEmpty()) return false;
    const QString enforced = withTavrikSuffix(path);
    // If the user types "plan" and "plan.tavrik" exists, the dialog has asked about "plan" only,
    // so it is shown again with the full name.
    if (enforced != path && QFileInfo::exists(enforced)) {
        // The suffix made it another file that exists: let the dialog ask about replacing it.
        path = prompts().askSavePath(window_, enforced);
        if (path.isEmpty()) return false;
        path = withTavrikSuffix(path);
    } else {
        path = enforced;
    }
    return saveToPath(path);
}

bool DocumentBase::autosave() {
    finishPendingChanges();
    // True means that nothing failed, not that something was written. While a question about the
    // file is open, its answer decides what happens.
    if (!isEdited() || asking_) return true;
    // Mid-gesture the tiles are not where the writer looks for them; the
    // end of the gesture schedules the save again.
    if (isBusy()) return true;
    // The changes are dealt with now, so a timer still running from an earlier change is not
    // needed.
    autosaveTimer_.stop();
    if (isUntitled()) return writeUntitledChanges();
    // The user kept their changes over another program's version: the next
    // explicit save asks again.
    if (outsideChangeKept_) return true;
    // A failing autosave is shown once; later ones stay quiet until a save succeeds.
    const OwnWrite result = writeOwnFile(!autosaveFailing_, false);
    // Only a failed write gives false; keeping the changes or reopening the file counts as done.
    if (result == OwnWrite::failed) {
        autosaveFailing_ = true;
        return false;
    }
    return true;
}

bool DocumentBase::canClose() {
    finishPendingChanges();
    if (!isEdited()) return true;
    // A file that can no longer be written must not trap the document open:
    // after the failure is shown, the user may save elsewhere or discard.
    if (!isUntitled() && save()) return true;
    // Reached by an edited untitled document, or by one with a file when save() returned false.
    switch (prompts().askToSave(window_, displayName())) {
    case UserPrompts::SaveChoice::save:
        // A cancelled or failed save gives false, and the document stays open.
        return saveAs();
    case UserPrompts::SaveChoice::discard:
        return true;
    case UserPrompts::SaveChoice::cancel:
        break;
    }
    return false;
}

// --- The program's copies ----------------------------------------------------------------

void DocumentBase::setCopies(std::shared_ptr<DocumentCopies> copies, QString id) {
    copies_ = std::move(copies);
    copiesId_ = std::move(id);
}

void DocumentBase::removeCopies() {
    if (!copies_) return;
    // Removes both kinds of copy, whether or not they were written; the id given to setCopies
    // names them.
    copies_->remove(DocumentCopies::keptVersion(copiesId_));
    copies_->remove(DocumentCopies::untitledChanges(copiesId_));
    hasKeptVersion_ = false;
}

void DocumentBase::showCopyFailure(const QString& reason) {
    // Shown once: the folder that failed will likely fail again.
    if (copyFailing_) return;
    copyFailing_ = true;
    prompts().showError(window_,
                        tr("A copy of “%1” could not be kept in “%2”.")
                            .arg(displayName(), QDir::toNativeSeparators(DocumentCopies::location())),
                        reason);
}

void DocumentBase::keepVersion(const QByteArray& data) {
    if (!copies_) return;
    QString reason;
    // After a failure the document counts as having no kept version, so revertToSaved falls back
    // to the file on the disk.
    hasKeptVersion_ = copies_->write(DocumentCopies::keptVersion(copiesId_), data, &reason);
    if (!hasKeptVersion_) {
        showCopyFailure(reason);
        return;
    }
    // A success lets the next failure be shown again.
    copyFailing_ = false;
    differsFromKeptVersion_ = false;
}

bool DocumentBase::writeUntitledChanges() {
    // With nowhere to write, or nothing new to write, there is nothing that can fail.
    if (!copies_ || untitledChangesCurrent_) return true;
    QString reason;
    std::optional<QByteArray> data;
    try {
        data = dataOfType(&reason);
    } catch (const std::bad_alloc&) {
        reason = tr("There is not enough memory to write it.");
    }
    // Running out of memory leaves `data` empty, so this one test covers that, a refused
    // conversion and a failed write.
    if (!data || !copies_->write(DocumentCopies::untitledChanges(copiesId_), *data, &reason)) {
        showCopyFailure(reason);
        return false;
    }
    copyFailing_ = false;
    // Holds until documentChanged next sees an edited document and clears it.
    untitledChangesCurrent_ = true;
    return true;
}

bool DocumentBase::untitledChangesKept() const {
    // The flag alone is not enough, because the copy may have been removed from its folder since.
    return copies_ && untitledChangesCurrent_ && copies_->exists(DocumentCopies::untitledChanges(copiesId_));
}

bool DocumentBase::recoverChanges(const QByteArray& data, const QString& sourcePath) {
    QString reason;
    if (!readData(data, &reason)) {
        prompts().showError(window_,
                            tr("The changes kept in “%1” could not be opened.").arg(QDir::toNativeSeparators(sourcePath)),
                            reason);
        return false;
    }
    clearUndo();
    // The recovered changes are in no file of the user's yet, so the document must ask before it
    // closes.
    markEdited();
    untitledChangesCurrent_ = false;
    documentChanged();
    // documentChanged may have just started the timer; the copy is written right below instead.
    autosaveTimer_.stop();
    // In this program's own copy at once: the one they came from goes.
    return writeUntitledChanges();
}

// --- Change tracking -------------------------------------------------------------------

void DocumentBase::scheduleAutosave() {
    if (!isEdited()) return;
    // An untitled document is autosaved only into a copy, so without copies, or with a current
    // one, the timer stays off.
    if (isUntitled() && (!copies_ || untitledChangesCurrent_)) return;
    // Starting a running timer begins the delay anew, so the save comes one full delay after the
    // last change.
    autosaveTimer_.start(autosaveDelay_);
}

void DocumentBase::documentChanged() {
    // Read once, so that the flags, the signal and the timer below all go by the same answer.
    const bool edited = isEdited();
    if (edited) {
        differsFromKeptVersion_ = true;
        untitledChangesCurrent_ = false;
    }
    // The signal is sent only when the state flips, not on each further change.
    if (edited != lastEdited_) {
        lastEdited_ = edited;
        emit editedChanged(edited);
    }
    updateWindow();
    if (edited)
        scheduleAutosave();
    else
        autosaveTimer_.stop();
}

void DocumentBase::busyChanged() {
    // An autosave that fell due during the gesture returned without writing, and the timer fires
    // only once, so it is started again here.
    if (!isBusy()) scheduleAutosave();
}

}  // namespace tavrik
