#pragma once

// The marked tiles' bookkeeping between a press and its release: the moving
// set, the parent links it was marked against, the removal being recorded,
// and whether the mark outline is filled.

#include <memory>
#include <vector>

#include "canvas/remove_tiles_edit.h"
#include "canvas/tile_set.h"
#include "tiling/shape.h"

namespace tavrik {

class Marks {
public:
    // What a press, a delete, a cut or a copy acts on.
    std::vector<std::shared_ptr<Shape>>& moving() { return moving_; }
    const std::vector<std::shared_ptr<Shape>>& moving() const { return moving_; }
    // The parent links as the last marking of the moving set found them.
    LinkSnapshot& links() { return links_; }
    // The removal a deletion is recording, until its undo is registered.
    std::shared_ptr<RemoveTilesEdit>& removal() { return removal_; }
    // The mark outline is filled while the pointer is over a marked tile.
    bool filled() const { return filled_; }
    void setFilled(bool filled) { filled_ = filled; }

private:
    std::vector<std::shared_ptr<Shape>> moving_;
    LinkSnapshot links_;
    std::shared_ptr<RemoveTilesEdit> removal_;
    bool filled_ = false;
};

}  // namespace tavrik
