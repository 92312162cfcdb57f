#pragma once

// An undoable removal of placed tiles: the records of what it took and the
// parent links to put back, with the removal and its undo over a TileSet.

#include <memory>
#include <vector>

#include "canvas/tile_set.h"
#include "tiling/shape_model.h"

namespace tavrik {

class AddTilesEdit;

class RemoveTilesEdit {
public:
    RemoveTilesEdit() = default;
    // `links`: the parent links a grab re-hung before the removal, by
    // position in the list before it; the undo puts them back.
    explicit RemoveTilesEdit(std::vector<TileLink> links) : links_(std::move(links)) {}
    RemoveTilesEdit(std::vector<ShapeInfo> records, std::vector<TileLink> links)
        : records_(std::move(records)), links_(std::move(links)) {}

    // Takes the tiles away, each after the tiles hanging from it (those
    // whose layers rest on the canvas), and records what removing them one
    // after the other would record, children first, in time linear in the
    // tiles. A parentless tile hands the root to a child outside `tiles`.
    void apply(TileSet& set, const std::vector<std::shared_ptr<Shape>>& tiles);
    // Puts the recorded tiles back at their indices, glued to their
    // recorded parents, with their marks, colours and group joins, then the
    // parent links. Answers the addition that takes them away again.
    AddTilesEdit revert(TileSet& set) const;

    bool empty() const { return records_.empty(); }
    const std::vector<ShapeInfo>& records() const { return records_; }
    const std::vector<TileLink>& links() const { return links_; }
    const char* actionName() const { return records_.size() < 2 ? "Remove Tile" : "Remove Tiles"; }

private:
    std::vector<ShapeInfo> records_;
    std::vector<TileLink> links_;
};

}  // namespace tavrik
