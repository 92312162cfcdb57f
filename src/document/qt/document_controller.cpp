#include "document/qt/document_controller.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include "document/qt/settings_store.h"
#include "document/qt/user_prompts.h"

namespace tavrik {

namespace {
const QString kRecentKey = QStringLiteral("RecentDocuments");
}

DocumentController::DocumentController(QObject* parent) : QObject(parent) {}

DocumentController::~DocumentController() = default;

void DocumentController::setWindowFactory(TavrikDocument::WindowFactory factory) {
    windowFactory_ = std::move(factory);
    for (const auto& d : documents_) d->setWindowFactory(windowFactory_);
}

void DocumentController::setPrompts(std::shared_ptr<UserPrompts> prompts) {
    prompts_ = std::move(prompts);
    for (const auto& d : documents_) d->setPrompts(prompts_);
}

UserPrompts& DocumentController::prompts() const {
    static DialogPrompts dialogs;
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
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const auto& d : documents_)
        if (!d->isUntitled() && d->filePath() == absolute) return d.get();
    return nullptr;
}

QString DocumentController::nextUntitledName() {
    ++untitledCounter_;
    return untitledCounter_ == 1 ? tr("Untitled") : tr("Untitled %1").arg(untitledCounter_);
}

TavrikDocument* DocumentController::adopt(std::unique_ptr<TavrikDocument> document) {
    TavrikDocument* d = document.get();
    documents_.push_back(std::move(document));
    // A file saved under a new name is one the user will look for again.
    connect(d, &DocumentBase::filePathChanged, this, [this](const QString& path) { noteRecentDocument(path); });
    emit documentAdded(d);
    return d;
}

namespace {

std::unique_ptr<TavrikDocument> makeDocument(const TavrikDocument::WindowFactory& factory,
                                             const std::shared_ptr<UserPrompts>& prompts, int autosaveDelay) {
    auto d = std::make_unique<TavrikDocument>();
    d->setWindowFactory(factory);
    if (prompts) d->setPrompts(prompts);
    if (autosaveDelay >= 0) d->setAutosaveDelay(autosaveDelay);
    return d;
}

void raise(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

TavrikDocument* DocumentController::newDocument() {
    auto d = makeDocument(windowFactory_, prompts_, autosaveDelay_);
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
    auto d = makeDocument(windowFactory_, prompts_, autosaveDelay_);
    if (!d->readFromFile(path)) return nullptr;  // shown to the user; the file is left alone
    TavrikDocument* document = adopt(std::move(d));
    noteRecentDocument(document->filePath());
    document->makeWindowControllers();
    if (document->window()) {
        const auto state = restorableStateFor(document->filePath());
        document->document().restoreState(*state);  // registers no undo
    }
    return document;
}

void DocumentController::openDocumentsWithDialog(QWidget* parent) {
    QString folder;
    const QStringList recent = recentDocumentPaths();
    if (!recent.isEmpty()) folder = QFileInfo(recent.constFirst()).absolutePath();
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const QString& path : prompts().askOpenPaths(parent, folder)) openDocument(path);
}

QStringList DocumentController::recentDocumentPaths() const {
    QStringList out;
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
    if (it == documents_.end()) return true;
    if (!document->canClose()) return false;
    if (!document->isUntitled() && document->window()) {
        const auto state = restorableStateFor(document->filePath());
        document->document().encodeRestorableState(*state);
    }
    emit documentWillClose(document);
    std::unique_ptr<TavrikDocument> closing = std::move(*it);
    documents_.erase(it);
    if (QWidget* w = closing->window()) w->hide();
    // Later: the close may have come from the window's own close event.
    closing.release()->deleteLater();
    return true;
}

bool DocumentController::closeAllDocuments() {
    for (TavrikDocument* d : documents())
        if (!closeDocument(d)) return false;
    return true;
}

}  // namespace tavrik
