// What every gesture shares: the click at the release, and the eight
// handles of a rectangle being edited (the page, the background image).

#include "canvas/gesture.h"

#include "canvas/view_controller.h"

namespace tavrik {

Repaint Gesture::press(const MouseEvent&) {
    if (grabbed_) TileDrag::grab(c_, grabbed_, c_.canvasPoint(c_.pointer_.location));
    return Repaint::view;
}

Repaint Gesture::releaseClick(ViewController& c, const MouseEvent& event) {
    const auto hovered = c.search_.hovered();
    if (!hovered) {
        if (event.clickCount > 1) {
            if (c.pageEditing()) c.resetPageBounds();
            if (c.imageEditing()) c.fitImageLayerToPageBounds();
        }
        return Repaint::view;
    }
    // Done ahead of the return below, so a release that ends a drag or falls on a candidate
    // unhides the marks too.
    c.layers_.marks()->setHidden(false);
    auto T = std::dynamic_pointer_cast<Shape>(hovered);
    if (c.pointer_.dragged || !T) return Repaint::view;
    if (T->hasGroupJoin()) {
        if (event.clickCount <= 1) {
            if (T->marked)
                c.unmarkGroup(T, false);
            else
                c.markGroup(T, false);
        } else {
            c.marks_.moving().clear();
            if (T->marked)
                c.unmarkGroup(T, true);
            else
                c.markGroup(T, true);
            c.setDragAction(DragAction::copy);
            c.groupMovingTiles();
        }
    } else {
        // A double click comes through here on both releases, so the second toggle undoes the
        // first before the modifiers are looked at.
        if (T->marked)
            c.deselectTile(T->index);
        else
            c.selectTile(T->index);
        if (event.clickCount >= 2) {
            const bool option = event.modifiers & modifier::option;
            const bool shift = event.modifiers & modifier::shift;
            const bool control = event.modifiers & modifier::control;
            // The pairs are tested before Option alone, which would otherwise catch them; with all
            // three keys down, Shift wins over Control.
            if (option && shift)
                c.selectTiles(T->figure().tool, T->variant());
            else if (option && control)
                c.selectSimilar(T->figure().tool, T->shapeColor());
            else if (option)
                c.selectTiles(T->figure().tool);
            else if (control)
                c.selectSimilar(T->shapeColor());
            else
                c.pickUp(*T);
        }
    }
    c.updateMarkLayer();
    return Repaint::view;
}

// Relies on the order of the enumerators: the eight handles must stay between rightBounds and
// move, which counts as a handle here.
bool isResizeHandle(DragAction a) { return a >= DragAction::rightBounds && a <= DragAction::move; }

HandleSides handleSides(DragAction handle) {
    switch (handle) {
        case DragAction::rightBounds: return {1, 0};
        case DragAction::topRightBounds: return {1, 1};
        case DragAction::topBounds: return {0, 1};
        case DragAction::topLeftBounds: return {-1, 1};
        case DragAction::leftBounds: return {-1, 0};
        case DragAction::bottomLeftBounds: return {-1, -1};
        case DragAction::bottomBounds: return {0, -1};
        case DragAction::bottomRightBounds: return {1, -1};
        // Whatever is not one of the eight handles, ignore included, comes out as a move of the
        // whole rectangle.
        default: return {0, 0, true};
    }
}

namespace {

// One axis of the resize: the origin and the length after its side moved by d.
void resizeAxis(double& origin, double& length, int side, double d, ResizeAnchor anchor) {
    if (side == 0) return;
    if (anchor == ResizeAnchor::centre) {
        // Both ends move by d in opposite directions: origin 10 and length 20 with the high side
        // pulled by 3 give 7 and 26, the centre staying at 20.
        origin += side > 0 ? -d : d;
        length += side > 0 ? 2 * d : -2 * d;
    } else if (side > 0) {
        length += d;
    } else {
        // The high end stays put: origin 10 and length 20 with d = 3 become 13 and 17, still
        // ending at 30; d = 25 would leave a length of -5.
        origin += d;
        length -= d;
    }
}

}  // namespace

Rect resizeByHandle(const Rect& r, DragAction handle, double dx, double dy, ResizeAnchor anchor) {
    const HandleSides sides = handleSides(handle);
    Rect out = r;
    // The anchor plays no part in a move, since the size is kept.
    if (sides.move) {
        out.origin = {r.origin.x + dx, r.origin.y + dy};
        return out;
    }
    resizeAxis(out.origin.x, out.size.width, sides.x, dx, anchor);
    resizeAxis(out.origin.y, out.size.height, sides.y, dy, anchor);
    return out;
}

Point pointInLayer(const Layer& l, Point window) {
    const auto t = l.toRoot();
    // A layer scaled to nothing along an axis has no inverse; the window point then comes back
    // unconverted.
    return t.isInvertible() ? t.inverted().apply(window) : window;
}

}  // namespace tavrik
