#pragma once

// Linking the coincident edges of a whole list of tiles, as installing a
// document does: for every ordered pair (i, j) of positions whose boxes
// overlap (closed comparisons), tile j is joined with tile i. The serial form
// runs the pairs in order; the parallel form gives exactly the same links.

#include <memory>
#include <vector>

#include "tiling/shape.h"

namespace tavrik {

void linkEdgesSerially(const std::vector<std::shared_ptr<Shape>>& tiles);

// Computes every tile's bounds and edges first, finds each tile's candidate
// links in parallel without writing anything shared, then applies them on the
// calling thread in the serial order, replaying the rules of joinEdges
// against the links made so far.
void linkEdgesInParallel(const std::vector<std::shared_ptr<Shape>>& tiles);

// Joins each of tiles[first..] in turn with every tile before it whose box
// overlaps its own, in position order: what joining each tile with the
// list as it was appended gives, with one grid of the appended tiles' boxes
// instead of a pass over the list per tile.
void linkAppendedTiles(const std::vector<std::shared_ptr<Shape>>& tiles, size_t first);

// The positions j whose boxes overlap tile i's, for every i, ascending.
std::vector<std::vector<size_t>> overlappingBoxes(const std::vector<std::shared_ptr<Shape>>& tiles);

}  // namespace tavrik
