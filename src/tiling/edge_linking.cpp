#include "tiling/edge_linking.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/operation_queue.h"
#include "tiling/grid_index.h"

namespace tavrik {

namespace {

bool overlaps(const Line& a, const Line& b) {
    return a.vertex0.x <= b.vertex1.x && a.vertex1.x >= b.vertex0.x && a.vertex0.y <= b.vertex1.y && a.vertex1.y >= b.vertex0.y;
}

struct Key {
    long long x, y;
    bool operator==(const Key&) const = default;
};

uint64_t hashKey(const Key& k) { return uint64_t(k.x) * 0x9E3779B97F4A7C15ULL ^ (uint64_t(k.y) + 0x632BE59BD9B4E019ULL); }

// Runs body(i) for every i, in parallel or in order.
void forEach(size_t n, bool parallel, const std::function<void(size_t)>& body) {
    if (parallel) {
        parallelFor(n, body);
    } else {
        for (size_t i = 0; i < n; ++i) body(i);
    }
}

// For every tile, the positions of the tiles whose boxes overlap its own, in
// one flat list: those of tile i are items[offsets[i] .. offsets[i + 1]),
// ascending. Boxes are indexed by the grid cell of their minimum corner, with
// cells as large as the largest box, so every overlapping box has its corner
// within one cell of the tile's own: nine cells to look at.
struct Overlaps {
    std::vector<size_t> offsets, items;
};

// The boxes' positions grouped by the cell of their minimum corner. When the
// cells the boxes occupy lie within a few times as many cells as there are
// boxes, the cells are counted out in a plain array; otherwise (boxes far
// apart, or without a finite place) they are sorted and found through a
// hash table.
class CellIndex {
public:
    CellIndex(const std::vector<Line>& boxes, bool parallel) {
        const size_t n = boxes.size();
        // Boxes with a non-finite side overlap nothing; they do not size the grid.
        double size = 0;
        bool finite = true;
        for (const Line& b : boxes) {
            const double w = b.vertex1.x - b.vertex0.x, h = b.vertex1.y - b.vertex0.y;
            if (std::isfinite(w) && std::isfinite(h))
                size = std::max({size, w, h});
            else
                finite = false;
        }
        cell_ = std::max(size, 1.0);
        keys_.resize(n);
        forEach(n, parallel, [&](size_t i) { keys_[i] = keyOf(boxes[i]); });
        long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (size_t i = 0; i < n; ++i) {
            const Key& k = keys_[i];
            if (i == 0 || k.x < x0) x0 = k.x;
            if (i == 0 || k.x > x1) x1 = k.x;
            if (i == 0 || k.y < y0) y0 = k.y;
            if (i == 0 || k.y > y1) y1 = k.y;
        }
        // With a border of one cell all round, so that every neighbour has a cell.
        const double cells = (double(x1) - double(x0) + 3) * (double(y1) - double(y0) + 3);
        order_.resize(n);
        if (finite && n > 0 && cells <= 4.0 * double(n) + 64) {
            dense_ = true;
            x0_ = x0 - 1;
            y0_ = y0 - 1;
            width_ = x1 - x0 + 3;
            starts_.assign(size_t(width_ * (y1 - y0 + 3)) + 1, 0);
            for (const Key& k : keys_) ++starts_[denseCell(k) + 1];
            for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
            std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
            for (size_t i = 0; i < n; ++i) order_[next[denseCell(keys_[i])]++] = uint32_t(i);
            return;
        }
        std::vector<std::pair<Key, uint32_t>> index(n);
        for (size_t i = 0; i < n; ++i) index[i] = {keys_[i], uint32_t(i)};
        std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) {
            if (a.first.x != b.first.x) return a.first.x < b.first.x;
            if (a.first.y != b.first.y) return a.first.y < b.first.y;
            return a.second < b.second;
        });
        for (size_t r = 0; r < n; ++r) order_[r] = index[r].second;
        // Open addressing from cell to its run in the sorted index.
        capacity_ = 16;
        while (capacity_ < 2 * n) capacity_ *= 2;
        table_.resize(capacity_);
        for (size_t r = 0; r < n;) {
            size_t e = r;
            while (e < n && index[e].first == index[r].first) ++e;
            Slot& slot = slotOf(index[r].first);
            slot = {index[r].first, uint32_t(r), uint32_t(e), true};
            r = e;
        }
    }

    const Key& keyOfBox(size_t i) const { return keys_[i]; }

    // Every position whose box has its corner in a cell next to (or in) the key's.
    template <typename Each>
    void nearby(const Key& k, Each&& each) const {
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                const Key c{k.x + dx, k.y + dy};
                uint32_t begin = 0, end = 0;
                if (dense_) {
                    const size_t id = denseCell(c);
                    begin = starts_[id];
                    end = starts_[id + 1];
                } else {
                    const Slot& slot = slotOf(c);
                    if (!slot.used) continue;
                    begin = slot.begin;
                    end = slot.end;
                }
                for (uint32_t r = begin; r < end; ++r) each(size_t(order_[r]));
            }
    }

private:
    struct Slot {
        Key key;
        uint32_t begin = 0, end = 0;
        bool used = false;
    };
    Key keyOf(const Line& b) const { return Key{gridCell(b.vertex0.x, cell_), gridCell(b.vertex0.y, cell_)}; }
    size_t denseCell(const Key& k) const { return size_t((k.x - x0_) + (k.y - y0_) * width_); }
    Slot& slotOf(const Key& k) { return const_cast<Slot&>(std::as_const(*this).slotOf(k)); }
    const Slot& slotOf(const Key& k) const {
        size_t h = size_t(hashKey(k)) & (capacity_ - 1);
        while (table_[h].used && !(table_[h].key == k)) h = (h + 1) & (capacity_ - 1);
        return table_[h];
    }

    double cell_ = 1;
    std::vector<Key> keys_;
    std::vector<uint32_t> order_;  // positions, cell by cell, ascending within a cell
    bool dense_ = false;
    long long x0_ = 0, y0_ = 0, width_ = 0;
    std::vector<uint32_t> starts_;  // dense: where each cell's run begins in order_
    size_t capacity_ = 0;
    std::vector<Slot> table_;
};

Overlaps findOverlaps(const std::vector<Line>& boxes, bool parallel) {
    const size_t n = boxes.size();
    const CellIndex cells(boxes, parallel);
    auto visit = [&](size_t i, auto&& each) {
        const Line& bi = boxes[i];
        cells.nearby(cells.keyOfBox(i), [&](size_t j) {
            if (overlaps(bi, boxes[j])) each(j);
        });
    };
    Overlaps out;
    out.offsets.assign(n + 1, 0);
    forEach(n, parallel, [&](size_t i) {
        size_t count = 0;
        visit(i, [&](size_t) { ++count; });
        out.offsets[i + 1] = count;
    });
    for (size_t i = 0; i < n; ++i) out.offsets[i + 1] += out.offsets[i];
    out.items.resize(out.offsets[n]);
    forEach(n, parallel, [&](size_t i) {
        size_t at = out.offsets[i];
        visit(i, [&](size_t j) { out.items[at++] = j; });
        std::sort(out.items.begin() + long(out.offsets[i]), out.items.begin() + long(out.offsets[i + 1]));
    });
    return out;
}

std::vector<Line> boxesOf(const std::vector<std::shared_ptr<Shape>>& tiles) {
    std::vector<Line> boxes;
    boxes.reserve(tiles.size());
    for (const auto& t : tiles) boxes.push_back(t->bounds());
    return boxes;
}

// Every tile's edges in canvas points and whether each was free when
// linking began, in flat lists (tile i's edges from first[i]), made once so
// that the scans touch no shared object.
struct Geometry {
    std::vector<size_t> first;
    std::vector<Point> start, end;
    std::vector<char> free;
};

struct TileGeometry {
    const Point* start;
    const Point* end;
    const char* free;
    size_t count;
};

TileGeometry tileGeometry(const Geometry& g, size_t i) {
    const size_t f = g.first[i];
    return {g.start.data() + f, g.end.data() + f, g.free.data() + f, g.first[i + 1] - f};
}

// What joinEdges(tile j, tile i) meets, scanning against the free edges of
// the initial state (any of them may still be free when replayed): for each
// edge e of j, in order, each edge f of i that would stop the whole scan
// (too far) or match e. Edges that neither stop nor match only get skipped.
struct Step {
    uint32_t j;
    uint32_t e, f;
    bool stop;
};

template <typename Emit>
void scanPair(const TileGeometry& gj, const TileGeometry& gi, uint32_t j, Emit&& emit) {
    for (size_t a = 0; a < gj.count; ++a) {
        if (!gj.free[a]) continue;
        const Point p = gj.end[a];
        const Point q0 = gj.start[a];
        for (size_t b = 0; b < gi.count; ++b) {
            if (!gi.free[b]) continue;
            const double d1 = squaredDistance(p, gi.start[b]);
            if (d1 > kFarSquaredDistance) {
                emit(Step{j, uint32_t(a), uint32_t(b), true});
                continue;
            }
            if (d1 < kSamePointSquaredDistance) {
                const double d2 = squaredDistance(q0, gi.end[b]);
                if (d2 > kFarSquaredDistance) {
                    emit(Step{j, uint32_t(a), uint32_t(b), true});
                } else if (d2 < kSamePointSquaredDistance) {
                    emit(Step{j, uint32_t(a), uint32_t(b), false});
                }
            }
        }
    }
}

void link(Edge& e, Edge& f) {
    e.join = f.weak_from_this();
    f.join = e.weak_from_this();
    if (!e.neighbors.empty()) e.neighbors.clear();
    if (!f.neighbors.empty()) f.neighbors.clear();
}

// Replays the steps of tile i's pairs, in order, against the links of now.
void replay(const std::vector<std::shared_ptr<Shape>>& tiles, size_t i, const Step* begin, const Step* end) {
    const auto& theirs = tiles[i]->edges();
    const Step* s = begin;
    while (s < end) {
        const uint32_t j = s->j;
        const auto& mine = tiles[j]->edges();
        bool stopped = false;
        while (s < end && s->j == j) {
            const uint32_t a = s->e;
            const bool eFree = mine[a]->join.expired();
            bool done = !eFree || stopped;
            for (; s < end && s->j == j && s->e == a; ++s) {
                if (done) continue;
                Edge& f = *theirs[s->f];
                if (!f.join.expired()) continue;
                if (s->stop) {
                    stopped = true;  // the whole joinEdges ends here
                    done = true;
                    continue;
                }
                link(*mine[a], f);
                done = true;
            }
        }
    }
}

}  // namespace

void linkAppendedTiles(const std::vector<std::shared_ptr<Shape>>& tiles, size_t first) {
    const size_t n = tiles.size();
    if (first >= n) return;
    const auto finite = [](const Line& b) {
        return std::isfinite(b.vertex0.x) && std::isfinite(b.vertex0.y) && std::isfinite(b.vertex1.x) &&
               std::isfinite(b.vertex1.y);
    };
    // Cells as large as the largest appended box, keyed by a box's minimum
    // corner: an appended box overlapping a box B has its corner in the
    // cells from one before B's minimum corner to B's maximum corner.
    double size = 1;
    for (size_t k = first; k < n; ++k) {
        const Line& b = tiles[k]->bounds();
        if (finite(b)) size = std::max({size, b.vertex1.x - b.vertex0.x, b.vertex1.y - b.vertex0.y});
    }
    GridIndex<size_t> cells(size);
    std::vector<size_t> bounded;    // appended tiles whose box is finite, in the grid
    std::vector<size_t> unbounded;  // appended tiles whose box is not finite: compared with every tile
    for (size_t k = first; k < n; ++k) {
        const Line& b = tiles[k]->bounds();
        if (finite(b)) {
            cells.insert(cells.cellOf(b.vertex0), k);
            bounded.push_back(k);
        } else {
            unbounded.push_back(k);
        }
    }
    // Each appended tile's earlier partners.
    std::vector<std::vector<size_t>> partners(n - first);
    const auto note = [&](size_t j, size_t k) {
        if (j < k) partners[k - first].push_back(j);
    };
    for (size_t j = 0; j < n; ++j) {
        const Line& bj = tiles[j]->bounds();
        if (!finite(bj)) {
            for (size_t k = first; k < n; ++k)
                if (overlaps(tiles[k]->bounds(), bj)) note(j, k);
            continue;
        }
        const GridCell low = cells.cellOf(bj.vertex0), high = cells.cellOf(bj.vertex1);
        // From one cell before the minimum corner's, so as to reach boxes whose corner lies there.
        const double span = (double(high.x) - double(low.x) + 2) * (double(high.y) - double(low.y) + 2);
        const auto check = [&](size_t k) {
            if (overlaps(tiles[k]->bounds(), bj)) note(j, k);
        };
        if (span > double(bounded.size())) {
            // A box wider than the appended ones together: look at each of them.
            for (size_t k : bounded) check(k);
        } else {
            for (long long x = low.x - 1; x <= high.x; ++x)
                for (long long y = low.y - 1; y <= high.y; ++y) cells.forEachIn(GridCell{x, y}, check);
        }
        for (size_t k : unbounded)
            if (overlaps(tiles[k]->bounds(), bj)) note(j, k);
    }
    for (size_t k = first; k < n; ++k) {
        auto& list = partners[k - first];
        std::sort(list.begin(), list.end());
        for (size_t j : list) tiles[k]->joinEdges(*tiles[j]);
    }
}

std::vector<std::vector<size_t>> overlappingBoxes(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const Overlaps o = findOverlaps(boxesOf(tiles), false);
    std::vector<std::vector<size_t>> out(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) out[i].assign(o.items.begin() + long(o.offsets[i]), o.items.begin() + long(o.offsets[i + 1]));
    return out;
}

void linkEdgesSerially(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const Overlaps o = findOverlaps(boxesOf(tiles), false);
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t r = o.offsets[i]; r < o.offsets[i + 1]; ++r) tiles[o.items[r]]->joinEdges(*tiles[i]);
}

void linkEdgesInParallel(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const size_t n = tiles.size();
    // Everything the tasks read is made before they run. Catalogue figures are
    // finished already; a figure of a tile's own may be shared with other
    // tiles and is still lazy, so its centre is made here first, after a
    // first pass that only reads. Then each task fills only its own tile's caches.
    Geometry geometry;
    geometry.first.assign(n + 1, 0);
    std::vector<char> lazy(n, 0);
    parallelFor(n, [&](size_t i) {
        const Figure& f = tiles[i]->figure();
        geometry.first[i + 1] = f.vertices.size();
        lazy[i] = !f.isFinished();
    });
    for (size_t i = 0; i < n; ++i) {
        if (lazy[i]) tiles[i]->figure().center();
        geometry.first[i + 1] += geometry.first[i];
    }
    geometry.start.resize(geometry.first[n]);
    geometry.end.resize(geometry.first[n]);
    geometry.free.resize(geometry.first[n]);
    std::vector<Line> boxes(n);
    parallelFor(n, [&](size_t i) {
        const Shape& t = *tiles[i];
        boxes[i] = t.bounds();
        size_t at = geometry.first[i];
        for (const auto& e : t.edges()) {
            const auto next = e->next.lock();
            geometry.start[at] = t.transformation.apply({e->vertex.x, e->vertex.y});
            geometry.end[at] = t.transformation.apply({next->vertex.x, next->vertex.y});
            geometry.free[at] = e->join.expired();
            ++at;
        }
    });
    const Overlaps o = findOverlaps(boxes, true);
    // Count, then record, each tile's steps into one flat list.
    auto scanTile = [&](size_t i, auto&& emit) {
        for (size_t r = o.offsets[i]; r < o.offsets[i + 1]; ++r) {
            const size_t j = o.items[r];
            if (j != i) scanPair(tileGeometry(geometry, j), tileGeometry(geometry, i), uint32_t(j), emit);  // a tile joined with itself does nothing
        }
    };
    std::vector<size_t> offsets(n + 1, 0);
    parallelFor(n, [&](size_t i) {
        size_t count = 0;
        scanTile(i, [&](const Step&) { ++count; });
        offsets[i + 1] = count;
    });
    for (size_t i = 0; i < n; ++i) offsets[i + 1] += offsets[i];
    std::vector<Step> steps(offsets[n]);
    std::vector<char> stops(n, 0);
    parallelFor(n, [&](size_t i) {
        size_t at = offsets[i];
        scanTile(i, [&](const Step& s) {
            steps[at++] = s;
            if (s.stop) stops[i] = 1;
        });
    });

    // Most edges can meet only one partner. A link between two such edges is
    // made whenever the serial loop first reaches it, and no other step
    // touches either edge, so those links are made in parallel; every step
    // that involves an edge with several possible partners, and every scan
    // that may stop early, is replayed on this thread in the serial order.
    if (std::find(stops.begin(), stops.end(), 1) != stops.end()) {
        for (size_t i = 0; i < n; ++i) replay(tiles, i, steps.data() + offsets[i], steps.data() + offsets[i + 1]);
        return;
    }
    // Without a scan that stops, every possible link is found from both of
    // its tiles (the tests are symmetric), so each tile notes the partners of
    // its own edges from its own steps, all tiles at once.
    const size_t edgeCount = geometry.first[n];
    constexpr size_t kNone = SIZE_MAX, kMany = SIZE_MAX - 1;
    std::vector<size_t> partner(edgeCount, kNone);
    parallelFor(n, [&](size_t i) {
        for (size_t r = offsets[i]; r < offsets[i + 1]; ++r) {
            const size_t e = geometry.first[steps[r].j] + steps[r].e;
            size_t& p = partner[geometry.first[i] + steps[r].f];
            if (p == kNone)
                p = e;
            else if (p != e)
                p = kMany;
        }
    });
    auto alone = [&](size_t i, size_t r) {
        const size_t e = geometry.first[steps[r].j] + steps[r].e;
        const size_t f = geometry.first[i] + steps[r].f;
        return partner[e] == f && partner[f] == e;
    };
    parallelFor(n, [&](size_t i) {
        for (size_t r = offsets[i]; r < offsets[i + 1]; ++r) {
            // Each pair is scanned from both tiles; the one with the lower position makes the link.
            if (steps[r].j <= i || !alone(i, r)) continue;
            Edge& e = *tiles[steps[r].j]->edges()[steps[r].e];
            Edge& f = *tiles[i]->edges()[steps[r].f];
            link(e, f);
        }
    });
    std::vector<Step> rest;
    for (size_t i = 0; i < n; ++i) {
        rest.clear();
        for (size_t r = offsets[i]; r < offsets[i + 1]; ++r)
            if (!alone(i, r)) rest.push_back(steps[r]);
        if (!rest.empty()) replay(tiles, i, rest.data(), rest.data() + rest.size());
    }
}

}  // namespace tavrik
