#include "tiling/edge_linking.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/operation_queue.h"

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

Overlaps findOverlaps(const std::vector<std::shared_ptr<Shape>>& tiles, bool parallel) {
    const size_t n = tiles.size();
    // Boxes with a non-finite side overlap nothing; they do not size the grid.
    double size = 0;
    for (const auto& t : tiles) {
        const Line& b = t->bounds();
        const double w = b.vertex1.x - b.vertex0.x, h = b.vertex1.y - b.vertex0.y;
        if (std::isfinite(w) && std::isfinite(h)) size = std::max({size, w, h});
    }
    const double cell = std::max(size, 1.0);
    auto keyOf = [cell](const Line& b) { return Key{gridCell(b.vertex0.x, cell), gridCell(b.vertex0.y, cell)}; };
    std::vector<std::pair<Key, size_t>> index(n);
    for (size_t i = 0; i < n; ++i) index[i] = {keyOf(tiles[i]->bounds()), i};
    std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) {
        if (a.first.x != b.first.x) return a.first.x < b.first.x;
        if (a.first.y != b.first.y) return a.first.y < b.first.y;
        return a.second < b.second;
    });
    // Open addressing from cell to its run in the sorted index.
    struct Slot {
        Key key;
        uint32_t begin = 0, end = 0;
        bool used = false;
    };
    size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    std::vector<Slot> table(capacity);
    auto slotOf = [&](const Key& k) -> Slot& {
        size_t h = size_t(hashKey(k)) & (capacity - 1);
        while (table[h].used && !(table[h].key == k)) h = (h + 1) & (capacity - 1);
        return table[h];
    };
    for (size_t r = 0; r < n;) {
        size_t e = r;
        while (e < n && index[e].first == index[r].first) ++e;
        Slot& slot = slotOf(index[r].first);
        slot = {index[r].first, uint32_t(r), uint32_t(e), true};
        r = e;
    }
    auto visit = [&](size_t i, auto&& each) {
        const Line& bi = tiles[i]->bounds();
        const Key k = keyOf(bi);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                const Slot& slot = slotOf(Key{k.x + dx, k.y + dy});
                if (!slot.used) continue;
                for (uint32_t r = slot.begin; r < slot.end; ++r)
                    if (overlaps(bi, tiles[index[r].second]->bounds())) each(index[r].second);
            }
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
    if (!e.neighbors->empty()) e.neighbors->clear();
    if (!f.neighbors->empty()) f.neighbors->clear();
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
    std::vector<std::pair<Key, size_t>> index;
    std::vector<size_t> unbounded;  // appended tiles whose box is not finite: compared with every tile
    for (size_t k = first; k < n; ++k) {
        const Line& b = tiles[k]->bounds();
        if (finite(b))
            index.push_back({Key{gridCell(b.vertex0.x, size), gridCell(b.vertex0.y, size)}, k});
        else
            unbounded.push_back(k);
    }
    std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) {
        if (a.first.x != b.first.x) return a.first.x < b.first.x;
        if (a.first.y != b.first.y) return a.first.y < b.first.y;
        return a.second < b.second;
    });
    struct Run {
        size_t begin, end;
    };
    std::unordered_map<uint64_t, std::vector<Run>> cells;
    for (size_t r = 0; r < index.size();) {
        size_t e = r;
        while (e < index.size() && index[e].first == index[r].first) ++e;
        cells[hashKey(index[r].first)].push_back({r, e});
        r = e;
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
        const long long x0 = gridCell(bj.vertex0.x, size) - 1, x1 = gridCell(bj.vertex1.x, size);
        const long long y0 = gridCell(bj.vertex0.y, size) - 1, y1 = gridCell(bj.vertex1.y, size);
        const double span = (double(x1) - double(x0) + 1) * (double(y1) - double(y0) + 1);
        if (span > double(index.size())) {
            // A box wider than the appended ones together: look at each of them.
            for (const auto& [key, k] : index)
                if (overlaps(tiles[k]->bounds(), bj)) note(j, k);
        } else {
            for (long long x = x0; x <= x1; ++x)
                for (long long y = y0; y <= y1; ++y) {
                    const Key key{x, y};
                    const auto it = cells.find(hashKey(key));
                    if (it == cells.end()) continue;
                    for (const Run& run : it->second) {
                        if (!(index[run.begin].first == key)) continue;
                        for (size_t r = run.begin; r < run.end; ++r)
                            if (overlaps(tiles[index[r].second]->bounds(), bj)) note(j, index[r].second);
                    }
                }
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
    const Overlaps o = findOverlaps(tiles, false);
    std::vector<std::vector<size_t>> out(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) out[i].assign(o.items.begin() + long(o.offsets[i]), o.items.begin() + long(o.offsets[i + 1]));
    return out;
}

void linkEdgesSerially(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const Overlaps o = findOverlaps(tiles, false);
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t r = o.offsets[i]; r < o.offsets[i + 1]; ++r) tiles[o.items[r]]->joinEdges(*tiles[i]);
}

void linkEdgesInParallel(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const size_t n = tiles.size();
    // Everything the tasks read is made before they run. Catalogue figures are
    // finished already; a figure of a tile's own may be shared with other
    // tiles and is still lazy, so its centre is made here first. Then each
    // task fills only its own tile's caches.
    for (const auto& t : tiles)
        if (!t->figure().isFinished()) t->figure().center();
    Geometry geometry;
    geometry.first.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) geometry.first[i + 1] = geometry.first[i] + tiles[i]->figure().vertices.size();
    geometry.start.resize(geometry.first[n]);
    geometry.end.resize(geometry.first[n]);
    geometry.free.resize(geometry.first[n]);
    parallelFor(n, [&](size_t i) {
        const Shape& t = *tiles[i];
        t.bounds();
        size_t at = geometry.first[i];
        for (const auto& e : t.edges()) {
            const auto next = e->next.lock();
            geometry.start[at] = t.transformation.apply({e->vertex.x, e->vertex.y});
            geometry.end[at] = t.transformation.apply({next->vertex.x, next->vertex.y});
            geometry.free[at] = e->join.expired();
            ++at;
        }
    });
    const Overlaps o = findOverlaps(tiles, true);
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
    parallelFor(n, [&](size_t i) {
        size_t at = offsets[i];
        scanTile(i, [&](const Step& s) { steps[at++] = s; });
    });

    // Most edges can meet only one partner. A link between two such edges is
    // made whenever the serial loop first reaches it, and no other step
    // touches either edge, so those links are made in parallel; every step
    // that involves an edge with several possible partners, and every scan
    // that may stop early, is replayed on this thread in the serial order.
    bool anyStop = false;
    for (const Step& st : steps) anyStop = anyStop || st.stop;
    if (anyStop) {
        for (size_t i = 0; i < n; ++i) replay(tiles, i, steps.data() + offsets[i], steps.data() + offsets[i + 1]);
        return;
    }
    const size_t edgeCount = geometry.first[n];
    constexpr size_t kNone = SIZE_MAX, kMany = SIZE_MAX - 1;
    std::vector<size_t> partner(edgeCount, kNone);
    auto note = [&](size_t a, size_t b) {
        if (partner[a] == kNone) partner[a] = b;
        else if (partner[a] != b) partner[a] = kMany;
    };
    std::vector<uint32_t> owner(steps.size());
    for (size_t i = 0; i < n; ++i)
        for (size_t r = offsets[i]; r < offsets[i + 1]; ++r) {
            owner[r] = uint32_t(i);
            const size_t e = geometry.first[steps[r].j] + steps[r].e;
            const size_t f = geometry.first[i] + steps[r].f;
            note(e, f);
            note(f, e);
        }
    auto alone = [&](size_t r) {
        const size_t e = geometry.first[steps[r].j] + steps[r].e;
        const size_t f = geometry.first[owner[r]] + steps[r].f;
        return partner[e] == f && partner[f] == e;
    };
    parallelFor(n, [&](size_t i) {
        for (size_t r = offsets[i]; r < offsets[i + 1]; ++r) {
            // Each pair is scanned from both tiles; the one with the lower position makes the link.
            if (steps[r].j <= i || !alone(r)) continue;
            Edge& e = *tiles[steps[r].j]->edges()[steps[r].e];
            Edge& f = *tiles[i]->edges()[steps[r].f];
            link(e, f);
        }
    });
    std::vector<Step> rest;
    for (size_t i = 0; i < n; ++i) {
        rest.clear();
        for (size_t r = offsets[i]; r < offsets[i + 1]; ++r)
            if (!alone(r)) rest.push_back(steps[r]);
        if (!rest.empty()) replay(tiles, i, rest.data(), rest.data() + rest.size());
    }
}

}  // namespace tavrik
