// The background image while it is being edited: a handle resizes it about
// its centre, an edge handle keeping the bitmap's aspect, its inside moves
// it; Option takes the tiles' colours from it as it goes.

#include "canvas/gesture.h"
#include "canvas/view_controller.h"

namespace tavrik {

Repaint ImageResize::drag(const MouseEvent& event, Vertex at) {
    if (!c_.layers_.image()) return Repaint::view;
    // Step by step: each drag moves the sides by the pointer's move since the last.
    const Point q = pointInLayer(*c_.layers_.image(), c_.pointer_.location);
    const Point o = c_.pointer_.handle;
    c_.pointer_.handle = q;
    const DragAction handle = c_.pointer_.action;
    if (!isResizeHandle(handle)) {
        c_.dragStep(event, at);
        return Repaint::view;
    }
    // The outline follows the pointer at once.
    Transaction following;
    following.setDisableActions(true);
    c_.layers_.image()->setBounds(resizeByHandle(c_.layers_.image()->bounds(), handle, q.x - o.x, q.y - o.y, ResizeAnchor::centre));
    const HandleSides sides = handleSides(handle);
    if (sides.y == 0 && sides.x != 0) c_.fitImageHeight();
    if (sides.x == 0 && sides.y != 0) c_.fitImageWidth();
    c_.updateBoundsLayer();
    if (event.modifiers & modifier::option) c_.setColorsWithImage();
    return Repaint::view;
}

}  // namespace tavrik
