// The border of the tiling, the background neighbour search near the
// pointer, the hover test with its cached overlap verdicts, the handles of
// the page and the image, and the selected tile kinds.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/document_access.h"
#include "canvas/view_controller.h"
#include "canvas/view_controller_impl.h"
#include "tiling/catalogue.h"
#include "tiling/operations.h"

namespace tavrik {

namespace {

// Even-odd, ray in +x, over an unordered set of segments.
bool insideLines(const std::vector<Line>& lines, Vertex p) {
    bool inside = false;
    for (const Line& l : lines) {
        const Vertex& a = l.vertex0;
        const Vertex& b = l.vertex1;
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

double squared(Vertex a, Vertex b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Whether the point lies inside a candidate's outline, as `insideLines`
// over its border would say, without the candidate keeping its border: the
// outline is mapped as it is walked. The circle round the centre that holds
// the mapped outline turns most candidates away first.
bool holds(const NeighborModel& candidate, Vertex p) {
    const auto& t = candidate.transformation;
    const Figure& figure = candidate.figure();
    const auto& v = figure.vertices;
    if (v.empty()) return false;
    // The largest stretch of the map, a little widened against rounding.
    const double f2 = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d, det = t.determinant();
    const double stretch = std::sqrt((f2 + std::sqrt(std::max(0.0, f2 * f2 - 4 * det * det))) / 2);
    const double r = figure.radius() * stretch * (1 + 1e-9) + kSamePointDistance;
    if (!(squared(candidate.center(), p) <= r * r)) return false;
    bool inside = false;
    Vertex a = applied(t, v[0]);
    const Vertex first = a;
    for (size_t i = 0; i < v.size(); ++i) {
        const Vertex b = i + 1 < v.size() ? applied(t, v[i + 1]) : first;
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
            if (x > p.x) inside = !inside;
        }
        a = b;
    }
    return inside;
}

}  // namespace

// ---------------------------------------------------------------------------
// Border and search

void ViewController::updateBorder() {
    impl_->cancelAll(*this);
    search_.rebuild(placed_.list());
    updateCrossings();
    searchNeighbors(search_.hoverPoint());
}

void ViewController::Impl::extendBorder(ViewController& c, size_t count) {
    cancelAll(c);
    const size_t first = c.placed_.list().size() - count;
    const std::vector<const Shape*> touched = c.search_.extend(c.placed_.list(), count, c.layout_.rotation());
    if (crossingTiles == first) crossingTouched = &touched;
    c.updateCrossings();
    crossingTouched = nullptr;
    c.searchNeighbors(c.search_.hoverPoint());
}

void ViewController::cancelNeighborOperations() {
    scheduler_->cancelOperations(
        [](const Operation& op) { return dynamic_cast<const EdgeMultiNeighborsOperation*>(&op) != nullptr; });
    search_.groupOperations().clear();
    for (const auto& edge : search_.edges())
        if (NeighborSlot* slot = edge->neighbors.existing()) slot->remove(Shapes::multi);
}

void ViewController::searchNeighbors(Vertex near) {
    const auto tools = selectedToolList();
    const bool hasMulti = std::find(tools.begin(), tools.end(), Shapes::multi) != tools.end();
    const bool group = hasMulti && multiShape_ != nullptr;
    const bool catalogue = group ? tools.size() > 1 : !tools.empty();
    if (!group && !catalogue) return;
    const auto& points = search_.points();
    for (size_t i = 0; i < search_.edges().size(); ++i) {
        if (!(squared(points[i].start, near) < 100.0 * 100.0)) continue;
        const auto& edge = search_.edges()[i];
        if (edge->shape.expired()) continue;
        if (catalogue) {
            scheduler_->addOperation(EdgeNeighborsOperation::make(edge, tools));
        }
        if (group && !edge->neighbors->has(Shapes::multi)) {
            edge->neighbors->preset(Shapes::multi);
            auto op = EdgeMultiNeighborsOperation::make(edge, *multiShape_);
            search_.groupOperations()[edge.get()] = {edge, op};
            scheduler_->addOperation(op);
        }
    }
}

void ViewController::resetNeighborChecks(const std::vector<Shapes>& kinds) {
    for (const auto& edge : search_.edges()) {
        if (edge->neighbors.empty()) continue;
        for (Shapes kind : kinds)
            for (const auto& c : edge->neighbors->candidates(kind)) c->checked = Checked::unknown;
    }
}

bool ViewController::overlapsBorder(const NeighborModel& candidate) { return search_.overlaps(candidate); }

bool ViewController::candidateFits(NeighborModel& candidate) {
    // A free candidate has nothing to overlap: it is what an empty canvas offers.
    if (candidate.parent.expired() && placed_.list().empty()) return true;
    if (candidate.checked == Checked::unknown)
        candidate.checked = overlapsBorder(candidate) ? Checked::overlapping : Checked::ok;
    return candidate.checked == Checked::ok;
}

double ViewController::Impl::reachFactor(const ViewController& c) const {
    double r = 0.5;
    for (Shapes kind : c.selectedTools_) {
        if (kind == Shapes::multi) {
            if (c.multiShape_) r = std::max(r, c.multiShape_->figure()->radius());
        } else {
            r = std::max(r, figures()[kind].radius());
        }
    }
    return 2 * r;
}

// ---------------------------------------------------------------------------
// Hover

void ViewController::hoverHitTest(Vertex at) {
    searchNeighbors(at);
    impl_->pick(*this, at);
}

void ViewController::Impl::pick(ViewController& c, Vertex P) {
    std::shared_ptr<ShapeModel> best;
    if (c.placed_.list().empty() && c.search_.freeCandidates().size() == 1) {
        best = c.search_.freeCandidates().front();
    } else {
        std::shared_ptr<NeighborModel> found;
        const auto tools = c.selectedToolList();
        const auto& points = c.search_.points();
        // A candidate holds its edge's start as a vertex: edges farther from
        // the point than the candidates can reach are skipped, which changes
        // neither the choice nor the order of the others.
        const double reach = reachFactor(c);
        for (size_t i = 0; i < c.search_.edges().size(); ++i) {
            const BorderSearch::Point& bp = points[i];
            const double r = reach * bp.length + 1;
            if (squared(bp.start, P) > r * r) continue;
            const auto& edge = c.search_.edges()[i];
            if (edge->neighbors.empty()) continue;
            for (Shapes kind : tools) {
                for (auto& cand : edge->neighbors->candidates(kind)) {
                    if (cand->checked == Checked::overlapping) continue;
                    const double d = squared(P, cand->center());
                    if (std::isnan(d)) continue;  // a candidate without a place holds no point
                    pickList.push_back({d, std::move(cand)});
                }
            }
        }
        // The winner is the candidate nearest the point (the first met on a
        // tie) that holds the point and fits: trying them nearest first, the
        // first that passes is it, and only the candidates nearer than it are
        // ever tested against the tiling.
        std::stable_sort(pickList.begin(), pickList.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
        std::vector<Vertex> corners;
        for (auto& n : pickList) {
            NeighborModel& cand = *n.candidate;
            // A corner inside a tile, near the glued edge, settles most of
            // those that overlap before the outline is walked for the point.
            if (cand.checked == Checked::unknown && c.search_.cornerInside(cand, 16, corners)) {
                cand.checked = Checked::overlapping;
                continue;
            }
            if (!holds(cand, P)) continue;
            if (cand.checked == Checked::unknown)
                cand.checked = c.overlapsBorder(cand) ? Checked::overlapping : Checked::ok;
            if (cand.checked == Checked::ok) {
                found = std::move(n.candidate);
                break;
            }
        }
        pickList.clear();
        best = found;
        if (!best && c.placed_.list().empty()) {
            double nearest = 0;
            for (const auto& cand : c.search_.freeCandidates()) {
                if (!c.selectedTools_.count(cand->figure().tool)) continue;
                const double dd = squared(P, cand->center());
                if (!best || dd < nearest) best = cand, nearest = dd;
            }
        }
        if (!best) {
            for (const auto& tile : c.placed_.list()) {
                if (tile->bounds().strictlyContains(P) && insideLines(tile->border(), P)) {
                    best = tile;
                    break;
                }
            }
        }
        if (!best) {
            c.clearHover();
            return;
        }
    }
    c.showHover(best);
    c.search_.setHoverPoint(P);
}

void ViewController::showHover(const std::shared_ptr<ShapeModel>& model) {
    // The same model again is nothing new, unless a drag hid its highlight.
    if (!model || (search_.hovered() == model && !layers_.hover()->hidden())) return;
    search_.setHovered(model);
    updateHover(false);
    // The highlight slides from the last tile to this one.
    layers_.hoverStroke()->addAnimation(AnimatedProperty::path, 0.1);
    layers_.hover()->addAnimation(AnimatedProperty::path, 0.1);
    layers_.hover()->setPath(model->figure().path().transformed(model->transformation));
    layers_.hover()->setHidden(false);
    const bool candidate = dynamic_cast<const NeighborModel*>(model.get()) != nullptr;
    layers_.hover()->setFillColor(candidate ? Color{0, 0, 0.75f, 1} : Color{0.1f, 0.1f, 0.1f, 1});
    if (model->figure().tool == Shapes::multi && multiShape_) {
        PathBuilder b;
        const Vertex m = multiShape_->selected()->center();
        b.addEllipse(Rect{{m.x - 0.5, m.y - 0.5}, {1, 1}});
        for (const auto& t : multiShape_->templates())
            if (t->index == 1) b.addPath(t->layer()->path());
        const Path group = b.build().transformed(AffineTransform::scaling(0.05, 0.05));
        layers_.hoverStroke()->setPath(group.transformed(model->transformation));
        layers_.hoverStroke()->setLineWidth(1);
    } else {
        layers_.hoverStroke()->setLineWidth(0);
        layers_.hoverStroke()->setPath(Path());
    }
}

void ViewController::clearHover() {
    // A drag hides the highlight but keeps what it holds: that is cleared too.
    if (layers_.hover()->hidden() && search_.nothingHovered()) return;
    search_.setHovered(nullptr);
    layers_.hover()->setHidden(true);
    layers_.hover()->setPath(Path());
    updateHover(false);
}

void ViewController::setDragAction(DragAction action) {
    if (action == pointer_.action) return;
    pointer_.action = action;
    if (host_) host_->invalidateCursorRects();
}

void ViewController::updateHover(bool skipPageEdges) {
    if (pointer_.dragged) return;
    const auto handleAction = [](const Rect& r, Point q) {
        const auto near = [](double a, double b) { return std::abs(a - b) < 10; };
        if (near(q.x, r.minX())) {
            if (near(q.y, r.minY())) return DragAction::bottomLeftBounds;
            if (near(q.y, r.maxY())) return DragAction::topLeftBounds;
            return DragAction::leftBounds;
        }
        if (near(q.x, r.maxX())) {
            if (near(q.y, r.minY())) return DragAction::bottomRightBounds;
            if (near(q.y, r.maxY())) return DragAction::topRightBounds;
            return DragAction::rightBounds;
        }
        if (near(q.y, r.minY())) return DragAction::bottomBounds;
        if (near(q.y, r.maxY())) return DragAction::topBounds;
        if (r.minX() < q.x && q.x < r.maxX() && r.minY() < q.y && q.y < r.maxY()) return DragAction::move;
        return DragAction::ignore;
    };
    const auto local = [&](const Layer& l) {
        const auto t = l.toSuperlayer();
        return t.isInvertible() ? t.inverted().apply(pointer_.location) : pointer_.location;
    };
    if (!skipPageEdges && pageEditing()) {
        pointer_.handle = local(*layers_.page());
        setDragAction(handleAction(layout_.snappedPageBounds(), pointer_.handle));
    } else if (imageEditing()) {
        pointer_.handle = local(*layers_.image());
        setDragAction(handleAction(layers_.image()->bounds(), pointer_.handle));
    } else if (windowController_ && windowController_->isColorWellActive()) {
        const auto hovered = search_.hovered();
        const auto tile = std::dynamic_pointer_cast<Shape>(hovered);
        const bool paint = !hovered || (tile && !tile->marked);
        setDragAction(paint ? DragAction::color : DragAction::ignore);
    } else {
        setDragAction(DragAction::ignore);
    }
}

void ViewController::neighborResultsArrived() {
    // Show what arrived where the pointer last was, without queueing again.
    if (pointer_.dragged || placed_.list().empty() || pointer_.keyHighlight) return;
    if (pageEditing() || imageEditing()) return;
    impl_->pick(*this, canvasPoint(pointer_.location));
    if (host_) host_->requestRedraw();
}

// ---------------------------------------------------------------------------
// Tools

std::vector<Shapes> ViewController::selectedToolList() const {
    return std::vector<Shapes>(selectedTools_.begin(), selectedTools_.end());
}

void ViewController::selectTools(const std::vector<Shapes>& tools) {
    if (undoManager_) {
        const auto old = selectedToolList();
        std::weak_ptr<ViewController> weak = weak_from_this();
        canvas_document::registerUndo(undoManager_, this, "Select Tools", [weak, old] {
            if (auto c = weak.lock()) c->selectTools(old);
        });
    }
    selectedTools_ = std::set<Shapes>(tools.begin(), tools.end());
    if (windowController_) windowController_->setSelectedTools(tools);
    if (placed_.list().empty()) updateNeighborModels();
    resetNeighborChecks(tools);
    hoverHitTest(search_.hoverPoint());
}

void ViewController::addTools(const std::vector<Shapes>& tools) {
    if (undoManager_) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        canvas_document::registerUndo(undoManager_, this, "Add Tools", [weak, tools] {
            if (auto c = weak.lock()) c->removeTools(tools);
        });
    }
    selectedTools_.insert(tools.begin(), tools.end());
    if (windowController_) windowController_->setSelectedTools(selectedToolList());
    if (placed_.list().empty()) updateNeighborModels();
    resetNeighborChecks(tools);
    hoverHitTest(search_.hoverPoint());
}

void ViewController::removeTools(const std::vector<Shapes>& tools) {
    if (undoManager_) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        canvas_document::registerUndo(undoManager_, this, "Remove Tools", [weak, tools] {
            if (auto c = weak.lock()) c->addTools(tools);
        });
    }
    for (Shapes kind : tools) selectedTools_.erase(kind);
    if (windowController_) windowController_->setSelectedTools(selectedToolList());
    if (placed_.list().empty()) updateNeighborModels();
    hoverHitTest(search_.hoverPoint());
}

void ViewController::selectTool(long long tag, ModifierFlags modifiers) {
    const auto kind = shapes::fromRawValue(tag);
    // The copied group is chosen by pasting, never by a tag.
    if (!kind || *kind == Shapes::multi) return;
    if (modifiers & modifier::shift) {
        if (!selectedTools_.count(*kind)) addTools({*kind});
    } else if (!(selectedTools_.size() == 1 && selectedTools_.count(*kind))) {
        selectTools({*kind});
    }
    if (host_) host_->requestRedraw();
}

void ViewController::setMultiShape(std::shared_ptr<MultiShape> group) {
    const bool changed = group != multiShape_;
    multiShape_ = std::move(group);
    if (changed) cancelNeighborOperations();
}

std::shared_ptr<TouchBarItem> ViewController::touchBarMakeItem(const std::string& identifier) {
    if (identifier != TouchBarItem::identifier()) return nullptr;
    auto item = std::make_shared<TouchBarItem>();
    item->itemIdentifier = identifier;
    item->customizationLabel = "Tools";
    item->delegate = weak_from_this();
    if (windowController_) windowController_->setTouchBarItem(item);
    return item;
}

void ViewController::updateMarkLayer() {
    PathBuilder b;
    for (const auto& tile : placed_.list())
        if (tile->marked) b.addPath(tile->layer()->path());
    layers_.marks()->setPath(b.build());
    // Every change of the marks ends here: what the document answers from
    // the marked tiles (their count, the first one's colours) may be new.
    if (document_) canvas_document::marksDidChange(*document_);
}

}  // namespace tavrik
