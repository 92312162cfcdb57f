#include "document/qt/user_prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tavrik {

QString tavrikFileFilter() { return QObject::tr("Tavrik documents (*.tavrik)"); }

void DialogPrompts::showError(QWidget* parent, const QString& text, const QString& reason) {
    QMessageBox box(QMessageBox::Warning, QObject::tr("Tavrik"), text, QMessageBox::Ok, parent);
    box.setInformativeText(reason);
    box.exec();
}

UserPrompts::SaveChoice DialogPrompts::askToSave(QWidget* parent, const QString& displayName) {
    QMessageBox box(QMessageBox::Warning, QObject::tr("Tavrik"),
                    QObject::tr("Do you want to save the changes you made to “%1”?").arg(displayName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(QObject::tr("Your changes will be lost if you don’t save them."));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::save;
    case QMessageBox::Discard:
        return SaveChoice::discard;
    default:
        return SaveChoice::cancel;
    }
}

QString DialogPrompts::askSavePath(QWidget* parent, const QString& proposedPath) {
    QFileDialog dialog(parent, QObject::tr("Save As"), QFileInfo(proposedPath).absolutePath(), tavrikFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("tavrik"));
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QStringList DialogPrompts::askOpenPaths(QWidget* parent, const QString& directory) {
    return QFileDialog::getOpenFileNames(parent, QObject::tr("Open"), directory, tavrikFileFilter());
}

}  // namespace tavrik
