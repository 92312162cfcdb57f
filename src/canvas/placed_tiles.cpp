/*
 * Answers the count display from the tile list: counts by kind are kept from the last recount, the
 * rest are worked out at each call. Edge and vertex counts compare tile indices, so those must
 * match the list order.
 */
#include "canvas/placed_tiles.h"

#include <algorithm>
#include <cmath>

#include "tiling/grid_index.h"

namespace tavrik {

void PlacedTiles::recount() {
    counts_.fill(0);
    for (const auto& tile : list_) {
        const Shapes kind = tile->figure().tool;
        if (kind == Shapes::multi) continue;
        ++counts_[size_t(shapes::rawValue(kind))];
    }
}

int64_t PlacedTiles::count(Shapes kind) const {
    const auto raw = size_t(shapes::rawValue(kind));
    // A negative raw value would wrap to a huge index, so it too answers 0.
    return raw < counts_.size() ? counts_[raw] : 0;
}

int64_t PlacedTiles::markedCount() const {
    return int64_t(std::count_if(list_.begin(), list_.end(), [](const auto& t) { return t->marked; }));
}

bool PlacedTiles::anyMarked() const {
    return std::any_of(list_.begin(), list_.end(), [](const auto& t) { return t->marked; });
}

int64_t PlacedTiles::edgeCount() const {
    int64_t n = 0;
    for (const auto& tile : list_)
        for (const auto& edge : tile->edges()) {
            const auto joined = edge->join.lock();
            const auto other = joined ? joined->shape.lock() : nullptr;
            // The higher index counts a shared edge: tiles 3 and 7 add one, at 7. An expired join
            // counts as a free edge.
            if (!other || other->index < tile->index) ++n;
        }
    return n;
}

int64_t PlacedTiles::vertexCount() const {
    // Distinct start points; a grid of cells as wide as the tolerance finds
    // the points already taken without comparing against every one.
    constexpr double tolerance = 1.0 / 512;  // squared distance
    // Cells are about 0.044 wide: a corner 0.03 from a kept one merges with it, one 0.05 away
    // counts anew.
    GridIndex<Point> grid(std::sqrt(tolerance));
    int64_t n = 0;
    for (const auto& tile : list_)
        for (const auto& edge : tile->edges()) {
            const auto joined = edge->join.lock();
            const auto other = joined ? joined->shape.lock() : nullptr;
            if (other && !(other->index < tile->index)) continue;
            const Point p = tile->transformation.apply(toPoint(edge->vertex));
            // A corner that is not finite has no cell to go in, so it is left out.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            const GridCell cell = grid.cellOf(p.x, p.y);
            bool seen = false;
            grid.forEachNear(cell, [&](const Point& q) { seen = seen || squaredDistance(p, q) < tolerance; });
            if (seen) continue;
            grid.insert(cell, p);
            ++n;
        }
    return n;
}

}  // namespace tavrik
