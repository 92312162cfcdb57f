#pragma once

// The tiling's border (its free edges) as the neighbour search, the hover
// test and the overlap verdicts read it, kept current as tiles are appended
// instead of rebuilt; and the hover's state: the candidate or tile under the
// pointer, where it was found, and the free candidates of an empty canvas.

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/operation_queue.h"
#include "tiling/geometry.h"
#include "tiling/outline_overlap.h"
#include "tiling/shape.h"

namespace tavrik {

class BorderSearch {
public:
    // The free edges as segments on a 1/1024 grid, and the edges, parallel.
    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<std::shared_ptr<Edge>>& edges() const { return edges_; }

    // The border of every tile, from scratch.
    void rebuild(const std::vector<std::shared_ptr<Shape>>& tiles);
    // The last `count` of `tiles` were appended: the edges they joined
    // leave, their free edges join at the end, as a rebuild would order
    // them. Answers the older tiles whose edges were joined.
    std::vector<const Shape*> extend(const std::vector<std::shared_ptr<Shape>>& tiles, size_t count, double rotation);
    // Whether the border is what a rebuild over the first `tiles` tiles
    // gives, so that tiles appended after them can extend it.
    bool extendable(size_t tiles) const { return valid_ && pointsCurrent() && tiles_ == tiles; }
    // The tiles changed otherwise: the next border change rebuilds.
    void invalidate() { valid_ = false; }
    // Tiles left: the content box is made again at its next use.
    void tilesRemoved() { valid_ = false, boxValid_ = false; }

    // Each border edge's start in canvas coordinates and its length,
    // parallel to `edges()`: the pointer's per-move work runs over this flat
    // list instead of chasing every edge and tile.
    struct Point {
        Vertex start;
        double length;
    };
    const std::vector<Point>& points();

    // The border as the overlap verdict reads it, made at the first verdict after a change.
    const BorderIndex& index();
    // Whether a candidate overlaps the tiling.
    bool overlaps(const NeighborModel& candidate);
    // Most candidates that overlap have a corner of their inset outline well
    // inside a tile, near where they are glued: the first `limit` corners,
    // outwards from the glued edge either way, are mapped into `mapped`;
    // true at the first such corner.
    bool cornerInside(const NeighborModel& candidate, size_t limit, std::vector<Vertex>& mapped);

    // The box of the border's starts in the frame turned by `rotation`
    // degrees; kept while neither the border nor the rotation changes.
    Box contentBox(double rotation);

    // The hover: what is under the pointer (a candidate or a tile) and the point it was found at.
    std::shared_ptr<ShapeModel> hovered() const { return hovered_.lock(); }
    bool nothingHovered() const { return hovered_.expired(); }
    void setHovered(const std::shared_ptr<ShapeModel>& model) { hovered_ = model; }
    Vertex hoverPoint() const { return hoverPoint_; }
    void setHoverPoint(Vertex p) { hoverPoint_ = p; }
    // The free candidates an empty canvas offers.
    std::vector<std::shared_ptr<NeighborModel>>& freeCandidates() { return free_; }
    const std::vector<std::shared_ptr<NeighborModel>>& freeCandidates() const { return free_; }

    // The group operation queued for each edge, so that an entry whose
    // operation was cancelled before it ran to the end can be dropped and
    // searched again.
    std::map<const Edge*, std::pair<std::weak_ptr<Edge>, std::weak_ptr<Operation>>>& groupOperations() {
        return groupOperations_;
    }

private:
    bool pointsCurrent() const { return pointsOf_ == edges_.data() && pointsCount_ == edges_.size(); }
    void refreshPoints();
    // Appends the tile's free edges; `turn`, when given, grows the content box by their starts.
    void appendFreeEdges(const Shape& tile, const AffineTransform* turn);
    void grow(::tavrik::Point p);

    std::vector<Line> lines_;
    std::vector<std::shared_ptr<Edge>> edges_;
    std::vector<Point> points_;
    const void* pointsOf_ = nullptr;  // the edges' data they were made for
    size_t pointsCount_ = 0;
    bool valid_ = false;
    size_t tiles_ = 0;
    BorderIndex index_;
    bool indexValid_ = false;
    bool boxValid_ = false;
    double boxRotation_ = 0;
    bool boxAny_ = false;
    Box box_{{0, 0}, {0, 0}};

    std::weak_ptr<ShapeModel> hovered_;
    Vertex hoverPoint_;
    std::vector<std::shared_ptr<NeighborModel>> free_;
    std::map<const Edge*, std::pair<std::weak_ptr<Edge>, std::weak_ptr<Operation>>> groupOperations_;
};

}  // namespace tavrik
