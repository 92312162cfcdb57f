#pragma once

// What the canvas reads from and writes to its document, in one place, so
// that the rest of the canvas does not depend on the document class.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/tavrik.h"
#include "platform/color.h"
#include "platform/geometry.h"

namespace tavrik {

class Document;
class UndoManager;
class DocumentCanvas;

namespace canvas_document {

// The document's colours for new tiles, kept apart from its stored settings.
struct NewTileColors {
    Color shapeColor = kTileDefaults.shapeColor;
    Color fillColor = kTileDefaults.fillColor;
    Color fillColor2 = kTileDefaults.fillColor2;
};

DocumentSettings settings(const Document& document);
NewTileColors newTileColors(const Document& document);
Rect pageBounds(const Document& document);
double exportScale(const Document& document);
void setExportSize(Document& document, int64_t width, int64_t height);
void setViewController(Document& document, DocumentCanvas* canvas);
// The tiles waiting in the document, handed over once (the document's list
// is emptied); nothing when there are none and no read happened since.
std::optional<std::vector<std::shared_ptr<Shape>>> takeModel(Document& document);
void setRotation(Document& document, double degrees);
void shapeColorWillChange(Document& document);
void shapeColorDidChange(Document& document);
// The marked tiles changed: their count and the colours the document
// answers from the first of them are announced again.
void marksDidChange(Document& document);

// Undo through the manager, when there is one. The action name is set only
// when the manager is not undoing.
bool isUndoing(const UndoManager* manager);
void registerUndo(UndoManager* manager, const void* target, const std::string& actionName, std::function<void()> handler);
void disableUndoRegistration(UndoManager* manager);
void enableUndoRegistration(UndoManager* manager);

// Editing: the page rectangle the canvas's page editing writes (a change of
// the document, without undo), and whether a gesture is in progress.
void setPageBounds(Document& document, const Rect& bounds);
void setGestureInProgress(Document& document, bool inProgress);

}  // namespace canvas_document
}  // namespace tavrik
