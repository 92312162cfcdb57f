#pragma once

// The placed tiles as the undoable tile edits change them, and the parent
// links a grab re-hangs. The canvas controller implements `TileSet`: the
// edits do the work on the tile list and the parent tree, the canvas does
// what a change of the list means for its layers, hover and counts.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tiling/shape.h"

namespace tavrik {

class TileSet {
public:
    virtual ~TileSet() = default;
    // The placed tiles in canvas order; the edits keep each tile's index its position.
    virtual std::vector<std::shared_ptr<Shape>>& tileList() = 0;
    // Whether the tile's layers rest on the canvas, not carried by a drag.
    virtual bool resting(const Shape& tile) const = 0;
    // The tiles have left the list: their layers leave the canvas.
    virtual void tilesRemoved(const std::vector<std::shared_ptr<Shape>>& tiles) = 0;

    // Removed tiles come back: first this, before the list changes.
    virtual void willRestore() = 0;
    // A tile back in the list (renumbered), with its mark: its layers and
    // style. `laidAnew`: it came onto an empty canvas as a new tile does.
    virtual void styleRestored(Shape& tile, bool laidAnew) = 0;
    // The tiles are back, styled and joined with their neighbours.
    virtual void tilesRestored(const std::vector<std::shared_ptr<Shape>>& tiles) = 0;

    // The undo of an addition: marks the tiles as a grab would and appends,
    // after them, the tiles that would move with them.
    virtual void markForRemoval(std::vector<std::shared_ptr<Shape>>& tiles) = 0;
    // Deletes the tiles as the Delete command does, registering the removal's undo.
    virtual void deleteTiles(std::vector<std::shared_ptr<Shape>> tiles) = 0;
};

// Each tile's index set to its position in the list.
inline void renumber(const std::vector<std::shared_ptr<Shape>>& tiles) {
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->index = int64_t(i);
}

// A parent link by position: tile `tile` hangs by its edge `edgeOffset`
// from edge `parentEdge` of tile `parentTile`, or is a root.
struct TileLink {
    int64_t tile = 0;
    int64_t parentTile = -1;  // -1: a root
    int parentEdge = 0;
    int edgeOffset = 0;
    friend bool operator==(const TileLink&, const TileLink&) = default;
};

// The parent links as they were when the moving set was marked, so that a
// gesture that removes nothing leaves the tree as it was and undoing a
// removal puts back the links the marking re-hung.
class LinkSnapshot {
public:
    void take(const std::vector<std::shared_ptr<Shape>>& tiles);
    // The links that changed since the snapshot, by position, and the
    // snapshot forgotten; none when there is none or the list changed length.
    std::vector<TileLink> changes(const std::vector<std::shared_ptr<Shape>>& tiles);
    void clear();

private:
    std::vector<std::pair<const Edge*, int>> links_;
    bool taken_ = false;
};

// Hangs each tile as its link says; links naming a tile, an edge or an
// offset that is not there are left out.
void applyLinks(const std::vector<std::shared_ptr<Shape>>& tiles, const std::vector<TileLink>& links);

// Whether a tile is in a list: a search of a short list, a set made on the
// first question for a long one. The list must not change meanwhile.
class TileMembers {
public:
    explicit TileMembers(const std::vector<std::shared_ptr<Shape>>& tiles) : tiles_(tiles) {}
    bool contains(const Shape& tile);

private:
    const std::vector<std::shared_ptr<Shape>>& tiles_;
    std::unordered_set<const Shape*> members_;
};

// The tile hanging from `edge` becomes a root, and the edge's own tile hangs
// from it by that edge: a root hands the root over.
void flipParentLink(const std::shared_ptr<Edge>& edge);
// A root hands the root to its first child that is not among `keep`.
void rerootAt(Shape& root, TileMembers& keep);

}  // namespace tavrik
