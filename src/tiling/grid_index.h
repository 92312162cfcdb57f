#pragma once

// Items kept by the square cells of a grid (cells of gridCell), so that what
// lies near a point or inside a box is found without comparing against every
// item. Only the cells in use take memory. Within a cell, items come back in
// the order they were put in, and cells are visited column by column (x
// outer, y inner), so a caller whose work depends on the order of its
// partners sees one fixed order.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tiling/geometry.h"

namespace tavrik {

struct GridCell {
    long long x = 0, y = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

template <typename Item>
class GridIndex {
public:
    explicit GridIndex(double cellSize) : size_(cellSize) {}

    double cellSize() const { return size_; }
    GridCell cellOf(double x, double y) const { return {gridCell(x, size_), gridCell(y, size_)}; }
    GridCell cellOf(Vertex v) const { return cellOf(v.x, v.y); }

    void insert(GridCell cell, Item item) { cells_[cell].push_back(std::move(item)); }
    // Into every cell the box (minimum, maximum corner) covers. The box is
    // the caller's to check: finite, and over few cells.
    void insert(const Box& box, const Item& item) {
        forEachCell(box, [&](GridCell c) { insert(c, item); });
    }

    template <typename Each>
    void forEachIn(GridCell cell, Each&& each) const {
        const auto it = cells_.find(cell);
        if (it == cells_.end()) return;
        for (const Item& item : it->second) each(item);
    }
    // The items of the cell and of the eight around it: every item within
    // one cell's width of a point in the cell.
    template <typename Each>
    void forEachNear(GridCell cell, Each&& each) const {
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) forEachIn(GridCell{cell.x + dx, cell.y + dy}, each);
    }
    // The items of every cell the box covers; an item in several of them
    // comes once per cell.
    template <typename Each>
    void forEachIn(const Box& box, Each&& each) const {
        forEachCell(box, [&](GridCell c) { forEachIn(c, each); });
    }

    // The cells a box covers, x outer, y inner.
    template <typename Each>
    void forEachCell(const Box& box, Each&& each) const {
        const GridCell low = cellOf(box.min), high = cellOf(box.max);
        for (long long x = low.x; x <= high.x; ++x)
            for (long long y = low.y; y <= high.y; ++y) each(GridCell{x, y});
    }

private:
    struct Hash {
        size_t operator()(const GridCell& c) const {
            return size_t(uint64_t(c.x) * 0x9E3779B97F4A7C15ULL ^ (uint64_t(c.y) + 0x632BE59BD9B4E019ULL));
        }
    };
    double size_;
    std::unordered_map<GridCell, std::vector<Item>, Hash> cells_;
};

}  // namespace tavrik
