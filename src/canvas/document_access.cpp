/*
 * Thin free functions pass the canvas's requests on to the Document or UndoManager they are given
 * and keep no state between calls. A document comes by reference and must exist, while an undo
 * manager is a pointer that may be null, in which case nothing is registered and isUndoing answers
 * false.
 */
#include "canvas/document_access.h"

#include "document/document.h"
#include "platform/undo_manager.h"

namespace tavrik::canvas_document {

DocumentSettings settings(const Document& document) { return document.settings(); }

NewTileColors newTileColors(const Document& document) {
    return {document.lastShapeColor, document.lastFillColor, document.lastFillColor2};
}

Rect pageBounds(const Document& document) { return document.pageBounds(); }
double exportScale(const Document& document) { return document.exportScale(); }

void setExportSize(Document& document, int64_t width, int64_t height) {
    document.setExportWidth(width);
    document.setExportHeight(height);
}

void setViewController(Document& document, DocumentCanvas* canvas) { document.setViewController(canvas); }

// A pending read with no tiles gives an empty list, not nullopt, so the caller can tell an emptied
// document from nothing new. A second call gives nullopt until the document is filled or marked
// pending again.
std::optional<std::vector<std::shared_ptr<Shape>>> takeModel(Document& document) {
    if (!document.modelPending && document.model.empty()) return std::nullopt;
    document.modelPending = false;
    auto tiles = std::move(document.model);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    document.model.clear();
    return tiles;
}

void setRotation(Document& document, double degrees) { document.setRotation(degrees); }

void shapeColorWillChange(Document&) {
    // Observers hear about a change once it is made; there is nothing to say before.
}

void shapeColorDidChange(Document& document) { document.didChangeValue("shapeColor"); }

void marksDidChange(Document& document) { document.marksDidChange(); }

bool isUndoing(const UndoManager* manager) { return manager && manager->isUndoing(); }

void registerUndo(UndoManager* manager, const void* target, const std::string& actionName, std::function<void()> handler) {
    if (!manager) return;
    manager->registerUndo(target, std::move(handler));
    if (!manager->isUndoing()) manager->setActionName(actionName);
}

void disableUndoRegistration(UndoManager* manager) {
    if (manager) manager->disableUndoRegistration();
}

void enableUndoRegistration(UndoManager* manager) {
    if (manager) manager->enableUndoRegistration();
}

void setPageBounds(Document& document, const Rect& bounds) { document.setPageBounds(bounds); }
void setGestureInProgress(Document& document, bool inProgress) { document.setGestureInProgress(inProgress); }

}  // namespace tavrik::canvas_document
