/*
 * Lays a figure on the canvas: its edges, border, box and centre are made from the figure on first
 * read and then kept, the last three under the transformation of that moment. Gluing goes through
 * Edge::joinChild, which writes the weak links on both sides, while ParentPlacement computes where
 * the child lies from the two glued edges. NeighborSlot passes candidates from workers to the main
 * thread: claim hands out a generation number and publish takes results only for that number.
 * ShapeInfo::of copies a placed tile into plain values, with its parent given by indexes.
 */
#include "tiling/shape_model.h"

#include <algorithm>

#include "platform/check.h"
#include "tiling/shape.h"

namespace tavrik {

ShapeModel::ShapeModel(std::shared_ptr<const Figure> figure) : figure_(std::move(figure)) {
    // The parameter has been moved from by now, so the check reads the member.
    TAVRIK_CHECK(figure_ != nullptr, "a tile needs a figure");
}

ShapeModel::~ShapeModel() = default;

const std::vector<std::shared_ptr<Edge>>& ShapeModel::edges() const {
    // makeEdges returns a new ring on each call, so links that are to last must be made to the
    // edges of this kept one.
    if (!edges_) edges_ = makeEdges();
    return *edges_;
}

const std::vector<Line>& ShapeModel::border() const {
    if (!border_) border_ = makeBorder();
    return *border_;
}

const Box& ShapeModel::bounds() const {
    if (!bounds_) bounds_ = makeBounds();
    return *bounds_;
}

Vertex ShapeModel::center() const {
    if (!center_) {
        const Vertex c = figure_->center();
        center_ = applied(transformation, c);
    }
    return *center_;
}

std::vector<std::shared_ptr<Edge>> ShapeModel::makeEdges() const {
    TAVRIK_CHECK(!figure_->vertices.empty(), "a figure without vertices has no edges");
    const size_t n = figure_->vertices.size();
    // Held by a unique owner until the shared one exists: should making the
    // shared count fail for want of memory, the edges are freed once.
    std::unique_ptr<Edge[]> owned(new Edge[n]);
    const std::shared_ptr<Edge[]> block(std::move(owned));
    std::vector<std::shared_ptr<Edge>> ring;
    ring.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Edge& e = block[i];
        e.vertex = figure_->vertices[i];
        // The index is known here, so index() needs no tile for the edges of this ring; shape
        // stays unset.
        e.index_ = int(i);
        // Each pointer aims at one edge but shares the count of the whole block, so holding one
        // edge keeps all n alive.
        ring.emplace_back(block, &e);
        e.self_ = ring.back();
    }
    // The remainder closes the ring: with 4 edges, edge 3 is followed by edge 0, and a lone edge
    // follows itself.
    for (size_t i = 0; i < n; ++i) ring[i]->next = ring[(i + 1) % n];
    return ring;
}

// The border and the box come from the figure's vertices, which the edges
// copy: a candidate is tested without ever building its ring of edges.
std::vector<Line> ShapeModel::makeBorder() const {
    const auto& v = figure_->vertices;
    TAVRIK_CHECK(!v.empty(), "a figure without vertices has no border");
    std::vector<Line> out;
    out.reserve(v.size());
    Point a = transformation.apply(toPoint(v[0]));
    const Point first = a;
    for (size_t i = 0; i < v.size(); ++i) {
        const Point b = i + 1 < v.size() ? transformation.apply(toPoint(v[i + 1])) : first;
        out.push_back({{a.x, a.y}, {b.x, b.y}});
        a = b;
    }
    return out;
}

Box ShapeModel::makeBounds() const {
    const Vertex c = center();
    // Starting from the centre keeps it inside the box, and a figure without vertices still gets a
    // small box around its centre.
    Vertex lo = c, hi = c;
    for (const Vertex& v : figure_->vertices) {
        const Point p = transformation.apply(toPoint(v));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {{lo.x - kWidening, lo.y - kWidening}, {hi.x + kWidening, hi.y + kWidening}};
}

bool NeighborSlot::has(Shapes kind) const {
    std::lock_guard lock(mutex_);
    return entries_.count(kind) != 0;
}

bool NeighborSlot::empty() const { return count_.load(std::memory_order_acquire) == 0; }

NeighborList NeighborSlot::candidates(Shapes kind) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(kind);
    return it == entries_.end() ? NeighborList{} : it->second.list;
}

std::optional<uint64_t> NeighborSlot::claim(Shapes kind) {
    std::lock_guard lock(mutex_);
    // Test and insertion share one lock, so of two workers asking for the same kind just one gets
    // a number.
    if (entries_.count(kind)) return std::nullopt;
    const uint64_t g = nextGeneration_++;
    entries_.emplace(kind, Entry{g, {}});
    counted();
    return g;
}

bool NeighborSlot::publish(Shapes kind, uint64_t generation, NeighborList candidates) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(kind);
    // Say claim gave 1, then the entry was removed and claimed again as 2: a late publish with 1
    // finds 2 and is dropped.
    if (it == entries_.end() || it->second.generation != generation) return false;
    auto& list = it->second.list;
    list.insert(list.end(), std::make_move_iterator(candidates.begin()), std::make_move_iterator(candidates.end()));
    return true;
}

std::optional<uint64_t> NeighborSlot::generation(Shapes kind) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(kind);
    if (it == entries_.end()) return std::nullopt;
    return it->second.generation;
}

uint64_t NeighborSlot::preset(Shapes kind) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(kind);
    if (it != entries_.end()) return it->second.generation;
    const uint64_t g = nextGeneration_++;
    entries_.emplace(kind, Entry{g, {}});
    counted();
    return g;
}

void NeighborSlot::remove(Shapes kind) {
    std::lock_guard lock(mutex_);
    entries_.erase(kind);
    counted();
}

void NeighborSlot::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    counted();
}

void NeighborSlot::set(Shapes kind, NeighborList candidates) {
    std::lock_guard lock(mutex_);
    // A fresh number, even for a kind already present, makes the publish of an earlier claim fail.
    entries_[kind] = Entry{nextGeneration_++, std::move(candidates)};
    counted();
}

void Edge::joinChild(const std::shared_ptr<Edge>& child) {
    TAVRIK_CHECK(child != nullptr, "joining a missing edge");
    const auto tile = child->shape.lock();
    TAVRIK_CHECK(tile != nullptr, "the child edge's tile is gone");
    // Taken from self_, which makeEdges fills: this edge must belong to a ring for the child's
    // links to reach it.
    const auto self = shared_from_this();
    edge = child;
    join = child;
    child->join = self;
    tile->parent = self;
    tile->edgeOffset = child->index();
}

NeighborSlot& NeighborSlotRef::slot() const {
    if (!slot_) slot_ = std::make_shared<NeighborSlot>();
    return *slot_;
}

int Edge::index() const {
    if (index_ < 0) {
        const auto tile = shape.lock();
        TAVRIK_CHECK(tile != nullptr, "the edge's tile is gone");
        const auto& ring = tile->edges();
        // Compared by address, for an edge whose index was not set when it was made; the result is
        // kept.
        const auto it = std::find_if(ring.begin(), ring.end(), [this](const auto& e) { return e.get() == this; });
        TAVRIK_CHECK(it != ring.end(), "the edge is not in its tile");
        index_ = int(it - ring.begin());
    }
    return index_;
}

ShapeInfo ShapeInfo::of(const Shape& shape) {
    ShapeInfo info;
    // A glued tile is recorded by its parent's indexes, a root by its transformation, never both.
    if (const auto p = shape.parent.lock()) {
        const auto parentTile = p->shape.lock();
        TAVRIK_CHECK(parentTile != nullptr, "the parent edge's tile is gone");
        info.parentShapeIndex = int(parentTile->index);
        info.parentEdgeIndex = p->index();
        info.hadParent = true;
    } else {
        info.transformation = shape.transformation;
    }
    info.index = int(shape.index);
    info.tag = shapes::rawValue(shape.figure().tool);
    info.edgeOffset = shape.edgeOffset;
    info.marked = shape.marked;
    info.fillColor = shape.fillColor();
    info.fillColor2 = shape.fillColor2();
    info.shapeColor = shape.shapeColor();
    for (const auto& e : shape.edges()) info.groupJoins.push_back(e->groupJoin);
    return info;
}

AffineTransform edgeMap(Vertex a, Vertex b) {
    // With a = (1,2) and b = (4,6) this is {3, 4, -4, 3, 1, 2}: (1,0) goes to (3+1, 4+2) = b, and
    // lengths grow by 5.
    return {b.x - a.x, b.y - a.y, -(b.y - a.y), b.x - a.x, a.x, a.y};
}

// edgeMap gets n before v because glued edges run in opposite directions: the child's start lands
// on n and its end on v.
ParentPlacement::ParentPlacement(Vertex v, Vertex n, const AffineTransform& parent)
    : toParentEdge(edgeMap(n, v)), parentTransformation(parent) {}

AffineTransform ParentPlacement::place(Vertex s, Vertex e) const {
    // The left factor acts first. s and e must differ, or edgeMap(s, e) has no inverse. With v = s
    // = (0,0), n = e = (1,0) and an identity parent, the child makes a half turn: (0.5,1) goes to
    // (0.5,-1).
    return AffineTransform::concat(AffineTransform::concat(edgeMap(s, e).inverted(), toParentEdge), parentTransformation);
}

// For an edge from (0,0) to (1,0) edgeMap is the identity, so its inverse can be left out.
AffineTransform ParentPlacement::placeByFirstEdge() const { return AffineTransform::concat(toParentEdge, parentTransformation); }

AffineTransform gluingTransformation(Vertex v, Vertex n, const AffineTransform& parentTransformation, Vertex s, Vertex e,
                                     bool applyOwnEdge) {
    const ParentPlacement parent(v, n, parentTransformation);
    return applyOwnEdge ? parent.place(s, e) : parent.placeByFirstEdge();
}

}  // namespace tavrik
