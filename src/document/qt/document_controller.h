#pragma once

// The application's documents: new, open (a ".tavrik" file dialog), Open
// Recent (ten entries in the user's settings), close, and quit with every
// document saved or asked about. One file is open in one document at most,
// however its path is spelt. The controller owns its documents and the
// program's copies of them (document_copies.h), from which the untitled
// documents of a program that did not quit come back; the shell gives it
// the factory that makes a document's window.
//
// The shell: sets the application's organisation and name (they name the
// settings) and calls installSettingsUserDefaults(); fills the window factory;
// sends a window's close to closeDocument (refusing the close on false) and
// Quit to closeAllDocuments; wires New, Open, Open Recent (recentDocumentPaths,
// recentDocumentsChanged), Save, Save As and Revert to the calls below and to
// the document's own; and has the canvas report gestures through
// Document::setGestureInProgress.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "document/qt/tavrik_document.h"

class QWidget;

namespace tavrik {

class DocumentCopies;
class UserPrompts;

class DocumentController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRecentDocuments = 10;

    explicit DocumentController(QObject* parent = nullptr);
    ~DocumentController() override;

    void setWindowFactory(TavrikDocument::WindowFactory factory);
    void setPrompts(std::shared_ptr<UserPrompts> prompts);
    UserPrompts& prompts() const;
    // For tests: every document's autosave delay.
    void setAutosaveDelay(int milliseconds);

    std::vector<TavrikDocument*> documents() const;
    // The document that has the file, through whatever spelling or link.
    TavrikDocument* documentForPath(const QString& path) const;

    // A new untitled document with its window.
    TavrikDocument* newDocument();
    // Opens the file (or answers the document that has it open already);
    // a refused or unreadable file is shown to the user and gives null.
    TavrikDocument* openDocument(const QString& path);
    // The open dialog, then each chosen file.
    void openDocumentsWithDialog(QWidget* parent = nullptr);
    // At launch: the untitled documents that a program which did not quit
    // had autosaved come back as untitled documents with their changes.
    std::vector<TavrikDocument*> recoverUntitledDocuments();
    DocumentCopies& copies() const { return *copies_; }

    // Most recent first, at most ten, only files that still exist.
    QStringList recentDocumentPaths() const;
    void noteRecentDocument(const QString& path);
    void clearRecentDocuments();

    // Saves or asks as the document needs, then closes it and its window.
    // False when the user cancelled or a save failed: it stays open.
    bool closeDocument(TavrikDocument* document);
    // Quitting: closes every document; false when one stays open.
    bool closeAllDocuments();

signals:
    void documentAdded(tavrik::TavrikDocument* document);
    void documentWillClose(tavrik::TavrikDocument* document);
    void recentDocumentsChanged();

private:
    TavrikDocument* adopt(std::unique_ptr<TavrikDocument> document);
    std::unique_ptr<TavrikDocument> makeDocument();
    void forget(TavrikDocument* document);
    QString nextUntitledName();

    std::shared_ptr<DocumentCopies> copies_;
    std::vector<std::unique_ptr<TavrikDocument>> documents_;
    TavrikDocument::WindowFactory windowFactory_;
    std::shared_ptr<UserPrompts> prompts_;
    int autosaveDelay_ = -1;
    int untitledCounter_ = 0;
};

}  // namespace tavrik
