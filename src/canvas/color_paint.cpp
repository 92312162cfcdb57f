// Painting over the tiles with the button held: the colour well's colour on
// every tile the pointer crosses, or with Control the marks (Option takes
// them off, a group's marks go with the whole group).

#include "canvas/gesture.h"
#include "canvas/view_controller.h"

namespace tavrik {

Repaint ColorPaint::drag(const MouseEvent& event, Vertex at) {
    c_.dragStep(event, at);
    return Repaint::view;
}

void ColorPaint::paintColor(ViewController& c, const MouseEvent& event) {
    c.mouseMoved(event);
    if (auto T = std::dynamic_pointer_cast<Shape>(c.search_.hovered())) c.setShapeColor(c.style_.shapeColor, *T);
}

void ColorPaint::paintMarks(ViewController& c, const MouseEvent& event) {
    c.mouseMoved(event);
    if (auto T = std::dynamic_pointer_cast<Shape>(c.search_.hovered())) {
        const bool grouped = T->hasGroupJoin();
        if (event.modifiers & modifier::option) {
            if (grouped)
                c.unmarkGroup(T, false);
            else
                c.deselectTile(T->index);
        } else {
            if (grouped)
                c.markGroup(T, false);
            else
                c.selectTile(T->index);
        }
    }
    c.updateMarkLayer();
}

}  // namespace tavrik
