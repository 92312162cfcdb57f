#pragma once

// An undoable addition of tiles: those a placement appended, or removed
// tiles put back from their records, with the addition and its undo over a
// TileSet.

#include <cstdint>
#include <vector>

#include "canvas/tile_set.h"
#include "tiling/shape_model.h"

namespace tavrik {

class AddTilesEdit {
public:
    // Tiles already added, at these indices.
    explicit AddTilesEdit(std::vector<int64_t> indices) : indices_(std::move(indices)) {}
    // Removed tiles to put back, and the parent links to set after them.
    AddTilesEdit(std::vector<ShapeInfo> records, std::vector<TileLink> links)
        : records_(std::move(records)), links_(std::move(links)) {}

    // Re-creates the recorded tiles at the indices the records give, the
    // last record first, as inserting them one by one would; a record
    // whose kind, index or parent is not there is skipped. Onto an empty
    // canvas the first tile comes back as a new root. Then the links.
    void apply(TileSet& set);
    // Removes the added tiles, as deleting them would, and only those: an
    // older tile a grab re-hung under one of them goes back under a
    // neighbour that stays, or becomes a root. A stale index ends it before
    // anything is taken.
    void revert(TileSet& set) const;

    // What `apply` does, for records held elsewhere: answers the indices of
    // the tiles back.
    static std::vector<int64_t> putBack(TileSet& set, const std::vector<ShapeInfo>& records,
                                        const std::vector<TileLink>& links);

    const std::vector<int64_t>& indices() const { return indices_; }
    const char* actionName() const { return indices_.size() < 2 ? "Add Tile" : "Add Tiles"; }

private:
    std::vector<ShapeInfo> records_;
    std::vector<TileLink> links_;
    std::vector<int64_t> indices_;
};

}  // namespace tavrik
