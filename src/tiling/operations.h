#pragma once

// The background search for glue candidates. An operation takes everything
// it reads on the main thread when it is made: the edge's candidate slot, the
// map that places a candidate on that edge, and immutable figures (catalogue
// figures, or a snapshot of a copied group's). It owns no tile, no group and
// nothing that carries layers, and hands its results over through the slot.

#include <memory>
#include <optional>
#include <vector>

#include "platform/operation_queue.h"
#include "tiling/shape_model.h"

namespace tavrik {

class MultiShape;

// A canvas's serial queue for the neighbour search, created on first use.
class Operations {
public:
    OperationQueue& neighborQueue();

private:
    std::unique_ptr<OperationQueue> neighborQueue_;
};

// The process-wide queue for exports and thumbnails, two at a time.
OperationQueue& exportQueue();

// The part of the gluing transformation that depends on the parent edge.
ParentPlacement parentEdgeMap(const Edge& edge, const AffineTransform& tileTransformation);

// Candidates of one figure glued by each own edge k < variantCount onto the edge.
NeighborList gluedCandidates(const std::shared_ptr<const Figure>& figure, const ParentPlacement& parentMap,
                             const std::weak_ptr<Edge>& parent, int firstOffset, int count);

class EdgeNeighborsOperation : public Operation {
public:
    // Made on the main thread; a border edge without a tile or next edge gives
    // an operation that does nothing.
    static std::shared_ptr<EdgeNeighborsOperation> make(const std::shared_ptr<Edge>& edge, std::vector<Shapes> tools);

    const std::vector<Shapes>& tools() const { return tools_; }
    const std::weak_ptr<Edge>& edge() const { return edge_; }

protected:
    void main() override;

private:
    EdgeNeighborsOperation() = default;
    std::weak_ptr<Edge> edge_;
    std::shared_ptr<NeighborSlot> slot_;
    std::optional<ParentPlacement> parentMap_;
    std::vector<Shapes> tools_;
    bool valid_ = false;
};

class EdgeMultiNeighborsOperation : public Operation {
public:
    // Made on the main thread after the edge's group entry was preset; its
    // candidates land only in that entry, so results for a group that has
    // been replaced meanwhile are dropped.
    static std::shared_ptr<EdgeMultiNeighborsOperation> make(const std::shared_ptr<Edge>& edge, const MultiShape& group);

protected:
    void main() override;

private:
    EdgeMultiNeighborsOperation() = default;
    std::weak_ptr<Edge> edge_;
    std::shared_ptr<NeighborSlot> slot_;
    std::optional<ParentPlacement> parentMap_;
    std::shared_ptr<const Figure> figure_;
    uint64_t generation_ = 0;
    bool valid_ = false;
};

}  // namespace tavrik
