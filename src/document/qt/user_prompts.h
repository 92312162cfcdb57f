#pragma once

// The questions and messages the document machinery puts before the user.
// Production asks through Qt's standard dialogs; tests answer from a script.

#include <QString>
#include <QStringList>

class QWidget;

namespace tavrik {

class UserPrompts {
public:
    enum class SaveChoice { save, discard, cancel };
    enum class OutsideChangeChoice { overwrite, reopen, keep };

    virtual ~UserPrompts() = default;
    // A failure or refusal: `text` names the file, `reason` says why.
    virtual void showError(QWidget* parent, const QString& text, const QString& reason) = 0;
    // Closing a document that was never saved: save, discard or cancel.
    virtual SaveChoice askToSave(QWidget* parent, const QString& displayName) = 0;
    // A path to save to, starting at `proposedPath`; empty when cancelled.
    virtual QString askSavePath(QWidget* parent, const QString& proposedPath) = 0;
    // Files to open, starting in `directory`; empty when cancelled.
    virtual QStringList askOpenPaths(QWidget* parent, const QString& directory) = 0;
    // Revert to Saved drops the changes: true to go on. Answers that the
    // user chose the command, unless a subclass asks.
    virtual bool askToRevert(QWidget* parent, const QString& displayName);
    // Before writing a file that another program changed since it was read
    // or written here: overwrite it, reopen the other version, or keep the
    // changes unsaved for now. Answers keep (nothing is lost), unless a
    // subclass asks.
    virtual OutsideChangeChoice askAboutOutsideChange(QWidget* parent, const QString& displayName);
};

// The standard dialogs: message boxes, and file dialogs with the ".tavrik" filter.
class DialogPrompts final : public UserPrompts {
public:
    void showError(QWidget* parent, const QString& text, const QString& reason) override;
    SaveChoice askToSave(QWidget* parent, const QString& displayName) override;
    QString askSavePath(QWidget* parent, const QString& proposedPath) override;
    QStringList askOpenPaths(QWidget* parent, const QString& directory) override;
    bool askToRevert(QWidget* parent, const QString& displayName) override;
    OutsideChangeChoice askAboutOutsideChange(QWidget* parent, const QString& displayName) override;
};

// The file dialogs' filter.
QString tavrikFileFilter();

}  // namespace tavrik
