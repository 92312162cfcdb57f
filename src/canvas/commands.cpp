// The Edit and Tools commands of the canvas and their menu validation.

#include "canvas/view_controller.h"

namespace tavrik {

bool ViewController::validateMenuItem(MenuItemState& item) const {
    if (item.action == "paste:") {
        const auto& group = MultiShape::current();
        if (!group) return item.enabled = false;
        // The group is already what the Multi tool alone places: pasting again changes nothing.
        const bool done = selectedTools.size() == 1 && selectedTools.count(Shapes::multi) && multiShape == group;
        return item.enabled = !done;
    }
    if (item.action == "removeImage:") return item.enabled = imageLayer != nullptr;
    if (item.action == "selectTool:") {
        const auto kind = shapes::fromRawValue(item.tag);
        if (kind && *kind != Shapes::multi && item.image != kind) item.image = kind;
    }
    const auto kind = shapes::fromRawValue(item.tag);
    item.checked = kind && selectedTools.count(*kind);
    return item.enabled = true;
}

void ViewController::paste(bool addToTools) {
    bool changed = false;
    if (const auto& group = MultiShape::current(); group && multiShape != group) {
        setMultiShape(group);
        changed = true;
    }
    if (!multiShape) return;
    if (addToTools) {
        if (selectedTools.count(Shapes::multi)) {
            if (!changed) return;
        } else {
            addTools({Shapes::multi});
        }
    } else {
        if (selectedTools.size() == 1 && selectedTools.count(Shapes::multi)) {
            if (!changed) return;
        } else {
            selectTools({Shapes::multi});
        }
    }
    if (shapes.empty()) updateNeighborModels();
    hoverHitTest(selectedPoint);
    if (host_) host_->requestRedraw();
}

}  // namespace tavrik
