// The Edit and Tools commands of the canvas and their menu validation.

#include "canvas/document_access.h"
#include "canvas/view_controller.h"
#include "document/document.h"

namespace tavrik {

// Works on the marked tiles, or on the hovered one when it is not among them. A single tile hands
// its kind and colours to the tools, several become a group of copies, and the moving set ends
// empty.
void ViewController::copy() {
    moveSelection();
    setDragAction(DragAction::copy);
    groupMovingTiles();
    updateHover(false);
    if (host_) host_->requestRedraw();
}

void ViewController::cut() {
    moveSelection();
    markMovingTiles();
    // Must precede the deletion, which builds a group from several removed tiles only under this
    // action.
    setDragAction(DragAction::cutAndPaste);
    deleteMovingTiles();
    updateHover(false);
    if (host_) host_->requestRedraw();
}

void ViewController::rightMouseDown(const MouseEvent& /*event*/) {
    auto tile = std::dynamic_pointer_cast<Shape>(search_.hovered());
    // A click on a tile already marked keeps the whole selection; on an unmarked one the selection
    // shrinks to that tile.
    if (tile && !tile->marked) {
        for (const auto& other : placed_.list())
            if (other->marked) deselectTile(other->index);
        updateMarkLayer();
        selectTile(tile->index);
        // The colour well shows the clicked tile's colour, now the first marked one's.
        if (document_) document_->setShapeColor(document_->shapeColor());
        updateMarkLayer();
    }
    if (windowController_) windowController_->showColorPopover();
    if (host_) host_->requestRedraw();
}

bool ViewController::validateMenuItem(MenuItemState& item) const {
    if (item.action == "paste:") {
        const auto& group = MultiShape::current();
        if (!group) return item.enabled = false;
        // The group is already what the Multi tool alone places: pasting again changes nothing.
        const bool done = selectedTools_.size() == 1 && selectedTools_.count(Shapes::multi) && multiShape_ == group;
        return item.enabled = !done;
    }
    if (item.action == "removeImage:") return item.enabled = layers_.image() != nullptr;
    // Only the image is settled here; the check mark and enabling follow below as for other items.
    if (item.action == "selectTool:") {
        const auto kind = shapes::fromRawValue(item.tag);
        if (kind && *kind != Shapes::multi && item.image != kind) item.image = kind;
    }
    const auto kind = shapes::fromRawValue(item.tag);
    item.checked = kind && selectedTools_.count(*kind);
    return item.enabled = true;
}

// Returns early when the Multi tool is already chosen as asked and the group is unchanged, so the
// tools and hover stay untouched.
void ViewController::paste(bool addToTools) {
    bool changed = false;
    if (const auto& group = MultiShape::current(); group && multiShape_ != group) {
        setMultiShape(group);
        changed = true;
    }
    if (!multiShape_) return;
    if (addToTools) {
        if (selectedTools_.count(Shapes::multi)) {
            if (!changed) return;
        } else {
            addTools({Shapes::multi});
        }
    } else {
        if (selectedTools_.size() == 1 && selectedTools_.count(Shapes::multi)) {
            if (!changed) return;
        } else {
            selectTools({Shapes::multi});
        }
    }
    if (placed_.list().empty()) updateNeighborModels();
    // Runs after the tools are set, so the hover reflects the pasted group without waiting for the
    // pointer to move.
    hoverHitTest(search_.hoverPoint());
    if (host_) host_->requestRedraw();
}

}  // namespace tavrik
