#include "canvas/add_tiles_edit.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "canvas/fenwick.h"
#include "tiling/catalogue.h"
#include "tiling/grid_index.h"

namespace tavrik {

namespace {

std::shared_ptr<Shape> tileOf(const std::shared_ptr<Edge>& edge) { return edge ? edge->shape.lock() : nullptr; }

// Joins the restored tiles with their neighbours through a grid of their
// boxes instead of testing each against every tile.
void joinRestored(const std::vector<std::shared_ptr<Shape>>& tiles, const std::vector<std::shared_ptr<Shape>>& restored) {
    if (restored.empty()) return;
    double cell = 1;
    for (const auto& t : restored) {
        const Box& b = t->bounds();
        cell = std::max({cell, b.max.x - b.min.x, b.max.y - b.min.y});
    }
    GridIndex<Shape*> grid(cell);
    for (const auto& t : tiles)
        if (t->bounds().finite()) grid.insert(t->bounds(), t.get());
    std::unordered_set<const Shape*> seen;
    for (const auto& t : restored) {
        const Box& b = t->bounds();
        if (!b.finite()) continue;
        seen.clear();
        grid.forEachIn(b, [&](Shape* other) {
            if (seen.insert(other).second && b.touches(other->bounds())) t->joinEdges(*other);
        });
    }
}

}  // namespace

std::vector<int64_t> AddTilesEdit::putBack(TileSet& set, const std::vector<ShapeInfo>& records,
                                           const std::vector<TileLink>& links) {
    set.willRestore();
    auto& list = set.tileList();
    const size_t n0 = list.size();
    // Which records come back, where the sequential insertions would put
    // them, and whose edge each hangs from: decided first, so that the list
    // is built once instead of shifted per record.
    struct Plan {
        const ShapeInfo* record;
        bool free;  // placed as a tile without parent
        size_t slot = 0, parentSlot = 0;
    };
    std::vector<Plan> plan;
    size_t count = n0;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const ShapeInfo& R = *it;
        const auto kind = shapes::fromRawValue(R.tag);
        if (!kind || *kind == Shapes::multi) continue;
        if (count == 0) {
            plan.push_back({&R, true});
            ++count;
            continue;
        }
        if (R.index < 0 || size_t(R.index) > count) continue;
        if (R.hadParent && (R.parentShapeIndex < 0 || size_t(R.parentShapeIndex) > count ||
                            R.parentShapeIndex == R.index))
            continue;
        plan.push_back({&R, false});
        ++count;
    }
    const size_t total = count;
    Fenwick freeSlots(total);
    for (size_t i = 0; i < total; ++i) freeSlots.add(i, 1);
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
        const int at = it->free ? 0 : it->record->index;
        if (!it->free && it->record->hadParent) it->parentSlot = freeSlots.select(it->record->parentShapeIndex);
        it->slot = freeSlots.select(at);
        freeSlots.add(it->slot, -1);
    }
    std::vector<std::shared_ptr<Shape>> next(total);
    {
        size_t k = 0;
        for (size_t i = 0; i < total && k < n0; ++i)
            if (freeSlots.prefix(i + 1) - freeSlots.prefix(i) == 1) next[i] = std::move(list[k++]);
    }
    std::vector<std::shared_ptr<Shape>> restored;
    for (const auto& p : plan) {
        const ShapeInfo& R = *p.record;
        auto T = shapes::makeShape(*shapes::fromRawValue(R.tag));
        const auto& edges = T->edges();
        for (size_t i = 0; i < edges.size() && i < R.groupJoins.size(); ++i) edges[i]->groupJoin = R.groupJoins[i];
        bool glued = false;
        if (!p.free && R.hadParent && next[p.parentSlot]) {
            const auto& Q = next[p.parentSlot];
            const auto& parentEdges = Q->edges();
            if (R.parentEdgeIndex >= 0 && size_t(R.parentEdgeIndex) < parentEdges.size() && R.edgeOffset >= 0 &&
                size_t(R.edgeOffset) < edges.size()) {
                const auto& P = parentEdges[size_t(R.parentEdgeIndex)];
                T->parent = P;
                T->edgeOffset = R.edgeOffset;
                P->edge = edges[size_t(R.edgeOffset)];
                T->updateTransformation();
                glued = true;
            }
        }
        if (!glued) {
            // A tile that had no parent comes back where it lay; one that had
            // a parent, onto an empty canvas, as the root of the tiling.
            T->transformation = R.hadParent ? AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale)
                                            : R.transformation;
        }
        next[p.slot] = T;
        restored.push_back(T);
    }
    list = std::move(next);
    renumber(list);
    // Styled once the list is whole again: the canvas's style reads the tiles.
    for (size_t i = 0; i < plan.size(); ++i) {
        const ShapeInfo& R = *plan[i].record;
        Shape& T = *restored[i];
        T.marked = R.marked;
        set.styleRestored(T, plan[i].free);
        T.setFillColor(R.fillColor);
        T.setFillColor2(R.fillColor2);
        T.setShapeColor(R.shapeColor);
    }
    joinRestored(list, restored);
    set.tilesRestored(restored);
    std::vector<int64_t> indices;
    indices.reserve(restored.size());
    for (const auto& t : restored) indices.push_back(t->index);
    applyLinks(set.tileList(), links);
    return indices;
}

void AddTilesEdit::apply(TileSet& set) { indices_ = putBack(set, records_, links_); }

void AddTilesEdit::revert(TileSet& set) const {
    auto& list = set.tileList();
    for (int64_t i : indices_)
        if (i < 0 || size_t(i) >= list.size()) return;
    std::vector<std::shared_ptr<Shape>> tiles;
    std::unordered_set<const Shape*> taken;
    for (auto it = indices_.rbegin(); it != indices_.rend(); ++it) {
        const auto& t = list[size_t(*it)];
        if (taken.insert(t.get()).second) tiles.push_back(t);
    }
    const size_t count = tiles.size();
    // Older tiles that a press re-hung under these ones go back under a
    // neighbour that stays (or become roots): undoing an addition removes
    // only what it added. The marking rehangs them as a grab would.
    set.markForRemoval(tiles);
    for (size_t i = count; i < tiles.size(); ++i) {
        Shape& t = *tiles[i];
        if (auto P = t.parent.lock(); P && taken.count(tileOf(P).get())) {
            P->edge.reset();
            t.parent.reset();
        }
    }
    for (const auto& t : tiles) t->setStatus(ShapeStatus::live);
    tiles.resize(count);
    set.deleteTiles(std::move(tiles));
}

}  // namespace tavrik
