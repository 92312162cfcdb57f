// The page while it is being edited: the press takes the snapped page as the
// manual one, a handle moves its side or corner (never through the side
// across), its inside moves it; a drag outside it works on the tiles.

#include "canvas/document_access.h"
#include "canvas/gesture.h"
#include "canvas/view_controller.h"

namespace tavrik {

namespace {

const Color kEditingBounds{236.f / 255, 201.f / 255, 26.f / 255, 1};

}  // namespace

Repaint PageResize::press(const MouseEvent&) {
    if (Document* doc = c_.document()) canvas_document::setPageBounds(*doc, c_.layout_.snappedPageBounds());
    c_.layers_.page()->setStrokeColor(kEditingBounds);
    return Repaint::view;
}

Repaint PageResize::drag(const MouseEvent& event, Vertex at) {
    if (!isResizeHandle(handle_)) {
        c_.dragStep(event, at);
        return Repaint::view;
    }
    // The outline follows the pointer at once.
    Transaction following;
    following.setDisableActions(true);
    // From where the press was, against the page as the press took it.
    const Point b = pointInLayer(*c_.layers_.page(), c_.pointer_.location);
    const double dx = b.x - c_.pointer_.handle.x, dy = b.y - c_.pointer_.handle.y;
    const Rect P = c_.document() ? canvas_document::pageBounds(*c_.document()) : c_.layout_.snappedPageBounds();
    Rect R = resizeByHandle(P, handle_, dx, dy, ResizeAnchor::oppositeSide);
    const HandleSides sides = handleSides(handle_);
    if ((sides.x != 0 && !(R.size.width > 0)) || (sides.y != 0 && !(R.size.height > 0))) R = P;
    if (!(R == c_.layout_.manualPageBounds())) {
        c_.layout_.setManualPageBounds(R);
        c_.setSnappedPageBounds(c_.snapPageBounds(R));
    }
    return Repaint::view;
}

Repaint PageResize::release(const MouseEvent& event) { return TileDrag::finish(c_, event); }

}  // namespace tavrik
