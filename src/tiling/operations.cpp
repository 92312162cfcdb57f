#include "tiling/operations.h"

#include "platform/check.h"
#include "tiling/catalogue.h"
#include "tiling/multi_shape.h"
#include "tiling/shape.h"

namespace tavrik {

OperationQueue& Operations::neighborQueue() {
    if (!neighborQueue_) neighborQueue_ = std::make_unique<OperationQueue>("Neighbor queue", 1, -1);
    return *neighborQueue_;
}

OperationQueue& exportQueue() {
    static OperationQueue* queue = new OperationQueue("Export queue", 2, 17);  // lives for the whole process
    return *queue;
}

ParentPlacement parentEdgeMap(const Edge& edge, const AffineTransform& tileTransformation) {
    const auto next = edge.next.lock();
    TAVRIK_CHECK(next != nullptr, "a border edge without a following edge");
    return ParentPlacement(edge.vertex, next->vertex, tileTransformation);
}

NeighborList gluedCandidates(const std::shared_ptr<const Figure>& figure, const ParentPlacement& parentMap,
                             const std::weak_ptr<Edge>& parent, int firstOffset, int count) {
    // A candidate is placed from its figure's vertices: its own edges are
    // never built, so a candidate costs the same whatever its figure's size.
    const auto& v = figure->vertices;
    TAVRIK_CHECK(firstOffset >= 0 && count >= 0 && size_t(firstOffset) + size_t(count) <= v.size(),
                 "a candidate's own edge beyond its figure");
    NeighborList out;
    out.reserve(size_t(count));
    for (int k = firstOffset; k < firstOffset + count; ++k) {
        auto candidate = std::make_shared<NeighborModel>(figure);
        candidate->transformation = parentMap.place(v[size_t(k)], v[(size_t(k) + 1) % v.size()]);
        candidate->parent = parent;
        candidate->edgeOffset = k;
        out.push_back(std::move(candidate));
    }
    return out;
}

std::shared_ptr<EdgeNeighborsOperation> EdgeNeighborsOperation::make(const std::shared_ptr<Edge>& edge, std::vector<Shapes> tools) {
    std::shared_ptr<EdgeNeighborsOperation> op(new EdgeNeighborsOperation());
    op->tools_ = std::move(tools);
    if (!edge) return op;
    op->edge_ = edge;
    // Only a placed tile's edges get a slot: nothing is glued to a candidate's.
    const auto tile = edge->shape.lock();
    if (!tile) return op;
    op->slot_ = edge->neighbors;
    figures();  // the table is complete before any worker reads it
    op->parentMap_ = parentEdgeMap(*edge, tile->transformation);
    op->valid_ = true;
    return op;
}

namespace {

// Both operations finish at once when the edge's tile is gone, though something
// else may keep the edge alive. They look without taking the tile: a tile must
// never be destroyed, with its layers, on the queue's thread.
bool tileIsGone(const std::weak_ptr<Edge>& edge) {
    const auto e = edge.lock();
    return !e || e->shape.expired();
}

}  // namespace

void EdgeNeighborsOperation::main() {
    if (!valid_ || tileIsGone(edge_)) return;
    const FigureTable& table = figures();
    for (Shapes kind : tools_) {
        if (kind == Shapes::multi) continue;
        if (isCancelled()) return;
        const auto generation = slot_->claim(kind);
        if (!generation) continue;
        const auto& figure = table.pointer(kind);
        slot_->publish(kind, *generation, gluedCandidates(figure, *parentMap_, edge_, 0, figure->variantCount));
    }
}

std::shared_ptr<EdgeMultiNeighborsOperation> EdgeMultiNeighborsOperation::make(const std::shared_ptr<Edge>& edge,
                                                                             const MultiShape& group) {
    std::shared_ptr<EdgeMultiNeighborsOperation> op(new EdgeMultiNeighborsOperation());
    if (!edge) return op;
    const auto tile = edge->shape.lock();
    if (!tile) return op;
    const auto generation = edge->neighbors->generation(Shapes::multi);
    if (!generation) return op;
    op->edge_ = edge;
    op->slot_ = edge->neighbors;
    op->parentMap_ = parentEdgeMap(*edge, tile->transformation);
    op->figure_ = group.figure();
    op->generation_ = *generation;
    op->valid_ = true;
    op->queuePriority = QueuePriority::low;
    return op;
}

void EdgeMultiNeighborsOperation::main() {
    if (isCancelled()) return;
    if (!valid_ || tileIsGone(edge_)) return;
    for (int k = 0; k < figure_->variantCount; ++k) {
        if (isCancelled()) return;
        // One candidate at a time, so the hover test can use the first ones early.
        if (!slot_->publish(Shapes::multi, generation_, gluedCandidates(figure_, *parentMap_, edge_, k, 1))) return;
    }
}

}  // namespace tavrik
