// A press on the tiles: on a candidate it places it; on a tile it grabs the
// moving set, which the drag carries with the pointer through zones by
// distance from the grab point. Near it nothing happens; further out the
// set is copied (shown larger), cut (several tiles, shown as cut) or
// deleted (shown tilted away), which the release then does.

#include <cmath>

#include "canvas/gesture.h"
#include "canvas/view_controller.h"

namespace tavrik {

namespace {

constexpr double kCopyZone = 800;   // squared distances in the tiles' space
constexpr double kCutZone = 3200;
constexpr double kDeleteZone = 7200;

}  // namespace

Repaint TileDrag::press(const MouseEvent& event) {
    if (place_) {
        if (auto candidate = std::dynamic_pointer_cast<NeighborModel>(c_.search_.hovered())) {
            c_.place(Shape::fromModel(candidate));
            c_.commitAddedTiles();
        }
        return Repaint::view;
    }
    return Gesture::press(event);
}

void TileDrag::grab(ViewController& c, const std::shared_ptr<Shape>& tile, Vertex at) {
    c.showHover(tile);
    c.search_.setHoverPoint(at);
    if (c.pointer_.action != DragAction::color) {
        c.moveSelection();
        c.markMovingTiles();  // re-roots the parentless grabbed tiles first
    }
}

Repaint TileDrag::drag(const MouseEvent& event, Vertex at) {
    c_.dragStep(event, at);
    return Repaint::view;
}

void TileDrag::step(ViewController& c, const MouseEvent&, Vertex p) {
    auto T = std::dynamic_pointer_cast<Shape>(c.search_.hovered());
    if (!T) return;
    c.hideCrossingLayers();
    {
        // The tiles follow the pointer without lag; the zone's look below eases in.
        Transaction following;
        following.setDisableActions(true);
        c.dragMovingTiles({p.x - c.search_.hoverPoint().x, p.y - c.search_.hoverPoint().y});
    }
    const Point at = c.layers_.move()->position();
    const double d = at.x * at.x + at.y * at.y;
    DragAction zone;
    ShapeStatus status;
    AffineTransform look;
    if (d < kCopyZone) {
        zone = DragAction::ignore;
        status = ShapeStatus::marked;
    } else if (d < kCutZone) {
        zone = DragAction::copy;
        status = ShapeStatus::copy;
        look = AffineTransform::scaling(1.5, 1.5);
    } else if (d < kDeleteZone && c.marks_.moving().size() > 1) {
        zone = DragAction::cutAndPaste;
        status = ShapeStatus::cut;
    } else {
        zone = DragAction::remove;
        status = ShapeStatus::moving;
        // A turn by √d · 0.01 about the axis (−y, −x, 0), seen from above:
        // the plane tilts away, shortened across the axis.
        const double len = std::sqrt(d);
        const double ux = -at.y / len, uy = -at.x / len;
        const double angle = len * 0.01;
        const double cs = std::cos(angle), k = 1 - cs;
        look = {cs + k * ux * ux, k * ux * uy, k * ux * uy, cs + k * uy * uy, 0, 0};
    }
    // The zone's look is centred on the grab point, so the tile under the
    // pointer grows or tilts in place.
    const Vertex g = c.search_.hoverPoint();
    const AffineTransform about = AffineTransform::concat(
        AffineTransform::translation(-g.x, -g.y),
        AffineTransform::concat(look, AffineTransform::translation(g.x, g.y)));
    c.layers_.move()->setTransform(look.isIdentity() ? AffineTransform::identity() : about);
    c.setDragAction(zone);
    T->setStatus(status);
    c.layers_.hover()->setHidden(true);
    c.layers_.hover()->setPath(Path());
}

Repaint TileDrag::release(const MouseEvent& event) { return finish(c_, event); }

Repaint TileDrag::finish(ViewController& c, const MouseEvent& event) {
    const DragAction zone = c.pointer_.action;
    const bool removes = zone == DragAction::remove || zone == DragAction::cutAndPaste;
    if (c.search_.nothingHovered() || !(removes || zone == DragAction::copy)) return releaseClick(c, event);
    c.layers_.marks()->setHidden(false);
    if (removes)
        c.deleteMovingTiles();
    else
        c.groupMovingTiles();
    return Repaint::view;
}

}  // namespace tavrik
