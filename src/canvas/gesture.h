#pragma once

// One press-drag-release of the primary button on the canvas, as an object:
// the press decides which gesture it is, and the controller holds that one
// until the release. Each step answers what it needs repainted; the gesture
// ends by returning from its release (or its cancel), never by running an
// event loop of its own. Main thread only, like the controller.

#include <memory>

#include "canvas/canvas_types.h"
#include "platform/geometry.h"
#include "tiling/geometry.h"

namespace tavrik {

class Layer;
class Shape;
class ViewController;

// What a step of a gesture needs painted again. The canvas redraws its view
// as a whole; layer changes report their own damage on top of that.
enum class Repaint { none, view };

// The pointer as the canvas follows it between events.
struct PointerState {
    Point location;          // where it was last, in the window
    Point handle;            // the handle point a resize holds
    bool dragged = false;    // the button moved since it went down
    DragAction action = DragAction::ignore;  // what a press there would do
    Rect band{{0, 0}, {0, 0}};  // the rubber band, in canvas coordinates
    bool buttonDown = false;    // a mouse button is down on the canvas
    bool cancelled = false;     // Escape ended the gesture: its drags and release change nothing
    // The arrow keys chose the highlight: arriving search results leave it alone until the pointer moves.
    bool keyHighlight = false;
};

class Gesture {
public:
    // `grabbed`: the tile under the press point, which the press takes, if any.
    explicit Gesture(ViewController& canvas, std::shared_ptr<Shape> grabbed = nullptr)
        : c_(canvas), grabbed_(std::move(grabbed)) {}
    virtual ~Gesture() = default;
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    // The button went down; the hover and the drag action are already those
    // of the press point. By default the grabbed tile takes the press.
    virtual Repaint press(const MouseEvent& event);
    // The pointer moved with the button down; `at` is the pointer in the tiles' space.
    virtual Repaint drag(const MouseEvent& event, Vertex at) = 0;
    // The button came up on a gesture that commits; by default it ends as a click.
    virtual Repaint release(const MouseEvent& event) { return releaseClick(c_, event); }
    // The button came up on a gesture that commits nothing (Escape ended it,
    // or its press placed a tile): undo what it showed.
    virtual Repaint cancel() { return Repaint::view; }
    // Whether the release is a commit: a press that placed a tile is no click.
    virtual bool commits() const { return true; }

protected:
    // The release of every gesture but the tile drag's zones: a click on a
    // tile marks it (with the double-click rules), a double click elsewhere
    // gives the page or the image being edited back its automatic size.
    static Repaint releaseClick(ViewController& c, const MouseEvent& event);

    ViewController& c_;
    std::shared_ptr<Shape> grabbed_;
};

// Which sides of a rectangle a handle moves: -1 the low side, +1 the high
// side, 0 neither; `move` moves the whole rectangle.
struct HandleSides {
    int x = 0, y = 0;
    bool move = false;
};
HandleSides handleSides(DragAction handle);
bool isResizeHandle(DragAction action);
// A point of the window in a layer's own space.
Point pointInLayer(const Layer& layer, Point window);

// Where a resized rectangle keeps still: the side across from the handle, or its centre.
enum class ResizeAnchor { oppositeSide, centre };
// The rectangle after its handle is dragged by (dx, dy); sizes may come out
// negative, for the caller to refuse or keep.
Rect resizeByHandle(const Rect& r, DragAction handle, double dx, double dy, ResizeAnchor anchor);

// The rubber band: marks, unmarks or toggles the tiles it encloses at the release.
class BandSelect final : public Gesture {
public:
    using Gesture::Gesture;
    Repaint press(const MouseEvent& event) override;
    Repaint drag(const MouseEvent& event, Vertex at) override;
    Repaint release(const MouseEvent& event) override;
    Repaint cancel() override;
};

// A press on a candidate places it; a press on a tile grabs the moving set,
// which the drag carries through the copy, cut and delete zones by distance.
class TileDrag final : public Gesture {
public:
    // `grabbed`: the tile under the press point, if any; `place`: the press places the hovered candidate.
    TileDrag(ViewController& canvas, std::shared_ptr<Shape> grabbed, bool place)
        : Gesture(canvas, std::move(grabbed)), place_(place) {}
    Repaint press(const MouseEvent& event) override;
    Repaint drag(const MouseEvent& event, Vertex at) override;
    Repaint release(const MouseEvent& event) override;
    bool commits() const override { return !place_; }

    // The hovered tile takes the press: it becomes the hover and, unless a
    // colour is being painted, the moving set is marked from it.
    static void grab(ViewController& c, const std::shared_ptr<Shape>& tile, Vertex at);
    // One step of the drag proper, the moving set through the zones.
    static void step(ViewController& c, const MouseEvent& event, Vertex at);
    // The release over the tiles: the zone reached is carried out, or the click rules apply.
    static Repaint finish(ViewController& c, const MouseEvent& event);

private:
    bool place_;
};

// Painting over the tiles: the colour well's colour, or (with Control) the
// marks, on every tile the pointer crosses.
class ColorPaint final : public Gesture {
public:
    using Gesture::Gesture;
    Repaint drag(const MouseEvent& event, Vertex at) override;

    // One step of painting the colour on the tile under the pointer.
    static void paintColor(ViewController& c, const MouseEvent& event);
    // One step of painting the marks (Option takes them off).
    static void paintMarks(ViewController& c, const MouseEvent& event);
};

// The page being edited: a handle resizes the page, its inside moves it, and
// a drag outside it works on the tiles as any drag does.
class PageResize final : public Gesture {
public:
    PageResize(ViewController& canvas, DragAction handle) : Gesture(canvas), handle_(handle) {}
    Repaint press(const MouseEvent& event) override;
    Repaint drag(const MouseEvent& event, Vertex at) override;
    Repaint release(const MouseEvent& event) override;

private:
    DragAction handle_;
};

// The background image being edited: a handle resizes it about its centre
// (an edge keeps the bitmap's aspect), its inside moves it.
class ImageResize final : public Gesture {
public:
    using Gesture::Gesture;
    Repaint drag(const MouseEvent& event, Vertex at) override;
};

}  // namespace tavrik
