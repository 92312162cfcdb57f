#pragma once

// Prompts for window tests: answer no dialog, record errors, discard on close.

#include <QStringList>

#include "document/qt/user_prompts.h"

namespace tavrik::testing_support {

class SilentPrompts : public UserPrompts {
public:
    QStringList errors;
    void showError(QWidget*, const QString& text, const QString& reason) override { errors << text + ": " + reason; }
    SaveChoice askToSave(QWidget*, const QString&) override { return SaveChoice::discard; }
    QString askSavePath(QWidget*, const QString&) override { return {}; }
    QStringList askOpenPaths(QWidget*, const QString&) override { return {}; }
};

}  // namespace tavrik::testing_support
