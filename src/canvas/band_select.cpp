// The rubber band: it follows the pointer with rounded corners and, at the
// release, marks what it encloses (Option unmarks, Shift toggles, nothing
// held replaces the marks); an empty band clears the marks.

#include <algorithm>
#include <cmath>

#include "canvas/gesture.h"
#include "canvas/view_controller.h"
#include "canvas/view_controller_impl.h"

namespace tavrik {

namespace {

// Ordering the corners first lets a band dragged left or up, whose size is negative, give a proper
// outline. The radius must not exceed half the shorter side, or the straight runs would turn back
// on themselves.
Path roundedRect(const Rect& r, double radius) {
    const double x0 = std::min(r.minX(), r.maxX()), x1 = std::max(r.minX(), r.maxX());
    const double y0 = std::min(r.minY(), r.maxY()), y1 = std::max(r.minY(), r.maxY());
    // This ratio makes a cubic follow a quarter circle closely: radius 4 gives k of about 2.21.
    const double k = radius * 0.5522847498;
    PathBuilder b;
    b.moveTo({x0 + radius, y0})
        .lineTo({x1 - radius, y0})
        .cubicTo({x1 - radius + k, y0}, {x1, y0 + radius - k}, {x1, y0 + radius})
        .lineTo({x1, y1 - radius})
        .cubicTo({x1, y1 - radius + k}, {x1 - radius + k, y1}, {x1 - radius, y1})
        .lineTo({x0 + radius, y1})
        .cubicTo({x0 + radius - k, y1}, {x0, y1 - radius + k}, {x0, y1 - radius})
        .lineTo({x0, y0 + radius})
        .cubicTo({x0, y0 + radius - k}, {x0 + radius - k, y0}, {x0 + radius, y0})
        .close();
    return b.build();
}

}  // namespace

Repaint BandSelect::press(const MouseEvent&) {
    const Vertex p = c_.canvasPoint(c_.pointer_.location);
    c_.pointer_.band.origin = toPoint(p);
    // The path stays empty until the first drag, which is how release tells a plain click from a
    // band.
    c_.layers_.rubberband()->setPath(Path());
    c_.layers_.content()->addSublayer(c_.layers_.rubberband());
    c_.setDragAction(DragAction::rubberband);
    return Repaint::view;
}

Repaint BandSelect::drag(const MouseEvent&, Vertex p) {
    // The band follows the pointer at once.
    Transaction following;
    following.setDisableActions(true);
    Rect& band = c_.pointer_.band;
    band.size = {p.x - band.origin.x, p.y - band.origin.y};
    // The radius is at most 4 and shrinks with a thin band: 6 by 20 gives 3. The sizes are signed,
    // hence the absolute values.
    const double r = 0.5 * std::min({8.0, std::abs(band.size.width), std::abs(band.size.height)});
    c_.layers_.rubberband()->setPath(roundedRect(band, r));
    return Repaint::view;
}

Repaint BandSelect::release(const MouseEvent& event) {
    releaseClick(c_, event);
    // After a cancel the layer is detached, so the release leaves the marks alone.
    if (!c_.layers_.rubberband()->superlayer()) return Repaint::view;
    // Either modifier sets keep, so Option alone passes both flags as true and Shift alone only
    // keep.
    const bool keep = event.modifiers & (modifier::option | modifier::shift);
    const bool option = event.modifiers & modifier::option;
    const Path band = c_.layers_.rubberband()->path();
    if (band.isEmpty()) {
        if (!keep) {
            for (const auto& t : c_.placed_.list())
                if (t->marked) c_.deselectTile(t->index);
            c_.updateMarkLayer();
        }
    } else {
        c_.impl_->commitRubberband(c_, band, option, keep);
        c_.updateMarkLayer();
    }
    c_.layers_.rubberband()->removeFromSuperlayer();
    return Repaint::view;
}

// Only the layer goes; marks change at release, so there is nothing to restore.
Repaint BandSelect::cancel() {
    c_.layers_.rubberband()->removeFromSuperlayer();
    return Repaint::view;
}

}  // namespace tavrik
