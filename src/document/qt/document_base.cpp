#include "document/qt/document_base.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "document/qt/user_prompts.h"

namespace tavrik {

namespace {

// Qt's text for a failed write, or the system's when Qt has none to give.
QString writeFailure(const QFileDevice& file, int error) {
    const QString text = file.errorString();
    if (error != 0 && (text.isEmpty() || text == QStringLiteral("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(error));
    return text;
}

}  // namespace

QString withTavrikSuffix(const QString& path) {
    if (path.endsWith(QStringLiteral(".tavrik"), Qt::CaseInsensitive) &&
        QFileInfo(path).fileName().size() > int(sizeof(".tavrik") - 1))
        return path;
    return path + QStringLiteral(".tavrik");
}

DocumentBase::DocumentBase(QObject* parent) : QObject(parent) {
    autosaveTimer_.setSingleShot(true);
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] { autosave(); });
}

DocumentBase::~DocumentBase() { deleteWindow(); }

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

UserPrompts& DocumentBase::prompts() const {
    static DialogPrompts dialogs;
    return prompts_ ? *prompts_ : dialogs;
}

void DocumentBase::setPrompts(std::shared_ptr<UserPrompts> prompts) { prompts_ = std::move(prompts); }

void DocumentBase::setFilePath(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute == filePath_) return;
    filePath_ = absolute;
    emit filePathChanged(filePath_);
    emit displayNameChanged(displayName());
    updateWindow();
}

// --- Reading -------------------------------------------------------------------

bool DocumentBase::readFromFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts().showError(window_, tr("The document “%1” could not be opened.").arg(name), file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        prompts().showError(window_, tr("The document “%1” could not be opened.").arg(name), file.errorString());
        return false;
    }
    QString reason;
    if (!readFromData(data, &reason)) {
        prompts().showError(window_, tr("The document “%1” could not be opened.").arg(name), reason);
        return false;
    }
    setFilePath(path);
    markSaved();
    documentChanged();
    return true;
}

bool DocumentBase::revertToSaved() {
    finishPendingChanges();
    if (isUntitled()) return false;
    const QString name = displayName();
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts().showError(window_, tr("The document “%1” could not be reverted.").arg(name), file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    QString reason;
    if (file.error() != QFileDevice::NoError || !readFromData(data, &reason)) {
        prompts().showError(window_, tr("The document “%1” could not be reverted.").arg(name),
                            reason.isEmpty() ? file.errorString() : reason);
        return false;
    }
    autosaveTimer_.stop();
    clearUndo();
    markSaved();
    documentChanged();
    return true;
}

// --- Writing -----------------------------------------------------------------------

bool DocumentBase::writeSafely(const QString& path, bool showErrors) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString text = tr("The document “%1” could not be saved as “%2”.").arg(displayName(), shown);
    auto fail = [&](const QString& reason) {
        if (showErrors) prompts().showError(window_, text, reason);
        return false;
    };
    QString reason;
    const std::optional<QByteArray> data = dataOfType(&reason);
    if (!data) return fail(reason);
    // A temporary file beside the target, renamed over it only once every
    // byte is written: a failure anywhere leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    // Written and flushed before the commit, so that a full disk is met
    // while errno still tells why.
    errno = 0;
    if (file.write(*data) != data->size() || !file.flush()) {
        reason = writeFailure(file, errno);
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit()) return fail(writeFailure(file, errno));
    return true;
}

bool DocumentBase::saveToPath(const QString& path) {
    finishPendingChanges();
    autosaveTimer_.stop();
    if (!writeSafely(path, true)) return false;
    autosaveFailing_ = false;
    setFilePath(path);
    markSaved();
    documentChanged();
    emit saved(filePath_);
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
    const QString proposed = withTavrikSuffix(QDir(folder).filePath(displayName()));
    QString path = prompts().askSavePath(window_, proposed);
    if (path.isEmpty()) return false;
    const QString enforced = withTavrikSuffix(path);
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
    if (isUntitled() || !isEdited()) return true;
    // Mid-gesture the tiles are not where the writer looks for them; the
    // end of the gesture schedules the save again.
    if (isBusy()) return true;
    // A failing autosave is shown once; later ones stay quiet until a save succeeds.
    autosaveTimer_.stop();
    if (!writeSafely(filePath_, !autosaveFailing_)) {
        autosaveFailing_ = true;
        return false;
    }
    autosaveFailing_ = false;
    markSaved();
    documentChanged();
    emit saved(filePath_);
    return true;
}

bool DocumentBase::canClose() {
    finishPendingChanges();
    if (!isEdited()) return true;
    // A file that can no longer be written must not trap the document open:
    // after the failure is shown, the user may save elsewhere or discard.
    if (!isUntitled() && save()) return true;
    switch (prompts().askToSave(window_, displayName())) {
    case UserPrompts::SaveChoice::save:
        return saveAs();
    case UserPrompts::SaveChoice::discard:
        return true;
    case UserPrompts::SaveChoice::cancel:
        break;
    }
    return false;
}

// --- Change tracking -------------------------------------------------------------------

void DocumentBase::scheduleAutosave() {
    if (isUntitled() || !isEdited()) return;
    autosaveTimer_.start(autosaveDelay_);
}

void DocumentBase::documentChanged() {
    const bool edited = isEdited();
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
    if (!isBusy()) scheduleAutosave();
}

}  // namespace tavrik
