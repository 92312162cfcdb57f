#pragma once

// The pieces a tile on the canvas is made of: a figure laid by an affine
// transformation with its ring of edges, candidates offered at free edges,
// the edges with their links to glued tiles, and snapshots for undo.
//
// Ownership: a tile owns its edges (shared_ptr); every link between edges and
// from an edge to a tile is weak and reads as absent once the other side is
// gone. An edge owns the candidates computed for it.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"
#include "tiling/figure.h"
#include "tiling/shapes.h"

namespace tavrik {

class Edge;
class Shape;
class NeighborModel;

class ShapeModel : public std::enable_shared_from_this<ShapeModel> {
public:
    static constexpr double scale = 20;  // canvas points per figure unit of a root tile
    static constexpr double copyDistanceSquared = 3200;
    static constexpr double cutDistanceSquared = 7200;

    explicit ShapeModel(std::shared_ptr<const Figure> figure);
    virtual ~ShapeModel();
    ShapeModel(const ShapeModel&) = delete;
    ShapeModel& operator=(const ShapeModel&) = delete;

    const std::shared_ptr<const Figure>& figurePtr() const { return figure_; }
    const Figure& figure() const { return *figure_; }

    std::weak_ptr<Edge> parent;  // the parent tile's edge this tile is glued to
    int edgeOffset = 0;          // this tile's own edge glued to the parent
    AffineTransform transformation;

    // Lazy, built on first read and kept; changing the transformation later
    // leaves them as they were, for the caller to mind.
    const std::vector<std::shared_ptr<Edge>>& edges() const;
    const std::vector<Line>& border() const;
    const Box& bounds() const;  // widened by 2⁻⁹
    Vertex center() const;

    std::vector<std::shared_ptr<Edge>> makeEdges() const;
    std::vector<Line> makeBorder() const;
    Box makeBounds() const;

protected:
    void setCachedCenter(Vertex center) const { center_ = center; }
    void setCachedBorder(std::vector<Line> border) const { border_ = std::move(border); }

private:
    std::shared_ptr<const Figure> figure_;
    mutable std::optional<std::vector<std::shared_ptr<Edge>>> edges_;
    mutable std::optional<std::vector<Line>> border_;
    mutable std::optional<Box> bounds_;
    mutable std::optional<Vertex> center_;

    friend class Shape;
};

enum class Checked { unknown, ok, overlapping };

// A candidate offered at a free edge, with its overlap verdict.
class NeighborModel : public ShapeModel {
public:
    using ShapeModel::ShapeModel;
    Checked checked = Checked::unknown;
};

using NeighborList = std::vector<std::shared_ptr<NeighborModel>>;

// The candidates of one edge, per kind: where background operations hand
// their results to the main thread. Each entry carries a generation number;
// a worker claims an entry, builds its candidates privately and publishes
// them only if the entry still has the generation it claimed, so results for
// an entry that was removed or replaced meanwhile are dropped. The lock is
// held only to read or swap lists, never while computing. After a candidate
// is published only the main thread touches it.
class NeighborSlot {
public:
    // A kind present (also with an empty list) is never computed again.
    bool has(Shapes kind) const;
    bool empty() const;
    // The candidates of a kind, in edge offset order; empty when absent.
    NeighborList candidates(Shapes kind) const;

    // Worker: makes the kind present with an empty list and returns its
    // generation, or nothing when the kind is present already.
    std::optional<uint64_t> claim(Shapes kind);
    // Worker: appends to the kind's list if it still has that generation.
    bool publish(Shapes kind, uint64_t generation, NeighborList candidates);
    // The generation of a kind's entry, if present.
    std::optional<uint64_t> generation(Shapes kind) const;

    // Main thread: give a kind an empty entry when it has none (a new generation).
    uint64_t preset(Shapes kind);
    // Main thread: drop a kind's entry, or every entry.
    void remove(Shapes kind);
    void clear();
    // Main thread: set a kind's list outright (a new generation).
    void set(Shapes kind, NeighborList candidates);

private:
    struct Entry {
        uint64_t generation;
        NeighborList list;
    };
    void counted() { count_.store(entries_.size(), std::memory_order_release); }

    mutable std::mutex mutex_;
    uint64_t nextGeneration_ = 1;
    std::map<Shapes, Entry> entries_;
    // The number of entries, readable without the lock: linking thousands of
    // edges asks mostly whether there is anything to drop.
    std::atomic<size_t> count_{0};
};

// An edge's candidates, made on first use: most edges of a tiling are glued
// and never get any. Made on the main thread, or by the one task that owns
// the edge while a tiling is linked. Shared with the operations that fill it.
class NeighborSlotRef {
public:
    NeighborSlotRef() = default;
    NeighborSlotRef(const NeighborSlotRef&) = delete;
    NeighborSlotRef& operator=(const NeighborSlotRef&) = delete;
    NeighborSlot* operator->() const { return &slot(); }
    NeighborSlot& operator*() const { return slot(); }
    operator std::shared_ptr<NeighborSlot>() const {
        slot();
        return slot_;
    }
    // Whether there is no candidate, and dropping them all, without making a slot.
    bool empty() const { return !slot_ || slot_->empty(); }
    void clear() const {
        if (slot_) slot_->clear();
    }
    // The slot if it has been made.
    NeighborSlot* existing() const { return slot_.get(); }

private:
    NeighborSlot& slot() const;
    mutable std::shared_ptr<NeighborSlot> slot_;
};

// The edges of one tile live in one block, freed when the last of them is
// let go: links to them read as absent once the tile's edges are gone.
class Edge {
public:
    Edge() = default;
    explicit Edge(Vertex start) : vertex(start) {}
    Edge(const Edge&) = delete;
    Edge& operator=(const Edge&) = delete;

    Vertex vertex;               // start point in the owning figure's units; ends at next's vertex
    std::weak_ptr<Edge> edge;    // the child's edge glued onto this one (parent side only)
    std::weak_ptr<Edge> join;    // the edge glued to this one, on both sides
    bool groupJoin = false;      // the glue lies inside a copied or grouped set of tiles
    std::weak_ptr<Edge> next;    // the following edge of the same tile
    std::weak_ptr<Shape> shape;  // the placed tile owning this edge; absent for a candidate's
    NeighborSlotRef neighbors;   // candidates per kind

    // Glues the other edge's tile as a child onto this edge.
    void joinChild(const std::shared_ptr<Edge>& child);
    // The position of this edge in its tile's edges; the tile must exist.
    int index() const;
    // This edge, shared as its tile's edges hold it (none for an edge made alone).
    std::shared_ptr<Edge> shared_from_this() const { return self_.lock(); }
    std::weak_ptr<Edge> weak_from_this() const { return self_; }

private:
    friend class ShapeModel;
    std::weak_ptr<Edge> self_;
    mutable int index_ = -1;
};

// One chain of consecutive open edges, used while a copied group is turned into one figure.
struct Edges {
    std::vector<std::shared_ptr<Edge>> edges;
    bool used = false;
    std::weak_ptr<Edges> next;
};

// A value snapshot of a placed tile, kept by undo and paste.
struct ShapeInfo {
    int parentShapeIndex = 0;
    int parentEdgeIndex = 0;
    int index = 0;
    int tag = 0;  // the kind's raw value
    int edgeOffset = 0;
    bool marked = false;
    Color fillColor;
    Color fillColor2;
    Color shapeColor;
    std::vector<bool> groupJoins;
    // A root tile's record would otherwise read like one glued to edge 0 of
    // tile 0: keep whether it had a parent and, if not, where it lay.
    bool hadParent = false;
    AffineTransform transformation;

    static ShapeInfo of(const Shape& shape);
};

// F(A→B): takes (0,0) to a and (1,0) to b, turning and scaling by b − a.
AffineTransform edgeMap(Vertex a, Vertex b);

// The parent side of a glue: F(n→v) of the parent edge v→n and the parent
// tile's transformation. They are kept apart so that every child is placed by
// one grouping, (F(s→e)⁻¹ then F(n→v)) then the parent's transformation: the
// last digits of a long chain of tiles, and of the files written from it,
// depend on it.
struct ParentPlacement {
    AffineTransform toParentEdge;  // F(n→v)
    AffineTransform parentTransformation;

    ParentPlacement(Vertex v, Vertex n, const AffineTransform& parentTransformation);
    // Where a child glued by its own edge s→e lies.
    AffineTransform place(Vertex s, Vertex e) const;
    // The same for a child's edge 0, which runs from (0,0) to (1,0).
    AffineTransform placeByFirstEdge() const;
};

// Where a child glued by its own edge s→e onto the parent edge v→n lies; without
// its own edge, as if glued by an edge from (0,0) to (1,0).
AffineTransform gluingTransformation(Vertex v, Vertex n, const AffineTransform& parentTransformation, Vertex s, Vertex e,
                                     bool applyOwnEdge = true);

}  // namespace tavrik
