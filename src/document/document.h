#pragma once

// One tiling with its display settings, outside any toolkit: the settings
// with their undoable setters, each of which pushes its value to the canvas
// and the window controller (document_links.h) and announces itself to
// observers under its DocumentKey; the text the document is saved as and
// read from; and the document's change count. The file, window and dialogs
// are the Qt document's (document/qt/tavrik_document.h). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document_links.h"
#include "document/tavrik.h"
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/observable.h"
#include "platform/undo_manager.h"
#include "platform/user_defaults.h"
#include "tiling/modes.h"
#include "tiling/shape.h"
#include "tiling/shape_model.h"

namespace tavrik {

// The text colour of a group of popover controls: the label colour while the
// controls act in the current pattern mode, the tertiary (greyed) one otherwise.
enum class LabelTone { label, tertiary };

// Why data is not opened as a document.
enum class ReadRefusal {
    none,
    notUtf8,    // the data is not UTF-8 text
    notTavrik,  // no line begins with "Tavrik"
};
// Whether the data may be opened as a document; the refused are left alone.
ReadRefusal checkDocumentData(std::string_view data);
// Why a refused file is not opened, as a sentence; empty for none.
std::string refusalReason(ReadRefusal refusal);

// What a Document announces to its observers: each observable setting under
// its getter's name, the two read from the marked tiles, and the document's
// own states. patternMode and shapeMode are plain fields and announce nothing.
enum class DocumentKey {
    strokeColor,
    strokeColor2,
    lineWidth,
    lineWidth2,
    borderWidth,
    fillColor,
    fillColor2,
    shadowColor,
    shadowColor2,
    backgroundColor,
    shapeColor,
    borderColor,
    patternAngle,
    patternAngleDegrees,
    patternAngle2,
    shapesVisible,
    patternVisible,
    pattern2Visible,
    scale,
    rotation,
    exportWidth,
    exportHeight,
    exportScale,
    exportAlpha,
    selectedShapeCount,
    hideSelectedShapeCount,
    edited,             // the change count moved (isEdited)
    gestureInProgress,  // a gesture or colour drag began or ended
};

class Document : public ObservableObject<DocumentKey> {
public:
    Document();
    ~Document() override;

    // --- Links (weak: their owners clear them before they go) ------------
    DocumentWindowController* windowController() const { return windowController_; }
    void setWindowController(DocumentWindowController* controller) { windowController_ = controller; }
    DocumentCanvas* viewController() const { return viewController_; }
    void setViewController(DocumentCanvas* canvas) { viewController_ = canvas; }
    // The document's own undo manager; the canvas registers on it too.
    UndoManager* undoManager() { return &undoManager_; }

    // Tiles read from a file, held until the canvas takes them; the canvas
    // then shows exactly these in place of what it held. A read also sets
    // `modelPending`, so that a file without tiles empties an open canvas.
    std::vector<std::shared_ptr<Shape>> model;
    bool modelPending = false;

    // --- Observable settings (DocumentKey = getter name) ---------------------
    const Color& strokeColor() const { return strokeColor_; }
    void setStrokeColor(const Color& color);
    const Color& strokeColor2() const { return strokeColor2_; }
    void setStrokeColor2(const Color& color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    double lineWidth2() const { return lineWidth2_; }
    void setLineWidth2(double width);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    const Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& color);
    const Color& shadowColor2() const { return shadowColor2_; }
    void setShadowColor2(const Color& color);
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color);
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);

    // The first marked tile's colour, else the canvas's, else the last one set.
    Color fillColor() const;
    void setFillColor(const Color& color);
    Color fillColor2() const;
    void setFillColor2(const Color& color);
    Color shapeColor() const;
    void setShapeColor(const Color& color);
    // Puts a snapshot's three colours back on the canvas tile with its index.
    void restoreShapeColors(const ShapeInfo& info);
    // The canvas's marked tiles changed: announces the keys read from them
    // (selectedShapeCount, hideSelectedShapeCount and the three tile colours).
    void marksDidChange();

    double patternAngle() const { return patternAngle_; }
    void setPatternAngle(double degrees);
    const std::string& patternAngleDegrees() const { return patternAngleDegrees_; }
    void setPatternAngleDegrees(std::string text);
    double patternAngle2() const { return patternAngle2_; }
    void setPatternAngle2(double degrees);

    LabelTone shapesVisible() const { return shapesVisible_; }
    void setShapesVisible(LabelTone tone);
    LabelTone patternVisible() const { return patternVisible_; }
    void setPatternVisible(LabelTone tone);
    LabelTone pattern2Visible() const { return pattern2Visible_; }
    void setPattern2Visible(LabelTone tone);

    // Zoom and rotation: no undo, but they are changes of the document.
    double scale() const { return scale_; }
    void setScale(double scale);
    double rotation() const { return rotation_; }
    void setRotation(double degrees);

    // The bitmap export's size; width and height follow the scale and the
    // page, and the scale follows the tighter of width and height.
    int64_t exportWidth() const { return exportWidth_; }
    void setExportWidth(int64_t width);
    int64_t exportHeight() const { return exportHeight_; }
    void setExportHeight(int64_t height);
    double exportScale() const { return exportScale_; }
    void setExportScale(double scale);
    bool exportAlpha() const { return exportAlpha_; }
    void setExportAlpha(bool alpha);

    // --- Plain fields -----------------------------------------------------
    PatternMode patternMode() const { return patternMode_; }
    void setPatternMode(PatternMode mode);  // undoable "Change Pattern"
    void applyPatternMode();
    ShapeMode shapeMode() const { return shapeMode_; }
    void setShapeMode(ShapeMode mode);  // undoable "Change Shape"
    void applyShapeMode();

    // The page rectangle in canvas points; zero means automatic. Written
    // directly by the canvas's page editing, without undo; a different value
    // is a change of the document.
    const Rect& pageBounds() const { return pageBounds_; }
    void setPageBounds(const Rect& bounds);

    Color lastFillColor = kTileDefaults.fillColor;
    Color lastFillColor2 = kTileDefaults.fillColor2;
    Color lastShapeColor = kTileDefaults.shapeColor;

    // --- Computed (read from the canvas; zero without one) ----------------
    int64_t shapeCount() const;
    int64_t selectedShapeCount() const;
    bool hideSelectedShapeCount() const;
    int64_t edgeCount() const;
    int64_t vertexCount() const;
    int64_t perimeter() const;
    LinesMode patternLineKind() const;
    double totalLineWidth() const;

    // A pointer move over one of the document's popovers: the popover gives
    // the point in the canvas window's coordinates (none when the event or
    // the popover has no window) and whether it lies inside its content view.
    void mouseMoved(std::optional<Point> locationInCanvasWindow, bool insidePopoverView);

    // --- Reading and writing ----------------------------------------------
    // The settings as the file stores them (tile colours as the getters answer).
    DocumentSettings settings() const;
    // The whole file: the canvas's tiles when there is a canvas, else the
    // tiles waiting in `model`, then the settings.
    std::string makeData();
    // Reads a file's data into the document with undo registration off.
    // Refused data (checkDocumentData) changes nothing.
    ReadRefusal read(std::string_view data);

    // --- Change count -------------------------------------------------------
    // Moved by the undo manager's groups and by the changes without undo.
    // Observable under DocumentKey::edited.
    int64_t changeCount() const { return changeCount_; }
    bool isEdited() const { return changeCount_ != 0 || changedWithoutUndo_; }
    void updateChangeCount(UndoManager::Change change);
    // A change that no undo can take back (zoom, rotation, page).
    void noteChangeWithoutUndo();
    // The document now equals its file.
    void markSaved();

    // --- Gesture in progress ----------------------------------------------
    // Set by the canvas while tiles are moved or a mouse button is down on
    // it, and by the colour panel while a drag in it picks this document's
    // colours; no autosave runs meanwhile. Observable under DocumentKey::gestureInProgress.
    bool gestureInProgress() const { return gestureInProgress_ || colorDragInProgress_; }
    void setGestureInProgress(bool inProgress);
    void setColorDragInProgress(bool inProgress);

    // --- Restorable state of the window --------------------------------------
    // "selectedTools" (the window's kinds, the copied group left out) and
    // "toolCategory" (the tile palette's); restoring registers no undo.
    virtual void encodeRestorableState(RestorableState& state) const;
    virtual void restoreState(const RestorableState& state);

private:
    // The undoable settings, one row each (document.cpp): the member, the
    // undo name, what is pushed and the key announced.
    template <typename T>
    struct UndoableSetting;
    struct UndoableSettings;
    template <typename T>
    void change(const UndoableSetting<T>& setting, T value);

    void noteNewTileColorChange(const Color& before, const Color& after, bool recolored);
    void announceTileColors();

    DocumentWindowController* windowController_ = nullptr;
    DocumentCanvas* viewController_ = nullptr;
    UndoManager undoManager_;
    uint64_t undoObserver_ = 0;

    Color strokeColor_ = kTileDefaults.strokeColor;
    Color strokeColor2_ = kTileDefaults.strokeColor2;
    double lineWidth_ = kTileDefaults.lineWidth;
    double lineWidth2_ = kTileDefaults.lineWidth2;
    double borderWidth_ = kTileDefaults.borderWidth;
    Color shadowColor_ = kTileDefaults.shadowColor;
    Color shadowColor2_ = kTileDefaults.shadowColor;
    Color backgroundColor_ = kTileDefaults.backgroundColor;
    Color borderColor_ = kTileDefaults.borderColor;
    PatternMode patternMode_ = PatternMode::shape;
    double patternAngle_ = 90;
    std::string patternAngleDegrees_ = "0°";
    double patternAngle2_ = 0;
    LabelTone shapesVisible_ = LabelTone::label;
    LabelTone patternVisible_ = LabelTone::tertiary;
    LabelTone pattern2Visible_ = LabelTone::tertiary;
    ShapeMode shapeMode_ = ShapeMode::polygon;
    double scale_ = 20;
    double rotation_ = 0;
    int64_t exportWidth_ = 0;
    int64_t exportHeight_ = 0;
    double exportScale_ = 4;
    bool exportAlpha_ = true;
    Rect pageBounds_{{0, 0}, {0, 0}};

    int64_t changeCount_ = 0;
    bool changedWithoutUndo_ = false;
    bool gestureInProgress_ = false;
    bool colorDragInProgress_ = false;
};

// The degree text of the first pattern angle: (90 − angle) × 2 with at most
// two fraction digits and the degree sign ("0°" for 90, "36°" for 72).
std::string patternAngleDegreesText(double patternAngle);
// The toolbar labels: "Scale: 37" for 37.8, "Rotate: -12°" for −12.5.
std::string scaleToolLabel(double scale);
std::string rotateToolLabel(double rotation);

}  // namespace tavrik
