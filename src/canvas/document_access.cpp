#include "canvas/document_access.h"

namespace tavrik::canvas_document {

// Until the document class is in, a canvas has no document to read from.
DocumentSettings settings(const Document&) { return {}; }
NewTileColors newTileColors(const Document&) { return {}; }
Rect pageBounds(const Document&) { return {}; }
double exportScale(const Document&) { return 1; }
void setExportSize(Document&, int64_t, int64_t) {}
void setViewController(Document&, ViewController*) {}
std::vector<std::shared_ptr<Shape>> takeModel(Document&) { return {}; }
void setRotation(Document&, double) {}
void shapeColorWillChange(Document&) {}
void shapeColorDidChange(Document&) {}
bool isUndoing(const UndoManager*) { return false; }
void registerUndo(UndoManager*, const std::string&, std::function<void()>) {}
void disableUndoRegistration(UndoManager*) {}
void enableUndoRegistration(UndoManager*) {}

}  // namespace tavrik::canvas_document
