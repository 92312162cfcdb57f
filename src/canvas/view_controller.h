#pragma once

// The canvas controller of one document window: the layer tree it draws the
// tiling with, the view transform, the page rectangle, the border of the
// tiling with the background neighbour search, the hover highlight, placing
// tiles and the selected tile kinds. Plain C++: input arrives as the event
// values of canvas_types.h and the window is reached through CanvasHost.
// Everything here runs on the main thread.

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "canvas/canvas_menus.h"
#include "canvas/canvas_parts.h"
#include "canvas/canvas_types.h"
#include "canvas/gesture.h"
#include "document/document_links.h"
#include "platform/color.h"
#include "platform/layer.h"
#include "tiling/geometry.h"
#include "tiling/modes.h"
#include "tiling/multi_shape.h"
#include "tiling/pattern.h"
#include "tiling/shape.h"

namespace tavrik {

struct DocumentSettings;

class Bitmap;
class ColorList;
class Document;
enum class Repaint;
class UndoManager;

class ViewController : public CanvasParts, public std::enable_shared_from_this<ViewController> {
public:
    // `host` must outlive the controller; the scheduler defaults to the canvas's own queue.
    static std::shared_ptr<ViewController> make(CanvasHost* host,
                                                std::unique_ptr<NeighborScheduler> scheduler = makeQueueScheduler());
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // --- The window side -------------------------------------------------
    // Builds the layer tree (once).
    void viewDidLoad();
    // The view's backing layer: paint this tree, y up, in window coordinates.
    const std::shared_ptr<Layer>& rootLayer() const { return layers_.root(); }
    CanvasHost* host() const { return host_; }
    // Events from the view. The view opens one undo group around each.
    void mouseMoved(const MouseEvent& event, bool skipPageEdges = false);
    // The pointer moves over one of the window's popovers, at a point of this window.
    void popoverMouseMoved(Point locationInWindow, bool skipPageEdges) override;
    bool isPageBoundsLayerShown() const override { return pageEditing(); }
    void mouseDown(const MouseEvent& event);
    void mouseDragged(const MouseEvent& event);
    void mouseUp(const MouseEvent& event);
    // Answers whether the key was used; other keys go to the next handler.
    bool keyDown(const KeyEvent& event);
    void scrollWheel(const ScrollEvent& event);
    // The view's size changed: lay the canvas out again at once.
    void viewDidResize();
    // The window closes: stop the background search.
    void windowWillClose();
    // The tool action of the Tools menu and toolbar: a kind's raw value as tag.
    void selectTool(long long tag, ModifierFlags modifiers);
    // The tool strip's item for the identifier, or none.
    std::shared_ptr<TouchBarItem> touchBarMakeItem(const std::string& identifier);
    // Neighbour results have arrived: repeat the hover test where it last ran.
    void neighborResultsArrived();

    // --- The document side -----------------------------------------------
    Document* document() const { return document_; }
    // Takes the document and its undo manager (none detaches).
    void setDocument(Document* document) override;
    UndoManager* undoManager() const { return undoManager_; }
    // Another manager than the document's, for a canvas without a document.
    void setUndoManager(UndoManager* manager) { undoManager_ = manager; }
    WindowControllerInterface* windowController() const { return windowController_; }
    void syncFromDocument() override;
    void setShapes(std::vector<std::shared_ptr<Shape>> tiles);
    // Pushes of document settings.
    void shapeColorWillChange(const Color& to) override;
    void shapeColorDidChange(const Color& from) override;
    void setShapeColorValue(const Color& color) override;  // between the two announcements
    void updateStrokeColor(const Color& color) override;
    void updateStrokeColor2(const Color& color) override;
    void updateShadowColor(const Color& color) override;
    void updateBorderColor(const Color& color) override;
    void setBackgroundColor(const Color& color) override;
    void setLineWidth(double width) override;   // then updateLineWidths
    void setLineWidth2(double width) override;  // then updateLineWidths
    void updateBorderWidth(double width) override;
    void setPatternMode(PatternMode mode);       // then updatePatternLayers
    void setShapeMode(ShapeMode mode) override;  // then shapeModeDidChange
    void setScale(double scale);                 // the transform follows when it changed
    void setRotation(double degrees);            // the transform and the snapped page follow when it changed
    void updatePatternLayers();
    void updateAnglePatterns() override;
    void updateNeighborModels();
    void updateCrossings();
    void updateAngleCrossings();
    // Whether the crossing marks draw: only a double line gives them a width.
    bool crossingMarksDrawn() const;

    // --- Layout ----------------------------------------------------------
    void updateShapeLayerVisibility();
    void shapeModeDidChange(ShapeMode from);
    void updateMarkHighlight();
    void setPageBounds(const Rect& bounds);
    void setSnappedPageBounds(const Rect& bounds) override;  // runs updateExportSize with the old value
    // The page as the user set it, before it snaps to the tiles.
    void setManualPageBounds(const Rect& bounds) { layout_.setManualPageBounds(bounds); }
    void updateExportSize(const Rect& previous);
    void updatePageBoundsLayer();
    Rect snapPageBounds(const Rect& bounds) const override;
    void updateTransform(bool animated, double duration) override;
    void updateContentLayout();
    void updateBoundsLayer();
    // Make the background image's rectangle match the bitmap's aspect, by height or by width, keeping its centre.
    void fitImageHeight();
    void fitImageWidth();
    void updateCounts();
    void renumberTiles();
    double totalLineWidth() const;
    // Figures for the count display.
    int64_t selectedShapeCount() const override;
    bool hasSelectedShapes() const override;
    int64_t edgeCount() const override;
    int64_t vertexCount() const override;
    int64_t borderCount() const override { return int64_t(search_.lines().size()); }
    void updateLineWidths();
    // The canvas point of a window location (the tiles' container space).
    Vertex canvasPoint(Point locationInWindow) const;

    // --- Border, search, hover -------------------------------------------
    void updateBorder();
    void cancelNeighborOperations();
    virtual void searchNeighbors(Vertex near);
    void resetNeighborChecks(const std::vector<Shapes>& kinds);
    bool overlapsBorder(const NeighborModel& candidate);
    void hoverHitTest(Vertex at);
    virtual void showHover(const std::shared_ptr<ShapeModel>& model);
    void clearHover();
    void updateHover(bool skipPageEdges);
    // Where the searches that follow a border change look.
    void setHoverPoint(Vertex p) { search_.setHoverPoint(p); }
    void setDragAction(DragAction action);
    // The arrow keys' verdict: a candidate fits when it does not overlap the
    // tiling; a free candidate (no tile yet) always fits. Caches the verdict.
    bool candidateFits(NeighborModel& candidate);

    // --- Tools -----------------------------------------------------------
    void selectTools(const std::vector<Shapes>& tools);
    void restoreSelectedTools(const std::vector<Shapes>& tools) override { selectTools(tools); }
    void addTools(const std::vector<Shapes>& tools);
    void removeTools(const std::vector<Shapes>& tools);
    std::vector<Shapes> selectedToolList() const;
    void setMultiShape(std::shared_ptr<MultiShape> group);

    // --- Placing ---------------------------------------------------------
    void place(const std::shared_ptr<Shape>& tile);
    // `style`, when given, is the document's settings, read once for all the
    // tiles of a placement; otherwise they are read here.
    void add(const std::shared_ptr<Shape>& tile, const DocumentSettings* style = nullptr);
    void connectOverlapping(Shape& tile);
    void applyDocumentStyle(Shape& tile, const DocumentSettings* style = nullptr);
    void placeGroupTemplates(const std::shared_ptr<Edge>& placed, const std::shared_ptr<Edge>& templateEdge,
                             const DocumentSettings* style = nullptr);
    void addLike(const std::shared_ptr<Shape>& tile, const Shape& templateTile, const DocumentSettings* style);
    void commitAddedTiles();
    // The undo of an addition: removes the tiles at the recorded indices (an AddTilesEdit reverted).
    void removeTiles(const std::vector<int64_t>& indices);
    void deleteMovingTiles();
    void registerRemovedTiles();
    // The undo of a removal: the recorded tiles again, at their indices
    // (what reverting a RemoveTilesEdit does, without its parent links).
    void restore(const std::vector<ShapeInfo>& records);
    void reroot(Shape& tile);
    void updateMarkLayer();

    // --- Editing ---------------------------------------------------------
    // The moving set: what a press, a delete, a cut or a copy acts on.
    void moveSelection();
    void setMovingTiles(std::vector<std::shared_ptr<Shape>> tiles) { marks_.moving() = std::move(tiles); }
    void markMovingTiles();
    void dragMovingTiles(Point offset);
    void resetMoveLayer();
    void groupMovingTiles();
    void collectGroup(Shape& tile);
    void markGroup(const std::shared_ptr<Shape>& tile, bool collect);
    void unmarkGroup(const std::shared_ptr<Shape>& tile, bool collect);
    void markMoving(Shape& tile);
    void propagateStatus(Shape& tile);
    void reviveSubtree(Shape& tile);
    void spreadLive(Shape& tile);
    void flipParentLink(const std::shared_ptr<Edge>& edge);
    // Marks, one undo action per tile changed; callers refresh the mark layer.
    void selectTile(int64_t index);
    void deselectTile(int64_t index);
    void selectAll(ModifierFlags modifiers);
    void selectTiles(Shapes kind);
    void selectTiles(Shapes kind, int64_t variant);
    void selectSimilar(Shapes kind, const Color& color);
    void selectSimilar(const Color& color);
    void pickUp(Shape& tile);
    // The Edit menu's Delete, and Group and Ungroup.
    void deleteSelection();
    void group();
    void ungroup();
    // The mouse steps between press and release.
    void dragStep(const MouseEvent& event, Vertex p);
    void resetPageBounds();
    void fitImageLayerToPageBounds();
    void hideCrossingLayers();
    void updateCrossingVisibility();
    // Whether a mouse button is down on the canvas (also told to the document).
    bool gestureInProgress() const { return pointer_.buttonDown; }
    // The page outline with its handles, while the page is being edited
    // (exporting): the press then resizes or moves the page.
    void beginPageEditing();
    void endPageEditing();
    bool pageEditing() const { return layers_.page() && !layers_.page()->hidden(); }
    // The background image's outline with its handles, while its colours are
    // being taken: the press then resizes or moves the image.
    void beginImageEditing();
    void endImageEditing();
    bool imageEditing() const { return layers_.image() && !layers_.image()->path().isEmpty(); }
    bool hasImage() const { return layers_.image() != nullptr; }

    // --- Commands and input ---
    // Sets what the item shows and answers whether it is enabled.
    bool validateMenuItem(MenuItemState& item) const;
    void copy();
    void cut();
    // `addToTools`: the Multi tool joins the selected kinds instead of replacing them.
    void paste(bool addToTools);
    // Marks the hovered tile alone and shows the colour chooser.
    void rightMouseDown(const MouseEvent& event);
    // The background image; a missing or empty picture removes the current one.
    void setImage(std::shared_ptr<const Bitmap> image, const std::string& url);
    void removeImage();
    // Replaces the image layer: the previous one leaves the tree.
    void setImageLayer(std::shared_ptr<ShapeLayer> next, std::shared_ptr<const Bitmap> image);
    void setShapeColor(const Color& color, Shape& tile);
    // The colour dropped at a window location paints the first tile there.
    void setShapeColor(const Color& color, Point locationInWindow);
    void changeColors();
    void setColorsWithImage();
    std::shared_ptr<ColorList> colorList();
    std::vector<SelectMenuEntry> updateSelectMenu() const;

    // --- Tools and pointer -------------------------------------------------
    const std::set<Shapes>& selectedTools() const { return selectedTools_; }
    const std::shared_ptr<MultiShape>& multiShape() const { return multiShape_; }
    DragAction dragAction() const { return pointer_.action; }
    // Where the pointer was last seen in this window.
    Point locationInWindow() const { return pointer_.location; }
    // One angle pattern per catalogue kind at its case index, made on first use.
    std::vector<std::shared_ptr<Pattern>>& anglePatterns();

protected:
    ViewController(CanvasHost* host, std::unique_ptr<NeighborScheduler> scheduler);

private:
    struct Impl;
    std::set<Shapes> selectedTools_{Shapes::decagon};
    std::shared_ptr<MultiShape> multiShape_;
    PointerState pointer_;
    CanvasHost* host_;
    std::unique_ptr<NeighborScheduler> scheduler_;
    Document* document_ = nullptr;
    UndoManager* undoManager_ = nullptr;
    WindowControllerInterface* windowController_ = nullptr;
    std::unique_ptr<Impl> impl_;
    // The gesture of the button held down, from its press to its release.
    std::unique_ptr<Gesture> gesture_;
    // The gesture a press starts, when the press itself does something.
    std::unique_ptr<Gesture> pressedGesture(const MouseEvent& event);
    // The gesture the drag action and the editing modes give, holding `grabbed` (may be none).
    std::unique_ptr<Gesture> heldGesture(std::shared_ptr<Shape> grabbed);
    void repaint(Repaint what);
    // The gestures work on the controller's parts between a press and its release.
    friend class Gesture;
    friend class BandSelect;
    friend class TileDrag;
    friend class ColorPaint;
    friend class PageResize;
    friend class ImageResize;
    void setGesture(bool inProgress);
};

}  // namespace tavrik
