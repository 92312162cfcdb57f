/*
 * Collects the edges of placed tiles that have no partner and answers geometric questions about
 * them. Segments, edges and start points lie in three parallel arrays, so an entry added to or
 * dropped from one must change in all. A rebuild fills them from nothing, while an extension drops
 * newly joined edges and appends the free ones of the new tiles. The overlap index and the content
 * box are derived from these arrays and made again on demand once their flags are cleared.
 */
#include "canvas/border_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrik {

namespace {

// For example 0.3 becomes 307/1024, about 0.2998.
double roundToGrid(double v) { return std::round(v * 1024) / 1024; }

double squared(Vertex a, Vertex b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

AffineTransform turn(double degrees) { return AffineTransform::rotation(degrees * std::numbers::pi / 180); }

}  // namespace

void BorderSearch::rebuild(const std::vector<std::shared_ptr<Shape>>& tiles) {
    lines_.clear();
    edges_.clear();
    points_.clear();
    for (const auto& tile : tiles) appendFreeEdges(*tile, nullptr);
    // The data pointer and count record which edge list the points belong to; pointsCurrent
    // compares both.
    pointsOf_ = edges_.data();
    pointsCount_ = edges_.size();
    boxValid_ = false;
    indexValid_ = false;
    valid_ = true;
    tiles_ = tiles.size();
}

void BorderSearch::appendFreeEdges(const Shape& tile, const AffineTransform* turn) {
    const auto& t = tile.transformation;
    for (const auto& edge : tile.edges()) {
        // An edge is free when its weak link to a partner has expired, which also covers a partner
        // that was destroyed.
        if (!edge->join.expired()) continue;
        const auto next = edge->next.lock();
        const Vertex p = applied(t, edge->vertex);
        const Vertex q = applied(t, next ? next->vertex : edge->vertex);
        lines_.push_back({{roundToGrid(p.x), roundToGrid(p.y)}, {roundToGrid(q.x), roundToGrid(q.y)}});
        edges_.push_back(edge);
        // The points keep the exact coordinates; only the segments are rounded.
        points_.push_back({p, std::sqrt(squared(p, q))});
        if (turn) grow(turn->apply(toPoint(p)));
    }
}

// The first point replaces the box instead of widening it, so the initial zero box does not pull
// in the origin.
void BorderSearch::grow(::tavrik::Point p) {
    if (!boxAny_) {
        box_ = Box{toVertex(p), toVertex(p)};
        boxAny_ = true;
    } else {
        box_.min = {std::min(box_.min.x, p.x), std::min(box_.min.y, p.y)};
        box_.max = {std::max(box_.max.x, p.x), std::max(box_.max.y, p.y)};
    }
}

std::vector<const Shape*> BorderSearch::extend(const std::vector<std::shared_ptr<Shape>>& tiles, size_t count,
                                               double rotation) {
    indexValid_ = false;
    // The count must not exceed the number of tiles, as the subtraction is unsigned. A tile's
    // index must match its place in the list, since it separates older owners from new ones below.
    const size_t first = tiles.size() - count;
    // Old edges that the new tiles joined, and the tiles they belong to.
    std::vector<const Edge*> joined;
    std::vector<const Shape*> touched;
    for (size_t i = first; i < tiles.size(); ++i)
        for (const auto& edge : tiles[i]->edges())
            if (const auto j = edge->join.lock()) {
                const auto owner = j->shape.lock();
                if (owner && size_t(owner->index) < first) {
                    joined.push_back(j.get());
                    // A tile joined along two edges is listed twice.
                    touched.push_back(owner.get());
                }
            }
    const auto t = turn(rotation);
    if (!joined.empty()) {
        size_t out = 0;
        for (size_t i = 0; i < edges_.size(); ++i) {
            const Edge* e = edges_[i].get();
            if (std::find(joined.begin(), joined.end(), e) != joined.end()) {
                const Vertex s = points_[i].start;
                const ::tavrik::Point r = t.apply(toPoint(s));
                // A point on the box's side may have been what held it out.
                if (r.x <= box_.min.x || r.x >= box_.max.x || r.y <= box_.min.y || r.y >= box_.max.y) boxValid_ = false;
                continue;
            }
            // Survivors slide down in order: with a, b, c and b joined, c moves to slot 1 and the
            // arrays shrink to two.
            if (out != i) {
                lines_[out] = lines_[i];
                edges_[out] = std::move(edges_[i]);
                points_[out] = points_[i];
            }
            ++out;
        }
        lines_.resize(out);
        edges_.resize(out);
        points_.resize(out);
    }
    // The box can grow in place only if the removals left it valid and it was made for this
    // rotation; otherwise starts from two frames would mix.
    const bool growing = boxValid_ && boxRotation_ == rotation;
    for (size_t i = first; i < tiles.size(); ++i) appendFreeEdges(*tiles[i], growing ? &t : nullptr);
    // Appending may have moved the edge storage, so the record is renewed; otherwise the next call
    // to points would recompute everything.
    pointsOf_ = edges_.data();
    pointsCount_ = edges_.size();
    tiles_ = tiles.size();
    return touched;
}

void BorderSearch::refreshPoints() {
    points_.clear();
    points_.reserve(edges_.size());
    for (const auto& edge : edges_) {
        const auto tile = edge->shape.lock();
        const auto next = edge->next.lock();
        if (!tile || !next) {
            // Nothing can be glued there; keep the list parallel to the edges.
            points_.push_back({{INFINITY, INFINITY}, 0});
            continue;
        }
        const Vertex p = applied(tile->transformation, edge->vertex);
        const Vertex q = applied(tile->transformation, next->vertex);
        points_.push_back({p, std::sqrt(squared(p, q))});
    }
    pointsOf_ = edges_.data();
    pointsCount_ = edges_.size();
    boxValid_ = false;
}

const std::vector<BorderSearch::Point>& BorderSearch::points() {
    if (!pointsCurrent()) refreshPoints();
    return points_;
}

const BorderIndex& BorderSearch::index() {
    // Built lazily, so several border changes in a row cost one construction.
    if (!indexValid_ || index_.size() != lines_.size()) {
        index_ = BorderIndex(lines_);
        indexValid_ = true;
    }
    return index_;
}

bool BorderSearch::cornerInside(const NeighborModel& candidate, size_t limit, std::vector<Vertex>& mapped) {
    const auto& inset = candidate.figure().points();
    const BorderIndex& borderIndex = index();
    const size_t n = inset.size();
    mapped.resize(n);
    if (n == 0) return false;
    // A negative edge offset counts as 0. The empty outline has already returned, so the modulo
    // never divides by zero.
    const size_t glued = size_t(std::max(candidate.edgeOffset, 0)) % n;
    for (size_t k = 0; k < n && k < limit; ++k) {
        // Steps alternate around the glued corner: with five corners and glued 2 the order is 2,
        // 1, 3, 0, 4. Corners not reached stay unmapped in the output.
        const size_t i = (k % 2 == 0 ? glued + k / 2 : glued + n - (k + 1) / 2) % n;
        mapped[i] = applied(candidate.transformation, inset[i]);
        if (borderIndex.wellInside(mapped[i])) return true;
    }
    return false;
}

bool BorderSearch::overlaps(const NeighborModel& candidate) {
    std::vector<Vertex> p;
    // With no limit, a false answer means every corner has been mapped, which the full test on the
    // next line needs.
    if (cornerInside(candidate, SIZE_MAX, p)) return true;
    return index().overlaps(p);
}

Box BorderSearch::contentBox(double rotation) {
    // Called for its side effect: a refresh clears the box flag, so it must come before the test.
    points();
    if (!boxValid_ || boxRotation_ != rotation) {
        const auto t = turn(rotation);
        boxAny_ = false;
        box_ = Box{{0, 0}, {0, 0}};
        for (size_t i = 0; i < edges_.size(); ++i) {
            const Vertex s = points_[i].start;
            // Infinite starts are the placeholders from refreshPoints and would stretch the box
            // without bound. With no usable start the box stays at zero.
            if (!std::isfinite(s.x) || edges_[i]->shape.expired()) continue;
            grow(t.apply(toPoint(s)));
        }
        boxValid_ = true;
        boxRotation_ = rotation;
    }
    return box_;
}

}  // namespace tavrik
