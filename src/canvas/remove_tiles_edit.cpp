/*
 * Takes tiles, and the tiles hanging from their edges, out of a tile set and can put them back. A
 * depth-first walk with its own stack records and marks each tile, joins to the tiles that stay
 * are cut, and only then is the list compacted and renumbered. The records feed the revert, so
 * apply has to run first.
 */
#include "canvas/remove_tiles_edit.h"

#include "canvas/add_tiles_edit.h"
#include "canvas/fenwick.h"

namespace tavrik {

namespace {

std::shared_ptr<Shape> tileOf(const std::shared_ptr<Edge>& edge) { return edge ? edge->shape.lock() : nullptr; }

}  // namespace

void RemoveTilesEdit::apply(TileSet& set, const std::vector<std::shared_ptr<Shape>>& tiles) {
    // A tile's index at its turn is its position now less the removed tiles
    // before it: no renumbering in between.
    auto& list = set.tileList();
    renumber(list);
    const size_t n = list.size();
    Fenwick taken(n);
    std::vector<char> gone(n, 0);
    // The index is checked against the list itself, so a tile from elsewhere or one with a stale
    // index does not count; neither does one already taken.
    const auto present = [&](const Shape& t) {
        return t.index >= 0 && size_t(t.index) < n && list[size_t(t.index)].get() == &t && !gone[size_t(t.index)];
    };
    // With tiles 1 and 3 removed in that order, the records hold 1 and then 3 - 1 = 2.
    const auto current = [&](const Shape& t) { return int(t.index - taken.prefix(size_t(t.index))); };
    std::vector<std::shared_ptr<Shape>> order;
    struct Frame {
        std::shared_ptr<Shape> tile;
        size_t edge;
        bool onCanvas;
    };
    TileMembers grabbed(tiles);
    for (const auto& start : tiles) {
        if (!start || !present(*start)) continue;
        std::vector<Frame> stack{{start, 0, set.resting(*start)}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            const auto& edges = f.tile->edges();
            if (f.onCanvas && f.edge < edges.size()) {
                const auto& e = edges[f.edge++];
                auto C = tileOf(e->edge.lock());
                if (!C) continue;
                // Cut before going down, so the walk cannot follow this link twice.
                e->edge.reset();
                if (C != f.tile && present(*C)) stack.push_back({C, 0, set.resting(*C)});
                continue;
            }
            auto X = f.tile;
            stack.pop_back();
            // A tile can be on the stack more than once; only the first to finish records it.
            if (!present(*X)) continue;
            if (X->parent.expired()) rerootAt(*X, grabbed);
            ShapeInfo info = ShapeInfo::of(*X);
            info.index = current(*X);
            if (info.hadParent) {
                auto P = X->parent.lock();
                if (auto Q = tileOf(P); Q && present(*Q)) info.parentShapeIndex = current(*Q);
                // The parent no longer has this child.
                if (P && tileOf(P->edge.lock()) == X) P->edge.reset();
            }
            records_.push_back(std::move(info));
            taken.add(size_t(X->index), 1);
            gone[size_t(X->index)] = 1;
            order.push_back(X);
        }
    }
    if (order.empty()) return;
    // Tiles that stay forget the removed ones: a removed tile may live on as
    // a template of the copied group, and must not read as a neighbour.
    for (const auto& X : order) {
        for (const auto& e : X->edges()) {
            auto j = e->join.lock();
            auto J = tileOf(j);
            // Joins between two removed tiles are left as they are.
            if (!J || !present(*J)) continue;
            if (j->join.lock() == e) j->join.reset();
            e->join.reset();
        }
        X->setStatus(ShapeStatus::live);
    }
    set.tilesRemoved(order);
    std::vector<std::shared_ptr<Shape>> kept;
    kept.reserve(n - order.size());
    // Moving the pointers out empties the old list, so nothing after this may call `present`.
    for (size_t i = 0; i < n; ++i)
        if (!gone[i]) kept.push_back(std::move(list[i]));
    list = std::move(kept);
    renumber(list);
}

AddTilesEdit RemoveTilesEdit::revert(TileSet& set) const {
    return AddTilesEdit(AddTilesEdit::putBack(set, records_, links_));
}

}  // namespace tavrik
