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

    virtual ~UserPrompts() = default;
    // A failure or refusal: `text` names the file, `reason` says why.
    virtual void showError(QWidget* parent, const QString& text, const QString& reason) = 0;
    // Closing a document that was never saved: save, discard or cancel.
    virtual SaveChoice askToSave(QWidget* parent, const QString& displayName) = 0;
    // A path to save to, starting at `proposedPath`; empty when cancelled.
    virtual QString askSavePath(QWidget* parent, const QString& proposedPath) = 0;
    // Files to open, starting in `directory`; empty when cancelled.
    virtual QStringList askOpenPaths(QWidget* parent, const QString& directory) = 0;
};

// The standard dialogs: message boxes, and file dialogs with the ".tavrik" filter.
class DialogPrompts final : public UserPrompts {
public:
    void showError(QWidget* parent, const QString& text, const QString& reason) override;
    SaveChoice askToSave(QWidget* parent, const QString& displayName) override;
    QString askSavePath(QWidget* parent, const QString& proposedPath) override;
    QStringList askOpenPaths(QWidget* parent, const QString& directory) override;
};

// The file dialogs' filter.
QString tavrikFileFilter();

}  // namespace tavrik
