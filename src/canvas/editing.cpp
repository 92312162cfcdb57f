// Editing the tiling through the moving set: which tiles go with a grabbed
// one, carrying them in the move layers, deleting them with undo and
// bringing them back, copying them as a group, marks and grouping.
//
// Every walk over the parent tree or the group joins is a loop with an
// explicit stack, visiting in the order a depth-first recursion would: a
// chain of 100,000 tiles must not exhaust the call stack.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "canvas/add_tiles_edit.h"
#include "canvas/document_access.h"
#include "canvas/remove_tiles_edit.h"
#include "canvas/tile_set.h"
#include "canvas/view_controller.h"
#include "canvas/view_controller_impl.h"
#include "platform/check.h"
#include "platform/memory.h"
#include "platform/operation_queue.h"
#include "platform/undo_manager.h"
#include "tiling/edge_linking.h"

namespace tavrik {

namespace {

// Edits of this many tiles and more give back the memory they freed.
constexpr size_t kManyTiles = 10000;

std::shared_ptr<Shape> tileOf(const std::shared_ptr<Edge>& edge) { return edge ? edge->shape.lock() : nullptr; }

std::shared_ptr<Shape> joinedTile(const Edge& edge) { return tileOf(edge.join.lock()); }

// A depth-first pre-order walk from `start` over each tile's edges in turn:
// `step(edge)` gives the tile to walk into through that edge, or null to go
// on with the tile's next edge.
template <class Step>
void walkEdges(Shape& start, Step step) {
    struct Frame {
        Shape* tile;
        size_t edge;
    };
    std::vector<Frame> stack{{&start, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const auto& edges = f.tile->edges();
        if (f.edge >= edges.size()) {
            stack.pop_back();
            continue;
        }
        const auto& e = edges[f.edge++];
        if (Shape* next = step(e)) stack.push_back({next, 0});
    }
}

// Tiles flagged during one walk over the tiling: by position when every
// tile's index is its position, else by identity.
class TileFlags {
public:
    explicit TileFlags(const std::vector<std::shared_ptr<Shape>>& tiles) : tiles_(tiles) {
        for (size_t i = 0; i < tiles.size() && numbered_; ++i) numbered_ = tiles[i]->index == int64_t(i);
        if (numbered_) flags_.assign(tiles.size(), 0);
    }
    bool has(const Shape& t) const {
        if (const size_t i = slot(t); i != kNone) return flags_[i];
        return others_.count(&t) != 0;
    }
    void set(const Shape& t) {
        if (const size_t i = slot(t); i != kNone)
            flags_[i] = 1;
        else
            others_.insert(&t);
    }

private:
    static constexpr size_t kNone = SIZE_MAX;
    size_t slot(const Shape& t) const {
        if (!numbered_ || t.index < 0 || size_t(t.index) >= flags_.size() || tiles_[size_t(t.index)].get() != &t)
            return kNone;
        return size_t(t.index);
    }
    const std::vector<std::shared_ptr<Shape>>& tiles_;
    bool numbered_ = true;
    std::vector<char> flags_;
    std::unordered_set<const Shape*> others_;
};

// The status walks of a grab: which tiles go with the grabbed ones, and
// which come back to life through a neighbour that stays. On their own they
// run as written; marking a whole moving set shares one of these between its
// walks, which then also count the live tiles and skip what an earlier walk
// of the same marking has settled for good:
//   - a tile a marking walk has passed, while it is not live, has no live
//     tile below it (a revived tile leaves its old parent for a live one),
//     so walking its subtree again changes nothing;
//   - a grabbed tile whose neighbours are all grabbed, with only such
//     tiles below it, stays so (grabbed tiles are never revived and never
//     take new children), so a revival search through it finds nothing.
class StatusWalks {
public:
    StatusWalks() = default;
    explicit StatusWalks(const std::vector<std::shared_ptr<Shape>>& tiles)
        : walked_(std::in_place, tiles), sealed_(std::in_place, tiles) {
        for (const auto& t : tiles) {
            live_ += t->status() == ShapeStatus::live;
            moving_ += t->status() == ShapeStatus::moving;
        }
    }
    // With none live every other tile is moving or grabbed already, and
    // nothing can be revived: the walks would change nothing.
    bool anyLive() const { return !walked_ || live_ > 0; }
    // Only a moving tile is ever revived: with none, a revival search changes
    // nothing (as when every tile is grabbed, the last first).
    bool anyMoving() const { return !walked_ || moving_ > 0; }

    void set(Shape& t, ShapeStatus status) {
        if (walked_ && t.status() != status) {
            if (t.status() == ShapeStatus::live) --live_;
            if (status == ShapeStatus::live) ++live_;
            if (t.status() == ShapeStatus::moving) --moving_;
            if (status == ShapeStatus::moving) ++moving_;
        }
        t.setStatus(status);
    }

    void markMoving(Shape& start) {
        if (settled(start)) return;
        std::vector<Shape*> stack{&start};
        while (!stack.empty()) {
            Shape* t = stack.back();
            stack.pop_back();
            if (t->status() != ShapeStatus::marked) set(*t, ShapeStatus::moving);
            if (walked_) walked_->set(*t);
            // Children pushed last first, so the first edge's subtree is visited first.
            const auto& edges = t->edges();
            for (auto it = edges.rbegin(); it != edges.rend(); ++it)
                if (auto child = tileOf((*it)->edge.lock()); child && child.get() != t && !settled(*child))
                    stack.push_back(child.get());
        }
    }

    void spreadLive(Shape& start) {
        if (start.status() != ShapeStatus::live) return;
        walkEdges(start, [this](const std::shared_ptr<Edge>& e) -> Shape* {
            const auto j = e->join.lock();
            auto J = tileOf(j);
            if (!J || J->status() != ShapeStatus::moving) return nullptr;
            set(*J, ShapeStatus::live);
            if (auto P = J->parent.lock(); P && P != e) {
                J->parent = e;
                e->edge = j;
                J->edgeOffset = j->index();
                P->edge.reset();
            }
            return J.get();
        });
    }

    void reviveSubtree(Shape& start) {
        struct Frame {
            Shape* tile;
            size_t edge;
            bool sealable;  // grabbed, with only grabbed neighbours and sealed children so far
        };
        std::vector<Frame> stack;
        const auto push = [&](Shape& t) { stack.push_back({&t, 0, t.status() == ShapeStatus::marked}); };
        if (start.status() != ShapeStatus::live && !isSealed(start)) push(start);
        while (!stack.empty()) {
            Frame& f = stack.back();
            const auto& edges = f.tile->edges();
            if (f.edge >= edges.size()) {
                const bool sealed = f.sealable;
                if (sealed && sealed_) sealed_->set(*f.tile);
                stack.pop_back();
                if (!sealed && !stack.empty()) stack.back().sealable = false;
                continue;
            }
            const auto& e = edges[f.edge++];
            const auto J = joinedTile(*e);
            if (J && J->status() == ShapeStatus::live) {
                stack.pop_back();  // this tile's other edges are not visited
                if (!stack.empty()) stack.back().sealable = false;
                spreadLive(*J);
                continue;
            }
            if (J && J->status() != ShapeStatus::marked) f.sealable = false;
            if (auto child = tileOf(e->edge.lock()); child && child.get() != f.tile) {
                if (isSealed(*child)) continue;
                if (child->status() == ShapeStatus::live) {
                    f.sealable = false;
                    continue;
                }
                push(*child);  // a child that does not seal unseals this tile when its walk ends
            }
        }
    }

    void propagateStatus(Shape& tile) {
        for (const auto& e : tile.edges())
            if (auto child = tileOf(e->edge.lock()); child && child.get() != &tile) reviveSubtree(*child);
    }

private:
    bool settled(const Shape& t) const { return walked_ && t.status() != ShapeStatus::live && walked_->has(t); }
    bool isSealed(const Shape& t) const { return sealed_ && sealed_->has(t); }

    std::optional<TileFlags> walked_, sealed_;
    int64_t live_ = 0, moving_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Moving set

void ViewController::moveSelection() {
    marks_.moving().clear();
    for (const auto& tile : placed_.list())
        if (tile->marked) marks_.moving().push_back(tile);
    auto hovered = std::dynamic_pointer_cast<Shape>(search_.hovered());
    if (hovered && std::find(marks_.moving().begin(), marks_.moving().end(), hovered) == marks_.moving().end()) {
        marks_.moving().assign(1, hovered);
        if (hovered->hasGroupJoin()) collectGroup(*hovered);
    }
}

namespace {

// Every tile reachable from `start` over group-joined edges that `seen` does
// not hold yet, each once, in depth-first pre-order; `seen` takes them in.
void walkGroup(Shape& start, std::unordered_set<const Shape*>& seen, std::vector<std::shared_ptr<Shape>>& out) {
    walkEdges(start, [&](const std::shared_ptr<Edge>& e) -> Shape* {
        if (!e->groupJoin) return nullptr;
        auto S = joinedTile(*e);
        if (!S || !seen.insert(S.get()).second) return nullptr;
        out.push_back(S);
        return S.get();
    });
}

// The tile and every tile of its group.
std::vector<std::shared_ptr<Shape>> groupOf(const std::shared_ptr<Shape>& start) {
    std::vector<std::shared_ptr<Shape>> out{start};
    std::unordered_set<const Shape*> seen{start.get()};
    walkGroup(*start, seen, out);
    return out;
}

}  // namespace

void ViewController::collectGroup(Shape& start) {
    std::unordered_set<const Shape*> in;
    for (const auto& t : marks_.moving()) in.insert(t.get());
    in.insert(&start);
    walkGroup(start, in, marks_.moving());
}

void ViewController::markGroup(const std::shared_ptr<Shape>& tile, bool collect) {
    // The whole group is found first, so that a member already marked does
    // not cut off the members behind it.
    for (const auto& t : groupOf(tile)) {
        if (t->marked) continue;
        selectTile(t->index);
        if (collect) marks_.moving().push_back(t);
    }
}

void ViewController::unmarkGroup(const std::shared_ptr<Shape>& tile, bool collect) {
    for (const auto& t : groupOf(tile)) {
        if (!t->marked) continue;
        deselectTile(t->index);
        if (collect) marks_.moving().push_back(t);
    }
}

void ViewController::markMoving(Shape& start) { StatusWalks().markMoving(start); }

void ViewController::spreadLive(Shape& start) { StatusWalks().spreadLive(start); }

void ViewController::reviveSubtree(Shape& start) { StatusWalks().reviveSubtree(start); }

void ViewController::propagateStatus(Shape& tile) { StatusWalks().propagateStatus(tile); }

void ViewController::flipParentLink(const std::shared_ptr<Edge>& e) { tavrik::flipParentLink(e); }

void ViewController::reroot(Shape& X) {
    TileMembers members(marks_.moving());
    rerootAt(X, members);
}

void ViewController::markMovingTiles() {
    marks_.links().take(placed_.list());
    // A parentless grabbed tile hands the root to a child that stays, on
    // every path, so that a delete takes that tile only and not the tree.
    {
        TileMembers members(marks_.moving());
        for (const auto& g : marks_.moving())
            if (g->parent.expired()) rerootAt(*g, members);
    }
    const size_t grabbed = marks_.moving().size();
    StatusWalks walks(placed_.list());
    for (size_t i = 0; i < grabbed; ++i) {
        Shape& g = *marks_.moving()[i];
        if (walks.anyLive()) walks.markMoving(g);
        walks.set(g, ShapeStatus::marked);
        if (walks.anyLive() && walks.anyMoving()) walks.propagateStatus(g);
    }
    for (const auto& tile : placed_.list())
        if (tile->status() == ShapeStatus::moving) marks_.moving().push_back(tile);
}

namespace {

// The layers a tile has of its twelve, in the order they are moved, with
// their container (an index into the nine): its face and border, and the
// families made for every tile.
using RoutedLayerGetter = const std::shared_ptr<ShapeLayer>& (Shape::*)();
constexpr struct {
    Shape::LayerName name;
    RoutedLayerGetter get;
    int container;
} kRoutes[] = {{Shape::LayerName::face, &Shape::layer, 0},
               {Shape::LayerName::border, &Shape::borderLayer, 1},
               {Shape::LayerName::balls, &Shape::ballsLayer, 2},
               {Shape::LayerName::pattern3, &Shape::patternLayer3, 3},
               {Shape::LayerName::pattern, &Shape::patternLayer, 3},
               {Shape::LayerName::pattern2, &Shape::patternLayer2, 4},
               {Shape::LayerName::star3, &Shape::starPatternLayer3, 5},
               {Shape::LayerName::star, &Shape::starPatternLayer, 5},
               {Shape::LayerName::star2, &Shape::starPatternLayer2, 6},
               {Shape::LayerName::angle3, &Shape::angleLayer3, 7},
               {Shape::LayerName::angle, &Shape::angleLayer, 7},
               {Shape::LayerName::angle2, &Shape::angleLayer2, 8}};

template <typename F>
void forEachRoutedLayer(Shape& t, F&& f) {
    for (const auto& r : kRoutes) {
        // The face and border always; the others as they were made.
        if (r.container > 1 && !t.existingLayer(r.name)) continue;
        f((t.*r.get)(), r.container);
    }
}

// Takes the tiles' routed layers out of whatever containers hold them, one
// pass per container instead of a search of the container per layer.
void detachRoutedLayers(const std::vector<std::shared_ptr<Shape>>& tiles) {
    // The containers are few: count per container how many of its layers leave.
    std::vector<std::pair<Layer*, size_t>> from;
    for (const auto& t : tiles)
        forEachRoutedLayer(*t, [&](const std::shared_ptr<ShapeLayer>& l, int) {
            Layer* up = l->superlayer();
            if (!up) return;
            auto it = std::find_if(from.begin(), from.end(), [up](const auto& f) { return f.first == up; });
            if (it == from.end())
                from.emplace_back(up, 1);
            else
                ++it->second;
        });
    // A container left empty (all of it moves) needs no look-up per layer.
    std::unordered_set<const Layer*> leaving;
    for (const auto& [container, count] : from) {
        if (count == container->sublayers().size()) continue;
        if (leaving.empty())
            for (const auto& t : tiles)
                forEachRoutedLayer(*t, [&](const std::shared_ptr<ShapeLayer>& l, int) { leaving.insert(l.get()); });
        break;
    }
    for (const auto& [container, count] : from) {
        if (count == container->sublayers().size())
            container->removeSublayersIf([](const Layer&) { return true; });
        else
            container->removeSublayersIf([&](const Layer& l) { return leaving.count(&l) != 0; });
    }
}

// Puts the tiles' routed layers last in their containers, in the order the
// tiles come and then the order above: one pass per container.
void attachRoutedLayers(const std::vector<std::shared_ptr<Shape>>& tiles, const std::array<Layer*, 9>& into) {
    std::array<std::vector<std::shared_ptr<Layer>>, 9> lists;
    for (auto& list : lists) list.reserve(tiles.size());
    for (const auto& t : tiles)
        forEachRoutedLayer(*t, [&](const std::shared_ptr<ShapeLayer>& l, int k) { lists[size_t(k)].push_back(l); });
    for (size_t k = 0; k < into.size(); ++k) into[k]->addSublayers(std::move(lists[k]));
}

// The tiles' routed layers as forEachRoutedLayer gives them, read only: a
// face or border not made yet is given as null.
template <typename F>
void forEachMadeRoutedLayer(const Shape& t, F&& f) {
    for (const auto& r : kRoutes) {
        const ShapeLayer* l = t.existingLayer(r.name);
        if (l || r.container <= 1) f(l, r.container);
    }
}

// When each of the containers `from` holds exactly the tiles' routed layers,
// in the order attaching them would give, and the containers `into` are
// empty, hands every container's whole list over, which takes the same few
// steps for any number of tiles: the drag of a whole tiling. Answers
// whether it did.
bool handOverRoutedLayers(const std::vector<std::shared_ptr<Shape>>& tiles, const std::array<Layer*, 9>& from,
                          const std::array<Layer*, 9>& into) {
    std::array<const std::vector<std::shared_ptr<Layer>>*, 9> lists;
    for (size_t k = 0; k < from.size(); ++k) {
        if (!into[k]->sublayers().empty()) return false;
        lists[k] = &from[k]->sublayers();
    }
    // Runs of tiles read on every thread, twice: how many layers each run
    // routes to each container, which tells where its layers must lie; then
    // whether they lie there. A tile without its face or border is not
    // handed over (attaching it makes them).
    using Counts = std::array<uint32_t, 9>;
    constexpr size_t kRun = 256;
    const size_t runs = (tiles.size() + kRun - 1) / kRun;
    std::vector<Counts> at(runs, Counts{});
    std::atomic<bool> same{true};
    parallelFor(runs, [&](size_t r) {
        for (size_t i = r * kRun, end = std::min(tiles.size(), i + kRun); i < end; ++i)
            forEachMadeRoutedLayer(*tiles[i], [&](const ShapeLayer* l, int k) {
                if (!l) same.store(false, std::memory_order_relaxed);
                ++at[r][size_t(k)];
            });
    });
    if (!same) return false;
    Counts total{};
    for (Counts& c : at)
        for (size_t k = 0; k < c.size(); ++k) std::swap(c[k], total[k]), total[k] += c[k];
    for (size_t k = 0; k < from.size(); ++k)
        if (total[k] != lists[k]->size()) return false;
    parallelFor(runs, [&](size_t r) {
        Counts next = at[r];
        for (size_t i = r * kRun, end = std::min(tiles.size(), i + kRun); i < end; ++i)
            forEachMadeRoutedLayer(*tiles[i], [&](const ShapeLayer* l, int k) {
                if ((*lists[size_t(k)])[next[size_t(k)]++].get() != l) same.store(false, std::memory_order_relaxed);
            });
    });
    if (!same) return false;
    for (size_t k = 0; k < from.size(); ++k) from[k]->moveSublayersTo(*into[k]);
    return true;
}

}  // namespace

void ViewController::Impl::attachTiles(ViewController& c, const std::vector<std::shared_ptr<Shape>>& tiles) {
    attachRoutedLayers(tiles, c.layers_.resting());
}


void ViewController::dragMovingTiles(Point offset) {
    layers_.move()->setPosition(offset);
    if (layers_.marks()->hidden()) return;
    layers_.marks()->setHidden(true);
    const auto into = layers_.dragged();
    if (handOverRoutedLayers(marks_.moving(), layers_.resting(), into)) return;
    detachRoutedLayers(marks_.moving());
    attachRoutedLayers(marks_.moving(), into);
}

void ViewController::resetMoveLayer() {
    layers_.move()->setPosition({0, 0});
    layers_.move()->setTransform(AffineTransform::identity());
    // Tiles whose layers never left the canvas only need their status back.
    std::vector<std::shared_ptr<Shape>> away;
    for (const auto& t : marks_.moving())
        if (t->layer()->superlayer() != layers_.tiles().get()) away.push_back(t);
    if (away.size() == marks_.moving().size() && handOverRoutedLayers(away, layers_.dragged(), layers_.resting())) {
        for (const auto& t : marks_.moving()) t->setStatus(ShapeStatus::live);
    } else {
        detachRoutedLayers(away);
        for (const auto& t : marks_.moving()) t->setStatus(ShapeStatus::live);
        attachRoutedLayers(away, layers_.resting());
    }
    updateCrossingVisibility();
}

void ViewController::hideCrossingLayers() {
    Transaction now;
    now.setDisableActions(true);
    layers_.crossings()->setHidden(true);
    layers_.starCrossings()->setHidden(true);
    layers_.angleCrossings()->setHidden(true);
}

void ViewController::updateCrossingVisibility() {
    layers_.crossings()->setHidden(layers_.pattern()->hidden());
    layers_.starCrossings()->setHidden(layers_.star()->hidden());
    layers_.angleCrossings()->setHidden(layers_.angle()->hidden());
}

// ---------------------------------------------------------------------------
// Removal and restoring: the edits do the work on the list and the tree,
// the canvas what that means for its layers, hover and counts.

class ViewController::Impl::Tiles final : public TileSet {
public:
    explicit Tiles(ViewController& c) : c_(c) {}

    std::vector<std::shared_ptr<Shape>>& tileList() override { return c_.placed_.list(); }
    bool resting(const Shape& tile) const override {
        return const_cast<Shape&>(tile).layer()->superlayer() == c_.layers_.tiles().get();
    }
    void tilesRemoved(const std::vector<std::shared_ptr<Shape>>& tiles) override {
        detachRoutedLayers(tiles);
        c_.search_.tilesRemoved();
    }

    void willRestore() override {
        c_.impl_->cancelAll(c_);
        c_.impl_->makeShownFamilies(c_);
        c_.search_.invalidate();
    }
    void styleRestored(Shape& T, bool laidAnew) override {
        // The document's settings read the tiles: read once the list is
        // whole again, once for all the tiles.
        if (!styleRead_ && c_.document()) style_ = canvas_document::settings(*c_.document());
        styleRead_ = true;
        T.updateLayer();
        T.borderWidth = c_.style_.borderWidth;
        T.updateBorderWidth();
        if (style_) {
            T.setStrokeColor(style_->strokeColor);
            T.setStrokeColor2(style_->strokeColor2);
            T.borderColor = style_->borderColor;
            T.updateBorderColor();
        }
        c_.impl_->makeFamilies(c_, T, false);
        // Only a tile laid anew on an empty canvas is placed as a new tile
        // is; the others come back without touching the recent kinds.
        if (laidAnew) addRecentTool(T.figure().tool);
    }
    void tilesRestored(const std::vector<std::shared_ptr<Shape>>& restored) override {
        attachRoutedLayers(restored, c_.layers_.resting());
        if (!restored.empty()) {
            // As for a placement: the highlight and the empty canvas's candidates go.
            c_.clearHover();
            c_.search_.freeCandidates().clear();
        }
        c_.placed_.added() = restored;
        c_.commitAddedTiles();
        c_.updateMarkLayer();
    }

    void markForRemoval(std::vector<std::shared_ptr<Shape>>& tiles) override {
        c_.marks_.moving().swap(tiles);
        c_.markMovingTiles();
        c_.marks_.moving().swap(tiles);
    }
    void deleteTiles(std::vector<std::shared_ptr<Shape>> tiles) override {
        c_.marks_.moving() = std::move(tiles);
        c_.deleteMovingTiles();
        c_.updateHover(false);
    }

private:
    ViewController& c_;
    std::optional<DocumentSettings> style_;
    bool styleRead_ = false;
};

void ViewController::Impl::dropTiles(ViewController& c) {
    cancelAll(c);
    c.clearHover();
    c.search_.setHovered(nullptr);
    // Wherever an edit left them, the routed layers leave their containers.
    detachRoutedLayers(c.placed_.list());
    c.placed_.list().clear();
    c.marks_.moving().clear();
    c.placed_.added().clear();
    c.marks_.removal().reset();
    c.marks_.links().clear();
    c.layers_.move()->setPosition({0, 0});
    c.layers_.move()->setTransform(AffineTransform::identity());
    c.layers_.marks()->setPath(Path());
    c.layers_.marks()->setHidden(false);
    c.updateCrossingVisibility();
    c.search_.tilesRemoved();
}

void ViewController::deleteMovingTiles() {
    marks_.removal() = std::make_shared<RemoveTilesEdit>(marks_.links().changes(placed_.list()));
    const size_t before = placed_.list().size();
    Impl::Tiles set(*this);
    marks_.removal()->apply(set, marks_.moving());
    const bool many = before - placed_.list().size() >= kManyTiles;
    registerRemovedTiles();
    bool builtGroup = false;
    if (marks_.moving().size() > 1 && pointer_.action == DragAction::cutAndPaste) {
        auto hovered = std::dynamic_pointer_cast<Shape>(search_.hovered());
        auto selected = hovered && std::find(marks_.moving().begin(), marks_.moving().end(), hovered) != marks_.moving().end() ? hovered
                                                                                                      : marks_.moving().front();
        setMultiShape(MultiShape::make(selected, marks_.moving()));
        builtGroup = true;
    }
    marks_.moving().clear();  // the removal renumbered the tiles
    updateBorder();
    resetNeighborChecks(selectedToolList());
    if (builtGroup)
        selectTools({Shapes::multi});
    else if (placed_.list().empty())
        updateNeighborModels();
    updateCounts();
    search_.setHovered(nullptr);
    layers_.hover()->setHidden(true);
    layers_.hover()->setPath(Path());
    if (!host_ || !(host_->modifierFlags() & modifier::control)) updateTransform(true, 1);
    // The removed tiles are freed by now (unless a copied group keeps them).
    if (many) releaseFreeMemory();
}

void ViewController::registerRemovedTiles() {
    if (const std::shared_ptr<const RemoveTilesEdit> edit = std::move(marks_.removal()); edit && !edit->empty()) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        canvas_document::registerUndo(undoManager_, this, edit->actionName(), [weak, edit] {
            if (auto c = weak.lock()) Impl::revert(*c, *edit);
        });
    }
    updateMarkLayer();
}

void ViewController::Impl::revert(ViewController& c, const AddTilesEdit& edit) {
    c.marks_.moving().clear();
    Tiles set(c);
    edit.revert(set);
}

void ViewController::Impl::revert(ViewController& c, const RemoveTilesEdit& edit) {
    Tiles set(c);
    edit.revert(set);
}

void ViewController::removeTiles(const std::vector<int64_t>& indices) { Impl::revert(*this, AddTilesEdit(indices)); }

void ViewController::restore(const std::vector<ShapeInfo>& records) {
    Impl::Tiles set(*this);
    AddTilesEdit::putBack(set, records, {});
}

// ---------------------------------------------------------------------------
// Copying as a group

void ViewController::groupMovingTiles() {
    auto hovered = std::dynamic_pointer_cast<Shape>(search_.hovered());
    if (marks_.moving().size() == 1) {
        pickUp(*marks_.moving().front());
    } else if (marks_.moving().size() > 1) {
        std::vector<std::shared_ptr<Shape>> copies;
        copies.reserve(marks_.moving().size());
        for (const auto& t : marks_.moving()) copies.push_back(t->copy());
        // Each copy joined with every copy whose box it touches, in list
        // order, found through a grid of the boxes.
        const auto touching = overlappingBoxes(copies);
        for (size_t a = 0; a < copies.size(); ++a)
            for (size_t b : touching[a]) copies[a]->joinEdges(*copies[b]);
        size_t at = 0;
        if (hovered) {
            auto it = std::find(marks_.moving().begin(), marks_.moving().end(), hovered);
            if (it != marks_.moving().end()) at = size_t(it - marks_.moving().begin());
        }
        setMultiShape(MultiShape::make(copies[at], copies));
        selectTools({Shapes::multi});
    } else if (hovered) {
        pickUp(*hovered);
    }
    marks_.moving().clear();
}

// ---------------------------------------------------------------------------
// Marks

namespace {

// The outline of the marked tiles after undoing or redoing mark changes:
// once for the whole group, however many tiles it changes.
void refreshMarkLayerAfterGroup(ViewController& c) {
    UndoManager* manager = c.undoManager();
    if (!manager) {
        c.updateMarkLayer();
        return;
    }
    std::weak_ptr<ViewController> weak = c.weak_from_this();
    manager->runOnceAfterGroup(c.layers().marks().get(), [weak] {
        if (auto canvas = weak.lock()) canvas->updateMarkLayer();
    });
}

}  // namespace

void ViewController::selectTile(int64_t i) {
    if (i < 0 || size_t(i) >= placed_.list().size()) return;
    Shape& t = *placed_.list()[size_t(i)];
    if (t.marked) return;
    t.marked = true;
    std::weak_ptr<ViewController> weak = weak_from_this();
    canvas_document::registerUndo(undoManager_, this, "Select Tile", [weak, i] {
        if (auto c = weak.lock()) {
            c->deselectTile(i);
            refreshMarkLayerAfterGroup(*c);
        }
    });
}

void ViewController::deselectTile(int64_t i) {
    if (i < 0 || size_t(i) >= placed_.list().size()) return;
    Shape& t = *placed_.list()[size_t(i)];
    if (!t.marked) return;
    t.marked = false;
    std::weak_ptr<ViewController> weak = weak_from_this();
    canvas_document::registerUndo(undoManager_, this, "Deselect Tile", [weak, i] {
        if (auto c = weak.lock()) {
            c->selectTile(i);
            refreshMarkLayerAfterGroup(*c);
        }
    });
}

void ViewController::selectAll(ModifierFlags modifiers) {
    const size_t n = placed_.list().size();
    for (size_t i = 0; i < n && i < placed_.list().size(); ++i) {
        if (modifiers & modifier::option)
            deselectTile(int64_t(i));
        else
            selectTile(int64_t(i));
    }
    updateMarkLayer();
}

void ViewController::selectTiles(Shapes kind) {
    for (const auto& t : placed_.list())
        if (t->figure().tool == kind && !t->hasGroupJoin()) selectTile(t->index);
}

void ViewController::selectTiles(Shapes kind, int64_t variant) {
    for (const auto& t : placed_.list())
        if (t->figure().tool == kind && !t->hasGroupJoin() && t->variant() == variant) selectTile(t->index);
}

void ViewController::selectSimilar(Shapes kind, const Color& color) {
    for (const auto& t : placed_.list())
        if (t->figure().tool == kind && t->shapeColor() == color && !t->hasGroupJoin()) selectTile(t->index);
}

void ViewController::selectSimilar(const Color& color) {
    for (const auto& t : placed_.list())
        if (t->shapeColor() == color) selectTile(t->index);
}

void ViewController::Impl::commitRubberband(ViewController& c, const Path& band, bool option, bool keep) {
    const auto& tiles = c.placed_.list();
    const size_t n = tiles.size();
    bool numbered = true;
    for (size_t i = 0; i < n && numbered; ++i) numbered = tiles[i]->index == int64_t(i);
    const auto positionOf = [&](const Shape& t) {
        return t.index >= 0 && size_t(t.index) < n && tiles[size_t(t.index)].get() == &t ? size_t(t.index) : n;
    };

    // Groups as the tiles their group joins connect. Where every join of a
    // group is made from both sides, a walk from any member reaches all of
    // them, so a group's marks change all at once and its state says what
    // each member's mark is. A group joined from one side only reaches
    // different members from different tiles: it is walked member by member.
    std::vector<uint32_t> up(n);
    for (size_t i = 0; i < n; ++i) up[i] = uint32_t(i);
    const auto find = [&](size_t i) {
        while (up[i] != i) i = up[i] = up[up[i]];
        return i;
    };
    std::vector<char> walked(n, !numbered);  // by tile, then by group
    for (size_t i = 0; i < n; ++i)
        for (const auto& e : tiles[i]->edges()) {
            if (!e->groupJoin) continue;
            const auto f = e->join.lock();
            const auto J = tileOf(f);
            if (!J) continue;
            const size_t j = positionOf(*J);
            if (j == n) {
                walked[i] = 1;
                continue;
            }
            up[find(i)] = uint32_t(find(j));
            if (!f->groupJoin || f->join.lock() != e) walked[i] = 1;
        }
    enum : char { asFound, allMarked, allClear };
    std::vector<char> state(n, asFound);
    std::vector<uint32_t> members(n, 0), markedMembers(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const size_t r = find(i);
        ++members[r];
        markedMembers[r] += tiles[i]->marked;
        if (walked[i]) walked[r] = 1;
    }

    // The name of the last change in turn order names the undo action.
    const char* lastChange = nullptr;
    bool registered = false;
    const auto setMark = [&](size_t index, bool mark) {
        if (index >= n || tiles[index]->marked == mark) return;
        mark ? c.selectTile(int64_t(index)) : c.deselectTile(int64_t(index));
        registered = true;
    };
    const Rect box = band.boundingBox();
    for (size_t i = 0; i < n; ++i) {
        const auto& t = tiles[i];
        const Vertex centre = t->center();
        // Outside the band's box a point is outside the band.
        const bool inside = centre.x >= box.minX() && centre.x <= box.maxX() && centre.y >= box.minY() &&
                            centre.y <= box.maxY() && band.contains(toPoint(centre), FillRule::nonZero);
        if (!inside && keep) continue;
        const size_t r = find(i);
        if (walked[r]) {
            const bool mark = inside && (!option || !t->marked);
            const auto group = t->hasGroupJoin() ? groupOf(t) : std::vector<std::shared_ptr<Shape>>{t};
            for (const auto& m : group) {
                if (m->marked == mark) continue;
                const size_t at = size_t(m->index);
                if (at < n && tiles[at]->marked != mark) lastChange = mark ? "Select Tile" : "Deselect Tile";
                setMark(at, mark);
            }
            continue;
        }
        const bool now = state[r] == asFound ? t->marked : state[r] == allMarked;
        const bool mark = inside && (!option || !now);
        const bool changes = mark ? state[r] == allClear || (state[r] == asFound && markedMembers[r] < members[r])
                                  : state[r] == allMarked || (state[r] == asFound && markedMembers[r] > 0);
        if (changes) lastChange = mark ? "Select Tile" : "Deselect Tile";
        state[r] = mark ? allMarked : allClear;
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t r = find(i);
        if (!walked[r] && state[r] != asFound) setMark(i, state[r] == allMarked);
    }
    if (registered && lastChange && c.undoManager_ && !canvas_document::isUndoing(c.undoManager_))
        c.undoManager_->setActionName(lastChange);
}

void ViewController::pickUp(Shape& t) {
    style_.marked = t.marked;
    const Color c = t.shapeColor();
    const Color before = style_.shapeColor;
    shapeColorWillChange(c);
    style_.shapeColor = c;
    shapeColorDidChange(before);
    style_.fillColor = t.fillColor();
    style_.fillColor2 = t.fillColor2();
    const Shapes k = t.figure().tool;
    const ModifierFlags now = host_ ? host_->modifierFlags() : 0;
    if (now & modifier::shift) {
        if (!selectedTools_.count(k)) addTools({k});
    } else if (!(selectedTools_.size() == 1 && selectedTools_.count(k))) {
        selectTools({k});
    }
}

// ---------------------------------------------------------------------------
// Edit menu

void ViewController::deleteSelection() {
    moveSelection();
    markMovingTiles();
    deleteMovingTiles();
    hoverHitTest(canvasPoint(pointer_.location));
    // The hover test changes the drag action only when the highlight changes.
    updateHover(false);
    if (host_) host_->requestRedraw();
}

void ViewController::group() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    canvas_document::registerUndo(undoManager_, this, "Group Shapes", [weak] {
        if (auto c = weak.lock()) c->ungroup();
    });
    for (const auto& t : placed_.list()) {
        if (!t->marked) continue;
        bool any = false;
        for (const auto& e : t->edges()) {
            auto J = joinedTile(*e);
            if (J && J->marked) {
                e->groupJoin = true;
                any = true;
            }
        }
        if (any) t->updateBorderPath();
    }
    updateMarkLayer();
    if (host_) host_->requestRedraw();
}

void ViewController::ungroup() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    canvas_document::registerUndo(undoManager_, this, "Ungroup Shapes", [weak] {
        if (auto c = weak.lock()) c->group();
    });
    for (const auto& t : placed_.list()) {
        if (!t->marked) continue;
        bool any = false;
        for (const auto& e : t->edges()) {
            if (e->join.expired()) continue;
            e->groupJoin = false;
            any = true;
        }
        if (any) t->updateBorderPath();
    }
    updateMarkLayer();
    if (host_) host_->requestRedraw();
}

}  // namespace tavrik
