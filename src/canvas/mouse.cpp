// The primary button on the canvas: the press decides what the gesture is
// (page capture, placing, grabbing a tile, a rubber band), the drags move
// tiles through the distance zones or work the rubber band and the handles,
// and the release commits it and applies the click rules.

#include <algorithm>
#include <cmath>
#include <optional>

#include "canvas/document_access.h"
#include "canvas/view_controller.h"
#include "canvas/view_controller_impl.h"

namespace tavrik {

namespace {

constexpr double kCopyZone = 800;   // squared distances in the tiles' space
constexpr double kCutZone = 3200;
constexpr double kDeleteZone = 7200;

const Color kEditingBounds{236.f / 255, 201.f / 255, 26.f / 255, 1};
const Color kAutomaticBounds{236.f / 255, 26.f / 255, 61.f / 255, 1};
const Color kManualBounds{236.f / 255, 131.f / 255, 26.f / 255, 1};

bool isHandle(DragAction a) { return a >= DragAction::rightBounds && a <= DragAction::move; }

Path roundedRect(const Rect& r, double radius) {
    const double x0 = std::min(r.minX(), r.maxX()), x1 = std::max(r.minX(), r.maxX());
    const double y0 = std::min(r.minY(), r.maxY()), y1 = std::max(r.minY(), r.maxY());
    const double k = radius * 0.5522847498;
    PathBuilder b;
    b.moveTo({x0 + radius, y0})
        .lineTo({x1 - radius, y0})
        .cubicTo({x1 - radius + k, y0}, {x1, y0 + radius - k}, {x1, y0 + radius})
        .lineTo({x1, y1 - radius})
        .cubicTo({x1, y1 - radius + k}, {x1 - radius + k, y1}, {x1 - radius, y1})
        .lineTo({x0 + radius, y1})
        .cubicTo({x0 + radius - k, y1}, {x0, y1 - radius + k}, {x0, y1 - radius})
        .lineTo({x0, y0 + radius})
        .cubicTo({x0, y0 + radius - k}, {x0 + radius - k, y0}, {x0 + radius, y0})
        .close();
    return b.build();
}

// A point of the window in a layer's own space.
Point localPoint(const Layer& l, Point window) {
    const auto t = l.toRoot();
    return t.isInvertible() ? t.inverted().apply(window) : window;
}

}  // namespace

void ViewController::setGesture(bool inProgress) {
    if (gesture_ == inProgress) return;
    gesture_ = inProgress;
    if (document_) canvas_document::setGestureInProgress(*document_, inProgress);
}

void ViewController::mouseDown(const MouseEvent& event) {
    dragged = false;
    pressPlaced_ = false;
    gestureCancelled_ = false;
    setGesture(true);
    mouseMoved(event);
    if (!boundsLayer->hidden()) {
        if (document_) canvas_document::setPageBounds(*document_, snappedPageBounds);
        boundsLayer->setStrokeColor(kEditingBounds);
        if (host_) host_->requestRedraw();
        return;
    }
    locationInWindow = event.locationInWindow;
    const Vertex p = canvasPoint(locationInWindow);
    const bool band = event.modifiers & (modifier::option | modifier::shift | modifier::function);
    if (!band) {
        const auto hovered = selectedShape.lock();
        if (hovered && !std::dynamic_pointer_cast<Shape>(hovered)) {
            place(Shape::fromModel(hovered));
            commitAddedTiles();
            pressPlaced_ = true;
            if (host_) host_->requestRedraw();
            return;
        }
        for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
            const auto& T = *it;
            if (!T->layer()->path().contains({p.x, p.y}, FillRule::nonZero)) continue;
            showHover(T);
            selectedPoint = p;
            if (dragAction != DragAction::color) {
                moveSelection();
                markMovingTiles();  // re-roots the parentless grabbed tiles first
            }
            break;
        }
        if (!selectedShape.expired()) {
            if (host_) host_->requestRedraw();
            return;
        }
    }
    if (dragAction != DragAction::ignore && dragAction != DragAction::color) return;
    rubberband.origin = {p.x, p.y};
    rubberbandLayer->setPath(Path());
    layer->addSublayer(rubberbandLayer);
    setDragAction(DragAction::rubberband);
    if (host_) host_->requestRedraw();
}

void ViewController::mouseDragged(const MouseEvent& event) {
    if (event.clickCount > 1 || scale == 0 || gestureCancelled_) return;
    dragged = true;
    locationInWindow = event.locationInWindow;
    const Vertex p = canvasPoint(locationInWindow);
    updateTransform(false, 1);
    // The band and the handles follow the pointer at once.
    std::optional<Transaction> following;
    const bool editing = !boundsLayer->hidden() || (imageLayer && !imageLayer->path().isEmpty());
    if (rubberbandLayer->superlayer() || (editing && isHandle(dragAction))) {
        following.emplace();
        following->setDisableActions(true);
    }
    if (rubberbandLayer->superlayer()) {
        rubberband.size = {p.x - rubberband.origin.x, p.y - rubberband.origin.y};
        const double r = 0.5 * std::min({8.0, std::abs(rubberband.size.width), std::abs(rubberband.size.height)});
        rubberbandLayer->setPath(roundedRect(rubberband, r));
    } else if (boundsLayer->hidden()) {
        if (imageLayer && !imageLayer->path().isEmpty()) {
            const Point q = localPoint(*imageLayer, locationInWindow);
            const Point o = point2;
            point2 = q;
            if (!isHandle(dragAction)) {
                dragStep(event, p);
            } else {
                const double dx = q.x - o.x, dy = q.y - o.y;
                Rect B = imageLayer->bounds();
                const double bx = B.origin.x, by = B.origin.y, bw = B.size.width, bh = B.size.height;
                bool fitHeight = false, fitWidth = false;
                switch (dragAction) {
                    case DragAction::rightBounds: B = {{bx - dx, by}, {bw + 2 * dx, bh}}; fitHeight = true; break;
                    case DragAction::topRightBounds: B = {{bx - dx, by - dy}, {bw + 2 * dx, bh + 2 * dy}}; break;
                    case DragAction::topBounds: B = {{bx, by - dy}, {bw, bh + 2 * dy}}; fitWidth = true; break;
                    case DragAction::topLeftBounds: B = {{bx + dx, by - dy}, {bw - 2 * dx, bh + 2 * dy}}; break;
                    case DragAction::leftBounds: B = {{bx + dx, by}, {bw - 2 * dx, bh}}; fitHeight = true; break;
                    case DragAction::bottomLeftBounds: B = {{bx + dx, by + dy}, {bw - 2 * dx, bh - 2 * dy}}; break;
                    case DragAction::bottomBounds: B = {{bx, by + dy}, {bw, bh - 2 * dy}}; fitWidth = true; break;
                    case DragAction::bottomRightBounds: B = {{bx - dx, by + dy}, {bw + 2 * dx, bh - 2 * dy}}; break;
                    default: B = {{bx + dx, by + dy}, {bw, bh}}; break;
                }
                imageLayer->setBounds(B);
                if (fitHeight) fitImageHeight();
                if (fitWidth) fitImageWidth();
                updateBoundsLayer();
                if (event.modifiers & modifier::option) setColorsWithImage();
            }
        } else {
            dragStep(event, p);
        }
    } else {
        const Point b = localPoint(*boundsLayer, locationInWindow);
        const double qx = b.x - point2.x, qy = b.y - point2.y;
        if (!isHandle(dragAction)) {
            dragStep(event, p);
        } else {
            const Rect P = document_ ? canvas_document::pageBounds(*document_) : snappedPageBounds;
            const double px = P.origin.x, py = P.origin.y, pw = P.size.width, ph = P.size.height;
            Rect R = P;
            bool ok = true;
            switch (dragAction) {
                case DragAction::rightBounds: R = {{px, py}, {pw + qx, ph}}; ok = pw + qx > 0; break;
                case DragAction::topRightBounds: R = {{px, py}, {pw + qx, ph + qy}}; ok = pw + qx > 0 && ph + qy > 0; break;
                case DragAction::topBounds: R = {{px, py}, {pw, ph + qy}}; ok = ph + qy > 0; break;
                case DragAction::topLeftBounds: R = {{px + qx, py}, {pw - qx, ph + qy}}; ok = pw - qx > 0 && ph + qy > 0; break;
                case DragAction::leftBounds: R = {{px + qx, py}, {pw - qx, ph}}; ok = pw - qx > 0; break;
                case DragAction::bottomLeftBounds: R = {{px + qx, py + qy}, {pw - qx, ph - qy}}; ok = pw - qx > 0 && ph - qy > 0; break;
                case DragAction::bottomBounds: R = {{px, py + qy}, {pw, ph - qy}}; ok = ph - qy > 0; break;
                case DragAction::bottomRightBounds: R = {{px, py + qy}, {pw + qx, ph - qy}}; ok = pw + qx > 0 && ph - qy > 0; break;
                default: R = {{px + qx, py + qy}, {pw, ph}}; break;
            }
            if (!ok) R = P;
            if (!(R == manualPageBounds)) {
                manualPageBounds = R;
                setSnappedPageBounds(snapPageBounds(R));
            }
        }
    }
    if (host_) host_->requestRedraw();
}

void ViewController::dragStep(const MouseEvent& event, Vertex p) {
    if (dragAction == DragAction::color) {
        mouseMoved(event);
        if (auto T = std::dynamic_pointer_cast<Shape>(selectedShape.lock())) setShapeColor(shapeColor, *T);
        return;
    }
    if (event.modifiers & modifier::control) {
        mouseMoved(event);
        if (auto T = std::dynamic_pointer_cast<Shape>(selectedShape.lock())) {
            const bool grouped = T->hasGroupJoin();
            if (event.modifiers & modifier::option) {
                if (grouped)
                    unmarkGroup(T, false);
                else
                    deselectTile(T->index);
            } else {
                if (grouped)
                    markGroup(T, false);
                else
                    selectTile(T->index);
            }
        }
        updateMarkLayer();
        return;
    }
    auto T = std::dynamic_pointer_cast<Shape>(selectedShape.lock());
    if (!T) return;
    hideCrossingLayers();
    {
        // The tiles follow the pointer without lag; the zone's look below eases in.
        Transaction following;
        following.setDisableActions(true);
        dragMovingTiles({p.x - selectedPoint.x, p.y - selectedPoint.y});
    }
    const Point at = moveLayer->position();
    const double d = at.x * at.x + at.y * at.y;
    DragAction zone;
    ShapeStatus status;
    AffineTransform look;
    if (d < kCopyZone) {
        zone = DragAction::ignore;
        status = ShapeStatus::marked;
    } else if (d < kCutZone) {
        zone = DragAction::copy;
        status = ShapeStatus::copy;
        look = AffineTransform::scaling(1.5, 1.5);
    } else if (d < kDeleteZone && moving.size() > 1) {
        zone = DragAction::cutAndPaste;
        status = ShapeStatus::cut;
    } else {
        zone = DragAction::remove;
        status = ShapeStatus::moving;
        // A turn by √d · 0.01 about the axis (−y, −x, 0), seen from above:
        // the plane tilts away, shortened across the axis.
        const double len = std::sqrt(d);
        const double ux = -at.y / len, uy = -at.x / len;
        const double angle = len * 0.01;
        const double cs = std::cos(angle), k = 1 - cs;
        look = {cs + k * ux * ux, k * ux * uy, k * ux * uy, cs + k * uy * uy, 0, 0};
    }
    // The zone's look is centred on the grab point, so the tile under the
    // pointer grows or tilts in place.
    const AffineTransform about = AffineTransform::concat(
        AffineTransform::translation(-selectedPoint.x, -selectedPoint.y),
        AffineTransform::concat(look, AffineTransform::translation(selectedPoint.x, selectedPoint.y)));
    moveLayer->setTransform(look.isIdentity() ? AffineTransform::identity() : about);
    setDragAction(zone);
    T->setStatus(status);
    selectedLayer->setHidden(true);
    selectedLayer->setPath(Path());
}

void ViewController::mouseUp(const MouseEvent& event) {
    resetMoveLayer();
    const bool wasDragged = dragged;
    // A press that placed a tile, and a gesture Escape ended, commit nothing.
    const bool commits = !pressPlaced_ && !gestureCancelled_;
    auto hovered = commits ? selectedShape.lock() : nullptr;
    if (hovered) {
        markLayer->setHidden(false);
        if (dragAction == DragAction::remove || dragAction == DragAction::cutAndPaste) {
            deleteMovingTiles();
        } else if (dragAction == DragAction::copy) {
            groupMovingTiles();
        } else if (!dragged) {
            if (auto T = std::dynamic_pointer_cast<Shape>(hovered)) {
                if (T->hasGroupJoin()) {
                    if (event.clickCount <= 1) {
                        if (T->marked)
                            unmarkGroup(T, false);
                        else
                            markGroup(T, false);
                    } else {
                        moving.clear();
                        if (T->marked)
                            unmarkGroup(T, true);
                        else
                            markGroup(T, true);
                        setDragAction(DragAction::copy);
                        groupMovingTiles();
                    }
                } else {
                    if (T->marked)
                        deselectTile(T->index);
                    else
                        selectTile(T->index);
                    if (event.clickCount >= 2) {
                        const bool option = event.modifiers & modifier::option;
                        const bool shift = event.modifiers & modifier::shift;
                        const bool control = event.modifiers & modifier::control;
                        if (option && shift)
                            selectTiles(T->figure().tool, T->variant());
                        else if (option && control)
                            selectSimilar(T->figure().tool, T->shapeColor());
                        else if (option)
                            selectTiles(T->figure().tool);
                        else if (control)
                            selectSimilar(T->shapeColor());
                        else
                            pickUp(*T);
                    }
                }
                updateMarkLayer();
            }
        }
    } else if (commits && event.clickCount > 1) {
        if (!boundsLayer->hidden()) resetPageBounds();
        if (imageLayer && !imageLayer->path().isEmpty()) fitImageLayerToPageBounds();
    }
    if (!commits) {
        rubberbandLayer->removeFromSuperlayer();
        markLayer->setHidden(false);
    }
    if (rubberbandLayer->superlayer()) {
        const bool keep = event.modifiers & (modifier::option | modifier::shift);
        const bool option = event.modifiers & modifier::option;
        const Path band = rubberbandLayer->path();
        if (band.isEmpty()) {
            if (!keep) {
                for (const auto& t : shapes)
                    if (t->marked) deselectTile(t->index);
                updateMarkLayer();
            }
        } else {
            impl_->commitRubberband(*this, band, option, keep);
            updateMarkLayer();
        }
        rubberbandLayer->removeFromSuperlayer();
    }
    if (document_ && !canvas_document::pageBounds(*document_).isEmpty()) {
        if (manualPageBounds == pageBounds) {
            canvas_document::setPageBounds(*document_, Rect{{0, 0}, {0, 0}});
            boundsLayer->setStrokeColor(kAutomaticBounds);
            updatePageBoundsLayer();
        } else {
            canvas_document::setPageBounds(*document_, manualPageBounds);
            boundsLayer->setStrokeColor(kManualBounds);
        }
    }
    // A gesture that removed nothing leaves the parent tree as it found it.
    applyLinks(shapes, impl_->links.changes(shapes));
    moving.clear();
    dragged = false;
    updateHover(false);
    // The drag hid the highlight of what it held: what lies under the
    // pointer now is hovered, as a move there would find it.
    if (wasDragged || gestureCancelled_) {
        selectedShape.reset();
        selectedLayer->setHidden(true);
        selectedLayer->setPath(Path());
        const bool editing = !boundsLayer->hidden() || (imageLayer && !imageLayer->path().isEmpty());
        if (!editing && event.window == (host_ ? host_->windowId() : 0)) {
            locationInWindow = event.locationInWindow;
            hoverHitTest(canvasPoint(locationInWindow));
        }
        updateHover(false);
    }
    pressPlaced_ = false;
    gestureCancelled_ = false;
    setGesture(false);
    if (host_) host_->requestRedraw();
}

void ViewController::resetPageBounds() {
    boundsLayer->setStrokeColor(kAutomaticBounds);
    boundsLayer->addAnimation(AnimatedProperty::path, 0.2);
    if (document_) canvas_document::setPageBounds(*document_, Rect{{0, 0}, {0, 0}});
    if (!(manualPageBounds == pageBounds)) {
        manualPageBounds = pageBounds;
        setSnappedPageBounds(snapPageBounds(manualPageBounds));
    }
    // The outline shows the automatic page as every automatic page is shown.
    updatePageBoundsLayer();
}

void ViewController::fitImageLayerToPageBounds() {
    if (!imageLayer) return;
    imageLayer->addAnimation(AnimatedProperty::path, 0.2);
    imageLayer->setBounds(pageBounds);
    imageLayer->setPath(PathBuilder().addRect(imageLayer->bounds()).build());
    updateBoundsLayer();
}

}  // namespace tavrik
