/*
 * Holds the list of open documents and controls how each one enters and leaves it. makeDocument
 * equips a document with prompts, delay, copies and the path check before any file is read. adopt
 * then lists and announces it, and its window is made last. Closing runs the other way: the
 * document may refuse, its view state is stored, its copies go, and forget unlists it and leaves
 * its deletion to the event loop. The recent list lives in the settings and is read anew on each
 * call.
 */
#include "document/qt/document_controller.h"

#include <algorithm>
#include <new>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include "document/document_file.h"
#include "document/qt/document_copies.h"
#include "document/qt/settings_store.h"
#include "document/qt/user_prompts.h"

namespace tavrik {

namespace {
const QString kRecentKey = QStringLiteral("RecentDocuments");
}

DocumentController::DocumentController(QObject* parent)
    : QObject(parent), copies_(std::make_shared<DocumentCopies>()) {}

DocumentController::~DocumentController() = default;

void DocumentController::setWindowFactory(TavrikDocument::WindowFactory factory) {
    windowFactory_ = std::move(factory);
    // Documents already open get the new factory here; later ones get the stored one in
    // makeDocument.
    for (const auto& d : documents_) d->setWindowFactory(windowFactory_);
}

void DocumentController::setPrompts(std::shared_ptr<UserPrompts> prompts) {
    prompts_ = std::move(prompts);
    for (const auto& d : documents_) d->setPrompts(prompts_);
}

UserPrompts& DocumentController::prompts() const {
    static DialogPrompts dialogs;
    // The shared dialogs answer until setPrompts supplies something else, so callers need no null
    // check.
    return prompts_ ? *prompts_ : dialogs;
}

void DocumentController::setAutosaveDelay(int milliseconds) {
    autosaveDelay_ = milliseconds;
    for (const auto& d : documents_) d->setAutosaveDelay(milliseconds);
}

std::vector<TavrikDocument*> DocumentController::documents() const {
    std::vector<TavrikDocument*> out;
    for (const auto& d : documents_) out.push_back(d.get());
    return out;
}

TavrikDocument* DocumentController::documentForPath(const QString& path) const {
    // Both sides are compared by fileIdentity, so a link and its target count as one file.
    // Untitled documents are skipped because they have no path to compare.
    const QString identity = fileIdentity(path);
    for (const auto& d : documents_)
        if (!d->isUntitled() && fileIdentity(d->filePath()) == identity) return d.get();
    return nullptr;
}

QString DocumentController::nextUntitledName() {
    // The counter only grows: the first name is “Untitled”, the second “Untitled 2”, and closing a
    // document does not free its number.
    ++untitledCounter_;
    return untitledCounter_ == 1 ? tr("Untitled") : tr("Untitled %1").arg(untitledCounter_);
}

TavrikDocument* DocumentController::adopt(std::unique_ptr<TavrikDocument> document) {
    // The plain pointer is taken first because the move empties the parameter. Connecting here,
    // after openDocument has read the file, keeps a file out of the recent list until its window
    // is made.
    TavrikDocument* d = document.get();
    documents_.push_back(std::move(document));
    // A file saved under a new name is one the user will look for again.
    connect(d, &DocumentBase::filePathChanged, this, [this](const QString& path) { noteRecentDocument(path); });
    emit documentAdded(d);
    return d;
}

std::unique_ptr<TavrikDocument> DocumentController::makeDocument() {
    auto d = std::make_unique<TavrikDocument>();
    d->setWindowFactory(windowFactory_);
    if (prompts_) d->setPrompts(prompts_);
    // The initial -1 means no delay was set, so the document keeps its own default; 0 is passed
    // on.
    if (autosaveDelay_ >= 0) d->setAutosaveDelay(autosaveDelay_);
    d->setCopies(copies_, copies_->newName());
    TavrikDocument* self = d.get();
    // The document itself does not count as a holder, otherwise saving to its own path would be
    // refused.
    d->setPathHeldElsewhere([this, self](const QString& path) {
        const TavrikDocument* holder = documentForPath(path);
        return holder && holder != self;
    });
    return d;
}

void DocumentController::forget(TavrikDocument* document) {
    const auto it = std::find_if(documents_.begin(), documents_.end(),
                                 [document](const auto& d) { return d.get() == document; });
    if (it == documents_.end()) return;
    // Listeners still find the document in documents() during this signal. An unknown pointer has
    // already returned above, compared by address only.
    emit documentWillClose(document);
    std::unique_ptr<TavrikDocument> gone = std::move(*it);
    documents_.erase(it);
    // Deletion waits for the event loop, so the window is hidden now to disappear at once.
    if (QWidget* w = gone->window()) w->hide();
    gone.release()->deleteLater();
}

namespace {

void raise(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

TavrikDocument* DocumentController::newDocument() {
    auto d = makeDocument();
    // Named before adopt, so that a listener to documentAdded already sees the title.
    d->setUntitledName(nextUntitledName());
    TavrikDocument* document = adopt(std::move(d));
    document->makeWindowControllers();
    return document;
}

TavrikDocument* DocumentController::openDocument(const QString& path) {
    if (TavrikDocument* open = documentForPath(path)) {
        noteRecentDocument(open->filePath());
        raise(open->window());
        return open;
    }
    auto d = makeDocument();
    // The document was not adopted yet, so it is destroyed here without any signal.
    if (!d->readFromFile(path)) return nullptr;  // shown to the user; the file is left alone
    TavrikDocument* document = adopt(std::move(d));
    try {
        document->makeWindowControllers();
    } catch (const std::bad_alloc&) {
        // Its tiles did not fit in a window: that document goes, the others keep their work.
        const QString name = document->displayName();
        forget(document);
        prompts().showError(nullptr, tr("The document “%1” could not be opened.").arg(name),
                            QString::fromUtf8(notEnoughMemoryReason()));
        return nullptr;
    }
    noteRecentDocument(document->filePath());
    // closeDocument stores the state under the same condition, a file and a window.
    if (document->window()) {
        const auto state = restorableStateFor(document->filePath());
        document->document().restoreState(*state);  // registers no undo
    }
    return document;
}

std::vector<TavrikDocument*> DocumentController::recoverUntitledDocuments() {
    std::vector<TavrikDocument*> recovered;
    std::vector<QString> taken;
    for (const DocumentCopies::LeftBehind& left : copies_->leftBehind()) {
        if (!left.failure.isEmpty()) {
            prompts().showError(nullptr,
                                tr("The changes kept in “%1” could not be opened.").arg(QDir::toNativeSeparators(left.path)),
                                left.failure);
            continue;
        }
        TavrikDocument* document = newDocument();
        bool kept = false;
        try {
            kept = document->recoverChanges(left.data, left.path);
        } catch (const std::bad_alloc&) {
            prompts().showError(document->window(),
                                tr("The changes kept in “%1” could not be opened.").arg(QDir::toNativeSeparators(left.path)),
                                QString::fromUtf8(notEnoughMemoryReason()));
        }
        // A document whose changes were read but could not be written to its new copy is still
        // edited, so it stays open.
        if (!kept && !document->isEdited()) {
            // Nothing came back: the copy stays for the next start, the empty window goes.
            forget(document);
            continue;
        }
        recovered.push_back(document);
        // Only what now has a copy of this program's own leaves the old one.
        if (document->untitledChangesKept()) taken.push_back(left.path);
    }
    // Paths not in the list are those whose changes have no new copy yet.
    copies_->finishRecovery(taken);
    return recovered;
}

void DocumentController::openDocumentsWithDialog(QWidget* parent) {
    QString folder;
    const QStringList recent = recentDocumentPaths();
    // The dialog starts beside the most recent existing file, or in the user's documents folder
    // when there is none.
    if (!recent.isEmpty()) folder = QFileInfo(recent.constFirst()).absolutePath();
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const QString& path : prompts().askOpenPaths(parent, folder)) openDocument(path);
}

QStringList DocumentController::recentDocumentPaths() const {
    QStringList out;
    // Missing files are only left out of the answer; their entries stay in the settings and show
    // again if the file returns.
    for (const QString& path : QSettings().value(kRecentKey).toStringList())
        if (QFileInfo::exists(path) && !out.contains(path)) out.append(path);
    while (out.size() > kMaxRecentDocuments) out.removeLast();
    return out;
}

void DocumentController::noteRecentDocument(const QString& path) {
    if (path.isEmpty()) return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QSettings settings;
    QStringList list = settings.value(kRecentKey).toStringList();
    // Removing before prepending moves a known path to the front without a duplicate. With ten
    // entries stored, a new path makes eleven and the oldest drops off.
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kMaxRecentDocuments) list.removeLast();
    settings.setValue(kRecentKey, list);
    emit recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments() {
    QSettings().remove(kRecentKey);
    emit recentDocumentsChanged();
}

bool DocumentController::closeDocument(TavrikDocument* document) {
    const auto it = std::find_if(documents_.begin(), documents_.end(),
                                 [document](const auto& d) { return d.get() == document; });
    // A document no longer listed counts as closed, so a repeated close succeeds.
    if (it == documents_.end()) return true;
    // This comes first because a Save As inside it can give an untitled document the path that the
    // state below is stored under.
    if (!document->canClose()) return false;
    if (!document->isUntitled() && document->window()) {
        const auto state = restorableStateFor(document->filePath());
        document->document().encodeRestorableState(*state);
    }
    // Saved or discarded: its copies are not needed any more.
    document->removeCopies();
    // Later: the close may have come from the window's own close event.
    forget(document);
    return true;
}

bool DocumentController::closeAllDocuments() {
    // documents() returns a separate list, so erasing from documents_ does not disturb the loop.
    // The first refusal stops it, and documents closed before that stay closed.
    for (TavrikDocument* d : documents())
        if (!closeDocument(d)) return false;
    return true;
}

}  // namespace tavrik
