// The parent links of the placed tiles: the snapshot a grab takes, putting
// links back by position, and handing the root over.

#include "canvas/tile_set.h"

#include <algorithm>

namespace tavrik {

namespace {

// Null comes back both for no edge and for an edge whose tile is gone, so callers test just once.
std::shared_ptr<Shape> tileOf(const std::shared_ptr<Edge>& edge) { return edge ? edge->shape.lock() : nullptr; }

}  // namespace

void LinkSnapshot::take(const std::vector<std::shared_ptr<Shape>>& tiles) {
    links_.clear();
    links_.reserve(tiles.size());
    for (const auto& t : tiles) links_.emplace_back(t->parent.lock().get(), t->edgeOffset);
    taken_ = true;
}

// Using the snapshot consumes it: a second call answers nothing until take() runs again. If tile 4
// hung from edge 2 of tile 1 and is a root now, the answer holds {4, 1, 2, its old offset}; a tile
// that was a root keeps parentTile -1. The snapshot holds plain edge pointers, so the edges it
// recorded must still exist here.
std::vector<TileLink> LinkSnapshot::changes(const std::vector<std::shared_ptr<Shape>>& tiles) {
    std::vector<TileLink> out;
    if (!taken_) return out;
    taken_ = false;
    if (links_.size() != tiles.size()) return out;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const auto& t = tiles[i];
        const auto& [edge, offset] = links_[i];
        if (t->parent.lock().get() == edge && t->edgeOffset == offset) continue;
        TileLink link{int64_t(i), -1, 0, offset};
        if (edge) {
            auto P = edge->shape.lock();
            // With the old parent's tile gone there is no position to name, so this link is left
            // out.
            if (!P) continue;
            link.parentTile = P->index;
            link.parentEdge = edge->index();
        }
        out.push_back(link);
    }
    links_.clear();
    return out;
}

void LinkSnapshot::clear() {
    links_.clear();
    taken_ = false;
}

// The first pass detaches the named tiles and the second hangs them, so the order of the links
// does not matter.
void applyLinks(const std::vector<std::shared_ptr<Shape>>& tiles, const std::vector<TileLink>& links) {
    const auto valid = [&](int64_t i) { return i >= 0 && size_t(i) < tiles.size(); };
    for (const auto& l : links) {
        if (!valid(l.tile)) continue;
        Shape& t = *tiles[size_t(l.tile)];
        // The parent's edge is cleared only while it still points at this tile; another tile may
        // have taken that edge since.
        if (auto P = t.parent.lock(); P && tileOf(P->edge.lock()).get() == &t) P->edge.reset();
        t.parent.reset();
    }
    for (const auto& l : links) {
        if (!valid(l.tile)) continue;
        Shape& t = *tiles[size_t(l.tile)];
        // A link refused here leaves its tile a root, since the first pass has already detached
        // it.
        if (l.edgeOffset < 0 || size_t(l.edgeOffset) >= t.edges().size()) continue;
        t.edgeOffset = l.edgeOffset;
        if (l.parentTile < 0 || !valid(l.parentTile)) continue;
        const auto& pe = tiles[size_t(l.parentTile)]->edges();
        if (l.parentEdge < 0 || size_t(l.parentEdge) >= pe.size()) continue;
        t.parent = pe[size_t(l.parentEdge)];
        pe[size_t(l.parentEdge)]->edge = t.edges()[size_t(l.edgeOffset)];
    }
}

bool TileMembers::contains(const Shape& t) {
    if (tiles_.size() < 32)
        return std::any_of(tiles_.begin(), tiles_.end(), [&](const auto& m) { return m.get() == &t; });
    // Empty means not built yet: a list of 32 or more fills the set, so it is built once.
    if (members_.empty())
        for (const auto& m : tiles_) members_.insert(m.get());
    return members_.count(&t) != 0;
}

// With e on tile A joined to f on tile B, A ends up hanging from f and B becomes a root. Nothing
// changes unless the edge is joined and both tiles exist. A should be a root: the down link of a
// former parent is not cleared.
void flipParentLink(const std::shared_ptr<Edge>& e) {
    const auto f = e->join.lock();
    if (!f) return;
    auto A = e->shape.lock();
    auto B = f->shape.lock();
    if (!A || !B) return;
    A->parent = f;
    f->edge = e;
    e->edge.reset();
    A->edgeOffset = e->index();
    B->parent.reset();
}

// A joined neighbour counts as a child only if its parent is this very edge. The other children
// stay on X, and when all are in `keep` nothing changes.
void rerootAt(Shape& X, TileMembers& keep) {
    for (const auto& e : X.edges()) {
        const auto child = tileOf(e->edge.lock());
        if (!child || child->parent.lock() != e) continue;
        if (keep.contains(*child)) continue;
        flipParentLink(e);
        return;
    }
}

}  // namespace tavrik
