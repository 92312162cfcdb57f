// Placing candidates as tiles (one tile or a pasted group), committing them
// as one undo step, taking them away again for undo, and the input events.

#include <algorithm>
#include <cmath>
#include <deque>

#include "canvas/add_tiles_edit.h"
#include "canvas/document_access.h"
#include "canvas/view_controller.h"
#include "canvas/view_controller_impl.h"
#include "platform/check.h"
#include "tiling/catalogue.h"
#include "tiling/edge_linking.h"

namespace tavrik {

namespace {

// A new tile of a copied group: the template's kind and colours, glued by
// the template's edge `edgeOffset`; its parent is set by the caller.
std::shared_ptr<Shape> tileLike(const Shape& templateTile, int edgeOffset) {
    auto tile = shapes::makeShape(templateTile.figure().tool);
    tile->customShapesColors = true;
    tile->setShapeColor(templateTile.shapeColor());
    tile->setFillColor(templateTile.fillColor());
    tile->setFillColor2(templateTile.fillColor2());
    tile->edgeOffset = edgeOffset;
    return tile;
}

}  // namespace

// Places the glued tile where its parent puts it, joined within its group as the template is.
void ViewController::addLike(const std::shared_ptr<Shape>& tile, const Shape& templateTile, const DocumentSettings* style) {
    tile->copyGroupJoins(templateTile);
    tile->updateTransformation();
    tile->updateLayer();
    add(tile, style);
}

void ViewController::Impl::cancelAll(ViewController& c) {
    // Group operations that have not run to the end leave an entry that would
    // never be searched again: drop those entries.
    for (auto& [key, entry] : c.search_.groupOperations()) {
        auto edge = entry.first.lock();
        auto op = entry.second.lock();
        if (edge && op && !op->isFinished())
            if (NeighborSlot* slot = edge->neighbors.existing()) slot->remove(Shapes::multi);
    }
    c.search_.groupOperations().clear();
    c.scheduler_->cancelAllOperations();
}

// ---------------------------------------------------------------------------
// Placing

void ViewController::place(const std::shared_ptr<Shape>& tile) {
    TAVRIK_CHECK(tile != nullptr, "no tile to place");
    impl_->cancelAll(*this);
    // Reading the settings walks the tiles for the marked ones' colours: once a placement.
    std::optional<DocumentSettings> settings;
    if (document_) settings = canvas_document::settings(*document_);
    const DocumentSettings* style = settings ? &*settings : nullptr;
    if (tile->figure().tool != Shapes::multi) {
        add(tile, style);
        if (tile->marked) updateMarkLayer();
        return;
    }
    // A group candidate stands for new tiles made from the group's templates.
    const auto group = multiShape_;
    if (group && tile->edgeOffset >= 0 && size_t(tile->edgeOffset) < group->border().size()) {
        const auto& T = group->border()[size_t(tile->edgeOffset)];
        const auto S = T->shape.lock();
        TAVRIK_CHECK(S != nullptr, "a copied group's template is gone");
        auto N = tileLike(*S, T->index());
        N->parent = tile->parent;
        const auto& A = N->edges()[size_t(N->edgeOffset)];
        if (auto P = N->parent.lock())
            P->edge = A;
        else
            N->transformation = AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale);
        const size_t first = placed_.list().size();
        impl_->joinsDeferred = true;
        addLike(N, *S, style);
        placeGroupTemplates(A, T, style);
        impl_->joinsDeferred = false;
        linkAppendedTiles(placed_.list(), first);
    }
    if (tile->marked) updateMarkLayer();
}

void ViewController::add(const std::shared_ptr<Shape>& tile, const DocumentSettings* style) {
    impl_->makeShownFamilies(*this);
    Shape& X = *tile;
    X.index = int64_t(placed_.list().size());
    placed_.list().push_back(tile);
    if (auto P = X.parent.lock()) P->edge = X.edges()[size_t(X.edgeOffset)];
    clearHover();
    // The empty canvas's candidates are not glued to anything: placed beside
    // a tile they would start a second tree, which the text cannot hold.
    search_.freeCandidates().clear();
    if (!impl_->joinsDeferred) connectOverlapping(X);
    applyDocumentStyle(X, style);
    if (!X.customShapesColors) {
        X.marked = style_.marked;
        X.setShapeColor(style_.shapeColor);
        X.setFillColor(style_.fillColor);
        X.setFillColor2(style_.fillColor2);
    }
    layers_.tiles()->addSublayer(X.layer());
    layers_.borders()->addSublayer(X.borderLayer());
    impl_->makeFamilies(*this, X, true);
    placed_.added().push_back(tile);
    // The crossing marks follow at the border rebuild that ends every
    // placement: rebuilding them per added tile would redo a group's N times.
    addRecentTool(X.figure().tool);
}

void ViewController::connectOverlapping(Shape& tile) {
    const Box box = tile.bounds();
    for (const auto& other : placed_.list())
        if (box.touches(other->bounds())) tile.joinEdges(*other);
}

void ViewController::applyDocumentStyle(Shape& tile, const DocumentSettings* style) {
    tile.borderWidth = style_.borderWidth;
    tile.updateBorderWidth();
    std::optional<DocumentSettings> read;
    if (!style && document_) style = &read.emplace(canvas_document::settings(*document_));
    if (style) {
        const DocumentSettings& s = *style;
        tile.setStrokeColor(s.strokeColor);
        tile.setStrokeColor2(s.strokeColor2);
        tile.borderColor = s.borderColor;
        tile.updateBorderColor();
        const double total = pattern_mode::doubleLines(s.patternMode) ? s.lineWidth + 2 * s.lineWidth2 : s.lineWidth;
        using L = Shape::LayerName;
        for (L name : {L::pattern, L::star, L::angle})
            if (ShapeLayer* l = tile.existingLayer(name)) l->setLineWidth(total);
        for (L name : {L::pattern2, L::star2, L::angle2})
            if (ShapeLayer* l = tile.existingLayer(name)) l->setLineWidth(s.lineWidth);
    }
}

void ViewController::placeGroupTemplates(const std::shared_ptr<Edge>& placed, const std::shared_ptr<Edge>& templateEdge,
                                         const DocumentSettings* style) {
    std::deque<std::pair<std::shared_ptr<Edge>, std::shared_ptr<Edge>>> work{{placed, templateEdge}};
    while (!work.empty()) {
        const auto [r, s] = work.front();
        work.pop_front();
        auto pe = r->next.lock();
        auto te = s->next.lock();
        while (pe && te && pe != r) {
            if (auto c = te->edge.lock()) {
                const auto C = c->shape.lock();
                TAVRIK_CHECK(C != nullptr, "a copied group's template is gone");
                auto M = tileLike(*C, c->index());
                M->parent = pe;
                const auto u = M->edges()[size_t(M->edgeOffset)];
                pe->edge = u;
                addLike(M, *C, style);
                work.emplace_back(u, c);
            }
            pe = pe->next.lock();
            te = te->next.lock();
        }
    }
}

void ViewController::commitAddedTiles() {
    resetNeighborChecks(selectedToolList());
    // Placing only appends tiles: the border grows from the one already there
    // when that one is current, which spares a pass over every tile.
    const bool appended = !placed_.added().empty() && placed_.added().size() <= placed_.list().size() &&
                          search_.extendable(placed_.list().size() - placed_.added().size()) &&
                          placed_.added().front() == placed_.list()[placed_.list().size() - placed_.added().size()];
    if (appended)
        impl_->extendBorder(*this, placed_.added().size());
    else
        updateBorder();
    if (!placed_.added().empty()) {
        // A placement that made no tile is no step to undo.
        std::vector<int64_t> indices;
        for (const auto& tile : placed_.added()) indices.push_back(tile->index);
        const auto edit = std::make_shared<const AddTilesEdit>(std::move(indices));
        std::weak_ptr<ViewController> weak = weak_from_this();
        canvas_document::registerUndo(undoManager_, this, edit->actionName(), [weak, edit] {
            if (auto c = weak.lock()) c->impl_->revert(*c, *edit);
        });
    }
    placed_.added().clear();
    updateCounts();
    updateTransform(true, 1);
}

// ---------------------------------------------------------------------------
// Input

void ViewController::mouseMoved(const MouseEvent& event, bool skipPageEdges) {
    // What follows the pointer shows at once; the highlight's own move is timed.
    Transaction following;
    following.setDisableActions(true);
    updateTransform(false, 1);
    const WindowId own = host_ ? host_->windowId() : 0;
    if (event.window == own) {
        pointer_.location = event.locationInWindow;
        pointer_.keyHighlight = false;
        updateHover(skipPageEdges);
    }
    if (pageEditing() || imageEditing()) {
        clearHover();
    } else {
        const Vertex p = canvasPoint(pointer_.location);
        hoverHitTest(p);
        const bool inside = layers_.marks()->path().contains(toPoint(p), FillRule::nonZero);
        if (inside != marks_.filled()) {
            marks_.setFilled(inside);
            updateMarkHighlight();
        }
    }
    if (host_) host_->requestRedraw();
}

void ViewController::popoverMouseMoved(Point location, bool skipPageEdges) {
    mouseMoved(MouseEvent{location, host_ ? host_->modifierFlags() : 0, 0, host_ ? host_->windowId() : 0},
               skipPageEdges);
}

void ViewController::scrollWheel(const ScrollEvent& event) {
    if (event.deltaY == 0 || !std::isfinite(event.deltaY)) return;
    if (event.modifiers & modifier::option) {
        const double next = std::fmod(layout_.rotation() + (event.deltaY > 0 ? -3 : 3), 360);
        if (document_)
            canvas_document::setRotation(*document_, next);
        else
            setRotation(next);
    } else {
        // The scale stays at 1 or more: at 0 the view collapses, below it mirrors.
        const double next = std::max(1.0, layout_.scale() + (event.deltaY > 0 ? -1 : 1));
        if (next != layout_.scale()) {
            layout_.setScale(next);
            updateTransform(false, 1);
        }
    }
    if (host_) host_->requestRedraw();
}

void ViewController::viewDidResize() {
    updateTransform(false, 1);
    if (host_) host_->requestRedraw();
}

void ViewController::windowWillClose() { impl_->cancelAll(*this); }

}  // namespace tavrik
