// Placeholder bodies so the API builds; replaced by the real sources.
#include "document/qt/document_base.h"
#include "document/qt/document_controller.h"
#include "document/qt/settings_store.h"
#include "document/qt/tavrik_document.h"
#include "document/qt/user_prompts.h"
#include "platform/qt/undo_event_grouping.h"

namespace tavrik {

SettingsStore::SettingsStore(QString group) : group_(std::move(group)) {}
// The empty braces make a nullopt, not a 0: the caller sees the key as absent. The other getters
// answer the same way, and since the setters drop their value, a read after a write still finds
// nothing.
std::optional<int64_t> SettingsStore::integer(std::string_view) const { return {}; }
void SettingsStore::setInteger(std::string_view, int64_t) {}
std::optional<std::string> SettingsStore::string(std::string_view) const { return {}; }
void SettingsStore::setString(std::string_view, std::string) {}
std::optional<std::vector<int64_t>> SettingsStore::integerList(std::string_view) const { return {}; }
void SettingsStore::setIntegerList(std::string_view, std::vector<int64_t>) {}
std::optional<std::vector<std::string>> SettingsStore::stringList(std::string_view) const { return {}; }
void SettingsStore::setStringList(std::string_view, std::vector<std::string>) {}
void SettingsStore::remove(std::string_view) {}
QString SettingsStore::path(std::string_view) const { return {}; }
void installSettingsUserDefaults() {}
// The path plays no part: each call makes a new MemoryStore that belongs to the caller, so two
// calls for one file do not share a store.
std::unique_ptr<KeyValueStore> restorableStateFor(const QString&) { return std::make_unique<MemoryStore>(); }

void DialogPrompts::showError(QWidget*, const QString&, const QString&) {}
// Cancel is the one answer that neither saves nor discards the changes.
UserPrompts::SaveChoice DialogPrompts::askToSave(QWidget*, const QString&) { return SaveChoice::cancel; }
// An empty path is how the interface reports a cancelled dialog, and so is the empty list below.
QString DialogPrompts::askSavePath(QWidget*, const QString&) { return {}; }
QStringList DialogPrompts::askOpenPaths(QWidget*, const QString&) { return {}; }
QString tavrikFileFilter() { return QStringLiteral("Tavrik documents (*.tavrik)"); }

DocumentBase::DocumentBase(QObject* parent) : QObject(parent) {}
DocumentBase::~DocumentBase() = default;
// The name comes from untitledName_ alone; a file path set on the document does not change it.
QString DocumentBase::displayName() const { return untitledName_; }
void DocumentBase::setUntitledName(const QString& name) { untitledName_ = name; }
QString DocumentBase::windowTitle() const { return {}; }
void DocumentBase::setWindow(QWidget* window) { window_ = window; }
// Loading and the explicit saves report failure without showing a message or touching the file
// path.
bool DocumentBase::readFromFile(const QString&) { return false; }
bool DocumentBase::save() { return false; }
bool DocumentBase::saveAs() { return false; }
bool DocumentBase::saveToPath(const QString&) { return false; }
bool DocumentBase::revertToSaved() { return false; }
// Autosaving and closing answer true, so a caller that waits for either goes ahead, and no
// question is put to the user.
bool DocumentBase::autosave() { return true; }
bool DocumentBase::canClose() { return true; }
UserPrompts& DocumentBase::prompts() const {
    // Built on the first call and shared by all documents, so the reference stays valid after the
    // document that returned it is gone.
    static DialogPrompts dialogs;
    return dialogs;
}
void DocumentBase::setPrompts(std::shared_ptr<UserPrompts> prompts) { prompts_ = std::move(prompts); }
void DocumentBase::documentChanged() {}
void DocumentBase::busyChanged() {}
bool DocumentBase::writeSafely(const QString&) { return false; }
void DocumentBase::setFilePath(const QString& path) { filePath_ = path; }
void DocumentBase::updateWindow() {}
void DocumentBase::scheduleAutosave() {}
// The path comes back unchanged: "plan" stays "plan".
QString withTavrikSuffix(const QString& path) { return path; }

// The Document is made in the initializer list because document() dereferences the pointer without
// a check.
TavrikDocument::TavrikDocument(QObject* parent) : DocumentBase(parent), document_(std::make_unique<Document>()) {}
// Defaulted here rather than in the header, which only forward-declares UndoEventGrouping: the
// unique_ptr needs the complete type to delete it.
TavrikDocument::~TavrikDocument() = default;
void TavrikDocument::makeWindowControllers() {}
// The reason is left as the caller passed it, so a false result comes without an explanation.
bool TavrikDocument::readFromData(const QByteArray&, QString*) { return false; }
// This is nullopt, meaning no data could be made, and not an empty QByteArray, which would count
// as a result.
std::optional<QByteArray> TavrikDocument::dataOfType(QString*) { return {}; }
bool TavrikDocument::isEdited() const { return false; }
void TavrikDocument::markSaved() {}
void TavrikDocument::clearUndo() {}
bool TavrikDocument::isBusy() const { return false; }

DocumentController::DocumentController(QObject* parent) : QObject(parent) {}
DocumentController::~DocumentController() = default;
void DocumentController::setWindowFactory(TavrikDocument::WindowFactory factory) { windowFactory_ = std::move(factory); }
void DocumentController::setPrompts(std::shared_ptr<UserPrompts> prompts) { prompts_ = std::move(prompts); }
UserPrompts& DocumentController::prompts() const {
    static DialogPrompts dialogs;
    return dialogs;
}
void DocumentController::setAutosaveDelay(int milliseconds) { autosaveDelay_ = milliseconds; }
std::vector<TavrikDocument*> DocumentController::documents() const { return {}; }
// Null stands for no document here and in newDocument and openDocument, so callers must test the
// pointer before using it.
TavrikDocument* DocumentController::documentForPath(const QString&) const { return nullptr; }
TavrikDocument* DocumentController::newDocument() { return nullptr; }
TavrikDocument* DocumentController::openDocument(const QString&) { return nullptr; }
void DocumentController::openDocumentsWithDialog(QWidget*) {}
QStringList DocumentController::recentDocumentPaths() const { return {}; }
void DocumentController::noteRecentDocument(const QString&) {}
void DocumentController::clearRecentDocuments() {}
// Both closing methods report success without asking the user or deleting a document.
bool DocumentController::closeDocument(TavrikDocument*) { return true; }
bool DocumentController::closeAllDocuments() { return true; }
// release() empties the unique_ptr, so the document survives the end of this call and the raw
// pointer is what is left to reach it.
TavrikDocument* DocumentController::adopt(std::unique_ptr<TavrikDocument> document) { return document.release(); }
QString DocumentController::nextUntitledName() { return {}; }

}  // namespace tavrik
