#include "tiling/edge_linking.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "platform/operation_queue.h"
#include "tiling/grid_index.h"

namespace tavrik {

namespace {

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

// Positions split into runs for the threads: enough runs that a slow one
// does not hold up the rest, few enough that what each run gives back stays small.
struct Blocks {
    size_t n, size, count;
    explicit Blocks(size_t positions)
        : n(positions), size(std::max<size_t>(64, (positions + 255) / 256)), count((positions + size - 1) / size) {}
    size_t begin(size_t b) const { return b * size; }
    size_t end(size_t b) const { return std::min(n, (b + 1) * size); }
};

// Runs body(block, first, last) over every block, in parallel or in order.
template <typename Body>
void forBlocks(const Blocks& blocks, bool parallel, Body&& body) {
    forEach(blocks.count, parallel, [&](size_t b) { body(b, blocks.begin(b), blocks.end(b)); });
}

// What one block gives back, on a cache line of its own: the blocks are
// written side by side by different threads.
template <typename T>
struct alignas(64) PerBlock {
    T value{};
};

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
    CellIndex(std::span<const Box> boxes, bool parallel) {
        const size_t n = boxes.size();
        const Blocks blocks(n);
        struct Extent {
            double size = 0;
            bool finite = true;
            long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        };
        std::vector<PerBlock<Extent>> extents(blocks.count);
        // Boxes with a non-finite side overlap nothing; they do not size the grid.
        forBlocks(blocks, parallel, [&](size_t b, size_t first, size_t last) {
            Extent& x = extents[b].value;
            for (size_t i = first; i < last; ++i) {
                const double w = boxes[i].max.x - boxes[i].min.x, h = boxes[i].max.y - boxes[i].min.y;
                if (std::isfinite(w) && std::isfinite(h))
                    x.size = std::max({x.size, w, h});
                else
                    x.finite = false;
            }
        });
        double size = 0;
        bool finite = true;
        for (const auto& e : extents) {
            size = std::max(size, e.value.size);
            finite = finite && e.value.finite;
        }
        cell_ = std::max(size, 1.0);
        keys_.reset(new Key[n]);
        forBlocks(blocks, parallel, [&](size_t b, size_t first, size_t last) {
            Extent& x = extents[b].value;
            for (size_t i = first; i < last; ++i) {
                const Key k = keyOf(boxes[i]);
                keys_[i] = k;
                if (i == first || k.x < x.x0) x.x0 = k.x;
                if (i == first || k.x > x.x1) x.x1 = k.x;
                if (i == first || k.y < x.y0) x.y0 = k.y;
                if (i == first || k.y > x.y1) x.y1 = k.y;
            }
        });
        long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (size_t b = 0; b < blocks.count; ++b) {
            const Extent& e = extents[b].value;
            x0 = b == 0 ? e.x0 : std::min(x0, e.x0);
            x1 = b == 0 ? e.x1 : std::max(x1, e.x1);
            y0 = b == 0 ? e.y0 : std::min(y0, e.y0);
            y1 = b == 0 ? e.y1 : std::max(y1, e.y1);
        }
        // With a border of one cell all round, so that every neighbour has a cell.
        const double cells = (double(x1) - double(x0) + 3) * (double(y1) - double(y0) + 3);
        order_.resize(n);
        if (finite && n > 0 && cells <= 4.0 * double(n) + 64) {
            dense_ = true;
            x0_ = x0 - 1;
            y0_ = y0 - 1;
            width_ = x1 - x0 + 3;
            // Counted out cell by cell; threads that share a cell take turns on its counter.
            const auto take = [parallel](uint32_t& counter) {
                return parallel ? std::atomic_ref<uint32_t>(counter).fetch_add(1, std::memory_order_relaxed) : counter++;
            };
            starts_.assign(size_t(width_ * (y1 - y0 + 3)) + 1, 0);
            forBlocks(blocks, parallel, [&](size_t, size_t first, size_t last) {
                for (size_t i = first; i < last; ++i) take(starts_[denseCell(keys_[i]) + 1]);
            });
            for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
            std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
            forBlocks(blocks, parallel, [&](size_t, size_t first, size_t last) {
                for (size_t i = first; i < last; ++i) order_[take(next[denseCell(keys_[i])])] = uint32_t(i);
            });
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
    Key keyOf(const Box& b) const { return Key{gridCell(b.min.x, cell_), gridCell(b.min.y, cell_)}; }
    size_t denseCell(const Key& k) const { return size_t((k.x - x0_) + (k.y - y0_) * width_); }
    Slot& slotOf(const Key& k) { return const_cast<Slot&>(std::as_const(*this).slotOf(k)); }
    const Slot& slotOf(const Key& k) const {
        size_t h = size_t(hashKey(k)) & (capacity_ - 1);
        while (table_[h].used && !(table_[h].key == k)) h = (h + 1) & (capacity_ - 1);
        return table_[h];
    }

    double cell_ = 1;
    std::unique_ptr<Key[]> keys_;
    // Positions, cell by cell: ascending within a cell when built in order,
    // in the order the threads came when built in parallel.
    std::vector<uint32_t> order_;
    bool dense_ = false;
    long long x0_ = 0, y0_ = 0, width_ = 0;
    std::vector<uint32_t> starts_;  // dense: where each cell's run begins in order_
    size_t capacity_ = 0;
    std::vector<Slot> table_;
};

Overlaps findOverlaps(const std::vector<Box>& boxes) {
    const size_t n = boxes.size();
    const CellIndex cells(boxes, false);
    auto visit = [&](size_t i, auto&& each) {
        const Box& bi = boxes[i];
        cells.nearby(cells.keyOfBox(i), [&](size_t j) {
            if (bi.touches(boxes[j])) each(j);
        });
    };
    Overlaps out;
    out.offsets.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        size_t count = 0;
        visit(i, [&](size_t) { ++count; });
        out.offsets[i + 1] = count;
    }
    for (size_t i = 0; i < n; ++i) out.offsets[i + 1] += out.offsets[i];
    out.items.resize(out.offsets[n]);
    for (size_t i = 0; i < n; ++i) {
        size_t at = out.offsets[i];
        visit(i, [&](size_t j) { out.items[at++] = j; });
        std::sort(out.items.begin() + long(out.offsets[i]), out.items.begin() + long(out.offsets[i + 1]));
    }
    return out;
}

std::vector<Box> boxesOf(const std::vector<std::shared_ptr<Shape>>& tiles) {
    std::vector<Box> boxes;
    boxes.reserve(tiles.size());
    for (const auto& t : tiles) boxes.push_back(t->bounds());
    return boxes;
}

// Every tile's edges in canvas points and whether each was free when
// linking began, in flat arrays (tile i's edges from first[i]), made once so
// that the scans touch no shared object. The arrays are made uninitialised:
// each tile's task fills its own part, so that no thread clears them first.
struct Segment {
    double x0, y0, x1, y1;  // start, end
};

struct Geometry {
    std::unique_ptr<size_t[]> first;  // one more than there are tiles
    std::unique_ptr<Segment[]> segments;
    std::unique_ptr<char[]> free;
};

struct TileGeometry {
    const Segment* segments;
    const char* free;
    size_t count;
};

TileGeometry tileGeometry(const Geometry& g, size_t i) {
    const size_t f = g.first[i];
    return {g.segments.get() + f, g.free.get() + f, g.first[i + 1] - f};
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
        const Point p{gj.segments[a].x1, gj.segments[a].y1};
        const Point q0{gj.segments[a].x0, gj.segments[a].y0};
        for (size_t b = 0; b < gi.count; ++b) {
            if (!gi.free[b]) continue;
            const double d1 = squaredDistance(p, {gi.segments[b].x0, gi.segments[b].y0});
            if (d1 > kFarSquaredDistance) {
                emit(Step{j, uint32_t(a), uint32_t(b), true});
                continue;
            }
            if (d1 < kSamePointSquaredDistance) {
                const double d2 = squaredDistance(q0, {gi.segments[b].x1, gi.segments[b].y1});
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

// The one edge, as (tile, edge), that an edge can meet; or none, or several.
struct Partner {
    static constexpr uint32_t kNone = UINT32_MAX, kMany = UINT32_MAX - 1;
    uint32_t tile, edge;
    bool operator==(const Partner&) const = default;
};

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
    // Cells as large as the largest appended box, keyed by a box's minimum
    // corner: an appended box overlapping a box B has its corner in the
    // cells from one before B's minimum corner to B's maximum corner.
    double size = 1;
    for (size_t k = first; k < n; ++k) {
        const Box& b = tiles[k]->bounds();
        if (b.finite()) size = std::max({size, b.max.x - b.min.x, b.max.y - b.min.y});
    }
    GridIndex<size_t> cells(size);
    std::vector<size_t> bounded;    // appended tiles whose box is finite, in the grid
    std::vector<size_t> unbounded;  // appended tiles whose box is not finite: compared with every tile
    for (size_t k = first; k < n; ++k) {
        const Box& b = tiles[k]->bounds();
        if (b.finite()) {
            cells.insert(cells.cellOf(b.min), k);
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
        const Box& bj = tiles[j]->bounds();
        if (!bj.finite()) {
            for (size_t k = first; k < n; ++k)
                if (tiles[k]->bounds().touches(bj)) note(j, k);
            continue;
        }
        const GridCell low = cells.cellOf(bj.min), high = cells.cellOf(bj.max);
        // From one cell before the minimum corner's, so as to reach boxes whose corner lies there.
        const double span = (double(high.x) - double(low.x) + 2) * (double(high.y) - double(low.y) + 2);
        const auto check = [&](size_t k) {
            if (tiles[k]->bounds().touches(bj)) note(j, k);
        };
        if (span > double(bounded.size())) {
            // A box wider than the appended ones together: look at each of them.
            for (size_t k : bounded) check(k);
        } else {
            for (long long x = low.x - 1; x <= high.x; ++x)
                for (long long y = low.y - 1; y <= high.y; ++y) cells.forEachIn(GridCell{x, y}, check);
        }
        for (size_t k : unbounded)
            if (tiles[k]->bounds().touches(bj)) note(j, k);
    }
    for (size_t k = first; k < n; ++k) {
        auto& list = partners[k - first];
        std::sort(list.begin(), list.end());
        for (size_t j : list) tiles[k]->joinEdges(*tiles[j]);
    }
}

std::vector<std::vector<size_t>> overlappingBoxes(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const Overlaps o = findOverlaps(boxesOf(tiles));
    std::vector<std::vector<size_t>> out(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) out[i].assign(o.items.begin() + long(o.offsets[i]), o.items.begin() + long(o.offsets[i + 1]));
    return out;
}

void linkEdgesSerially(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const Overlaps o = findOverlaps(boxesOf(tiles));
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t r = o.offsets[i]; r < o.offsets[i + 1]; ++r) tiles[o.items[r]]->joinEdges(*tiles[i]);
}

void linkEdgesInParallel(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const size_t n = tiles.size();
    if (n == 0) return;
    const Blocks blocks(n);
    // Everything the tasks read is made before they run. Catalogue figures are
    // finished already; a figure of a tile's own may be shared with other
    // tiles and is still lazy, so its centre is made here first, once for each
    // such figure a block met, after a first pass that only reads. Then each
    // task fills only its own tiles' caches.
    struct Count {
        size_t edges = 0;
        std::vector<const Figure*> lazy;
    };
    std::vector<PerBlock<Count>> counts(blocks.count);
    forBlocks(blocks, true, [&](size_t b, size_t first, size_t last) {
        Count& c = counts[b].value;
        for (size_t i = first; i < last; ++i) {
            const Figure& f = tiles[i]->figure();
            c.edges += f.vertices.size();
            if (!f.isFinished() && (c.lazy.empty() || c.lazy.back() != &f)) c.lazy.push_back(&f);
        }
    });
    std::vector<size_t> blockFirst(blocks.count + 1, 0);
    for (size_t b = 0; b < blocks.count; ++b) {
        for (const Figure* f : counts[b].value.lazy) f->center();
        blockFirst[b + 1] = blockFirst[b] + counts[b].value.edges;
    }
    const size_t edgeCount = blockFirst[blocks.count];
    Geometry geometry;
    geometry.first.reset(new size_t[n + 1]);
    geometry.segments.reset(new Segment[edgeCount]);
    geometry.free.reset(new char[edgeCount]);
    geometry.first[n] = edgeCount;
    std::vector<Box> boxes(n);
    forBlocks(blocks, true, [&](size_t b, size_t first, size_t last) {
        size_t at = blockFirst[b];
        for (size_t i = first; i < last; ++i) {
            const Shape& t = *tiles[i];
            geometry.first[i] = at;
            boxes[i] = t.bounds();
            for (const auto& e : t.edges()) {
                const auto next = e->next.lock();
                const Point start = t.transformation.apply(toPoint(e->vertex));
                const Point end = t.transformation.apply(toPoint(next->vertex));
                geometry.segments[at] = {start.x, start.y, end.x, end.y};
                geometry.free[at] = e->join.expired();
                ++at;
            }
        }
    });
    const CellIndex cells(boxes, true);

    // The steps of joinEdges(j, i) for every tile j that tile i is joined
    // with (those whose boxes overlap its own, itself left out), in the serial
    // loop's order; `near` is the caller's, kept from tile to tile.
    const auto scanTile = [&](size_t i, std::vector<uint32_t>& near, auto&& emit) {
        near.clear();
        const Box& box = boxes[i];
        cells.nearby(cells.keyOfBox(i), [&](size_t j) {
            if (j != i && box.touches(boxes[j])) near.push_back(uint32_t(j));
        });
        std::sort(near.begin(), near.end());
        const TileGeometry gi = tileGeometry(geometry, i);
        for (uint32_t j : near) scanPair(tileGeometry(geometry, j), gi, j, emit);
    };

    // Without a scan that stops, every possible link is found from both of
    // its tiles (the tests are symmetric), so each tile notes the partners of
    // its own edges from its own scans, all tiles at once.
    std::unique_ptr<Partner[]> partner(new Partner[edgeCount]);
    std::vector<PerBlock<bool>> stops(blocks.count);
    forBlocks(blocks, true, [&](size_t b, size_t first, size_t last) {
        std::vector<uint32_t> near;
        bool stop = false;
        for (size_t i = first; i < last; ++i) {
            Partner* own = partner.get() + geometry.first[i];
            std::fill(own, partner.get() + geometry.first[i + 1], Partner{Partner::kNone, 0});
            scanTile(i, near, [&](const Step& s) {
                if (s.stop) {
                    stop = true;
                    return;
                }
                Partner& p = own[s.f];
                if (p.tile == Partner::kNone)
                    p = {s.j, s.e};
                else if (p != Partner{s.j, s.e})
                    p.tile = Partner::kMany;
            });
        }
        stops[b].value = stop;
    });

    // A scan that may stop early links according to what was linked before
    // it: then every step is replayed on this thread in the serial order.
    std::vector<uint32_t> near;
    std::vector<Step> steps;
    if (std::any_of(stops.begin(), stops.end(), [](const auto& s) { return s.value; })) {
        for (size_t i = 0; i < n; ++i) {
            steps.clear();
            scanTile(i, near, [&](const Step& s) { steps.push_back(s); });
            replay(tiles, i, steps.data(), steps.data() + steps.size());
        }
        return;
    }

    // Most edges can meet only one partner, which can meet only them. A link
    // between two such edges is made whenever the serial loop first reaches
    // it, and no other step touches either edge, so those links are made in
    // parallel, each by the tile with the lower position. Every step that
    // involves an edge with several possible partners is replayed on this
    // thread in the serial order; each block lists its tiles that have one.
    const auto mutual = [&](uint32_t i, uint32_t f, const Partner& p) {
        return p.tile < Partner::kMany && partner[geometry.first[p.tile] + p.edge] == Partner{i, f};
    };
    std::vector<PerBlock<std::vector<uint32_t>>> replays(blocks.count);
    forBlocks(blocks, true, [&](size_t b, size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            bool rest = false;
            for (size_t f = geometry.first[i]; f < geometry.first[i + 1]; ++f) {
                const Partner& p = partner[f];
                if (p.tile == Partner::kNone) continue;
                const uint32_t own = uint32_t(f - geometry.first[i]);
                if (!mutual(uint32_t(i), own, p))
                    rest = true;
                else if (p.tile > i)
                    link(*tiles[p.tile]->edges()[p.edge], *tiles[i]->edges()[own]);
            }
            if (rest) replays[b].value.push_back(uint32_t(i));
        }
    });
    for (const auto& list : replays)
        for (uint32_t i : list.value) {
            steps.clear();
            scanTile(i, near, [&](const Step& s) {
                if (!mutual(i, s.f, partner[geometry.first[i] + s.f])) steps.push_back(s);
            });
            replay(tiles, i, steps.data(), steps.data() + steps.size());
        }
}

}  // namespace tavrik
