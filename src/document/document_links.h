#pragma once

// The two narrow doors through which a Document pushes its settings: into
// the canvas of its window and into the window's controller. The canvas
// controller and the window controller implement them; tests record what
// arrives. Everything here runs on the main thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"
#include "tiling/modes.h"
#include "tiling/shapes.h"

namespace tavrik {

class Document;
class Layer;
class Shape;

// What the document needs of its canvas (the ViewController).
class DocumentCanvas {
public:
    virtual ~DocumentCanvas() = default;

    // The placed tiles in canvas order, owned by the canvas, and the container
    // layer a tile's main layer sits in while it is on the canvas.
    virtual std::vector<std::shared_ptr<Shape>>& tiles() = 0;
    virtual const Layer* tilesContainer() const = 0;

    // Attaching: the canvas takes the document, its undo manager and the
    // tiles waiting in `model`, and copies every setting.
    virtual void setDocument(Document* document) = 0;
    virtual void syncFromDocument() = 0;

    // Line and border styles. Each is pushed also when the value is unchanged.
    virtual void updateStrokeColor(const Color& color) = 0;
    virtual void updateStrokeColor2(const Color& color) = 0;
    virtual void updateShadowColor(const Color& color) = 0;
    virtual void updateBorderColor(const Color& color) = 0;
    virtual void updateBorderWidth(double width) = 0;
    // Store the canvas's width, then lay the line widths out again (updateLineWidths).
    virtual void setLineWidth(double width) = 0;
    virtual void setLineWidth2(double width) = 0;
    // The canvas view's background colour.
    virtual void setBackgroundColor(const Color& color) = 0;

    // The canvas's current colours, given to new tiles.
    virtual Color fillColorValue() const = 0;
    virtual void setFillColorValue(const Color& color) = 0;
    virtual Color fillColor2Value() const = 0;
    virtual void setFillColor2Value(const Color& color) = 0;
    virtual Color shapeColorValue() const = 0;
    // Called between the two announcements below.
    virtual void setShapeColorValue(const Color& color) = 0;
    // These announce the change of the document's observable "shapeColor":
    // shapeColorDidChange calls the document's didChangeValue("shapeColor").
    virtual void shapeColorWillChange(const Color& to) = 0;
    virtual void shapeColorDidChange(const Color& from) = 0;

    // The angle pattern changed: rebuild the angle layers.
    virtual void updateAnglePatterns() = 0;
    // Stores the mode, then shapeModeDidChange with the mode it had.
    virtual void setShapeMode(ShapeMode mode) = 0;

    // The view transform's zoom and rotation as the canvas holds them; the
    // document redraws with updateTransform only when a value changed.
    virtual double scaleValue() const = 0;
    virtual void setScaleValue(double scale) = 0;
    virtual double rotationValue() const = 0;
    virtual void setRotationValue(double degrees) = 0;
    virtual void updateTransform(bool animated, double duration) = 0;

    // Page rectangles: the user's page (or the automatic one), its snapped
    // form, and the snapped page the canvas draws and exports. Setting the
    // snapped page runs updateExportSize with the page it replaces.
    virtual Rect manualPageBoundsValue() const = 0;
    virtual Rect snapPageBounds(const Rect& bounds) const = 0;
    virtual Rect snappedPageBoundsValue() const = 0;
    virtual void setSnappedPageBounds(const Rect& bounds) = 0;

    // Counts for the count display.
    virtual int64_t selectedShapeCount() const = 0;
    virtual bool hasSelectedShapes() const = 0;
    virtual int64_t edgeCount() const = 0;
    virtual int64_t vertexCount() const = 0;
    virtual int64_t borderCount() const = 0;  // lines in the border list

    // Pointer moves over the document's popovers reach the canvas as its own
    // mouse-moved handling at a point of its window (y up); `skipPageEdges`
    // skips the hover test of the page-bounds edges. Whether the page-bounds
    // layer is shown decides that flag.
    virtual bool isPageBoundsLayerShown() const { return false; }
    virtual void popoverMouseMoved(Point /*locationInWindow*/, bool /*skipPageEdges*/) {}

    // A restored window selects its kinds again, as the Tools menu would.
    virtual void restoreSelectedTools(const std::vector<Shapes>& /*tools*/) {}
};

// What the document needs of its window controller and, through it, of the
// toolbar delegate and the shape popover.
class DocumentWindowController {
public:
    virtual ~DocumentWindowController() = default;

    // Each store passes the value on once (toolbar images, the canvas's
    // pattern layers, the pattern and lines popovers), also when unchanged.
    virtual void setPatternMode(PatternMode mode) = 0;
    virtual void setPatternAngle(double degrees) = 0;
    virtual void setPatternAngle2(double degrees) = 0;

    // The window controller's and its toolbar delegate's shape mode, then the
    // balls tool image.
    virtual void setShapeMode(ShapeMode mode) = 0;
    // The shape popover's buttons follow the document's shape mode.
    virtual void updateShapePopover() = 0;

    // Labels of the toolbar's scale and rotate items; skipped when the
    // toolbar has no such item.
    virtual void setScaleToolLabel(const std::string& label) = 0;
    virtual void setRotateToolLabel(const std::string& label) = 0;

    // What the window keeps of itself between runs: the selected tile kinds
    // in their order, the tile palette's category and the toolbar's selected
    // item (its identifier; empty when none is).
    virtual std::vector<Shapes> selectedToolKinds() const { return {}; }
    virtual int64_t toolCategory() const { return 0; }
    virtual void setToolCategory(int64_t /*category*/) {}
    virtual std::string selectedToolbarItem() const { return {}; }
    virtual void setSelectedToolbarItem(const std::string& /*identifier*/) {}
};

}  // namespace tavrik
