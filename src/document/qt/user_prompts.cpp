/*
 * Puts the document machinery's questions to the user as modal Qt dialogs and turns the button
 * pressed into a choice or a path. Each call builds its dialog, blocks until it is closed and
 * keeps nothing afterwards. Dismissing a question gives the answer that leaves the user's changes
 * alone.
 */
#include "document/qt/user_prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace tavrik {

// Translated at each call, so it follows the current language; a translation must keep the pattern
// in parentheses, which Qt matches file names against.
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
    // Escape and the window's close button count as Cancel, so they end up here too.
    default:
        return SaveChoice::cancel;
    }
}

QString DialogPrompts::askSavePath(QWidget* parent, const QString& proposedPath) {
    // The proposal is split in two: "/a/plan.tavrik" opens the dialog in "/a" with "plan.tavrik"
    // filled in. A bare file name starts in the current working directory.
    QFileDialog dialog(parent, QObject::tr("Save As"), QFileInfo(proposedPath).absolutePath(), tavrikFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added when the typed name has no suffix: "plan" comes back as "plan.tavrik".
    dialog.setDefaultSuffix(QStringLiteral("tavrik"));
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QStringList DialogPrompts::askOpenPaths(QWidget* parent, const QString& directory) {
    return QFileDialog::getOpenFileNames(parent, QObject::tr("Open"), directory, tavrikFileFilter());
}

bool UserPrompts::askToRevert(QWidget*, const QString&) { return true; }

UserPrompts::OutsideChangeChoice UserPrompts::askAboutOutsideChange(QWidget*, const QString&) {
    return OutsideChangeChoice::keep;
}

bool DialogPrompts::askToRevert(QWidget* parent, const QString& displayName) {
    QMessageBox box(QMessageBox::Warning, QObject::tr("Tavrik"),
                    QObject::tr("Do you want to revert “%1” to the version you last opened or saved?").arg(displayName),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(QObject::tr("The changes you made since then will be lost."));
    QPushButton* revert = box.addButton(QObject::tr("Revert"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    // Enter must not drop changes, so the default is Cancel and reverting takes a deliberate
    // click.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Revert is a custom button without a StandardButton value, so the pointer is compared instead
    // of the result of exec().
    return box.clickedButton() == revert;
}

UserPrompts::OutsideChangeChoice DialogPrompts::askAboutOutsideChange(QWidget* parent, const QString& displayName) {
    QMessageBox box(QMessageBox::Warning, QObject::tr("Tavrik"),
                    QObject::tr("The file “%1” was changed by another program.").arg(displayName), QMessageBox::NoButton,
                    parent);
    box.setInformativeText(QObject::tr("Do you want to overwrite it with your version, or reopen the other version "
                                       "and lose your changes?"));
    QPushButton* overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* reopen = box.addButton(QObject::tr("Reopen"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QObject::tr("Keep Unsaved"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    // There is no standard Cancel button here, so Escape and closing the box are tied to keep
    // explicitly.
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == overwrite) return OutsideChangeChoice::overwrite;
    if (box.clickedButton() == reopen) return OutsideChangeChoice::reopen;
    // Whatever is not one of the two buttons that lose a version counts as keep.
    return OutsideChangeChoice::keep;
}

}  // namespace tavrik
