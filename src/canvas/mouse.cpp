// The primary button on the canvas: the press picks the gesture (the page or
// the image being edited, placing or grabbing tiles, painting, a rubber
// band), the controller hands it the drags and ends it at the release, and
// then puts the page, the parent links and the hover in order.

#include <memory>

#include "canvas/document_access.h"
#include "canvas/gesture.h"
#include "canvas/view_controller.h"
#include "canvas/view_controller_impl.h"

namespace tavrik {

namespace {

const Color kAutomaticBounds{236.f / 255, 26.f / 255, 61.f / 255, 1};
const Color kManualBounds{236.f / 255, 131.f / 255, 26.f / 255, 1};

}  // namespace

void ViewController::beginPageEditing() {
    if (!layers_.page()) return;
    layers_.page()->setHidden(false);
    repaint(Repaint::view);
}

void ViewController::endPageEditing() {
    if (!layers_.page()) return;
    layers_.page()->setHidden(true);
    repaint(Repaint::view);
}

void ViewController::beginImageEditing() {
    if (!layers_.image()) return;
    layers_.image()->setPath(PathBuilder().addRect(layers_.image()->bounds()).build());
    repaint(Repaint::view);
}

void ViewController::endImageEditing() {
    if (!layers_.image()) return;
    layers_.image()->setPath(Path());
    repaint(Repaint::view);
}

void ViewController::repaint(Repaint what) {
    if (what == Repaint::view && host_) host_->requestRedraw();
}

void ViewController::setGesture(bool inProgress) {
    if (pointer_.buttonDown == inProgress) return;
    pointer_.buttonDown = inProgress;
    if (document_) canvas_document::setGestureInProgress(*document_, inProgress);
}

std::unique_ptr<Gesture> ViewController::heldGesture(std::shared_ptr<Shape> grabbed) {
    if (pageEditing()) return std::make_unique<PageResize>(*this, pointer_.action);
    if (imageEditing() && isResizeHandle(pointer_.action)) return std::make_unique<ImageResize>(*this, std::move(grabbed));
    if (pointer_.action == DragAction::color) return std::make_unique<ColorPaint>(*this, std::move(grabbed));
    return std::make_unique<TileDrag>(*this, std::move(grabbed), false);
}

std::unique_ptr<Gesture> ViewController::pressedGesture(const MouseEvent& event) {
    if (pageEditing()) return heldGesture(nullptr);
    const bool band = event.modifiers & (modifier::option | modifier::shift | modifier::function);
    if (!band) {
        const auto hovered = search_.hovered();
        if (hovered && !std::dynamic_pointer_cast<Shape>(hovered))
            return std::make_unique<TileDrag>(*this, nullptr, true);
        const Vertex p = canvasPoint(pointer_.location);
        for (auto it = placed_.list().rbegin(); it != placed_.list().rend(); ++it)
            if ((*it)->layer()->path().contains(toPoint(p), FillRule::nonZero)) return heldGesture(*it);
        if (hovered) return heldGesture(nullptr);
    }
    if (pointer_.action != DragAction::ignore && pointer_.action != DragAction::color) return nullptr;
    return std::make_unique<BandSelect>(*this);
}

void ViewController::mouseDown(const MouseEvent& event) {
    pointer_.dragged = false;
    pointer_.cancelled = false;
    setGesture(true);
    mouseMoved(event);
    if (!pageEditing()) pointer_.location = event.locationInWindow;
    gesture_ = pressedGesture(event);
    if (gesture_) {
        repaint(gesture_->press(event));
    } else {
        // A press on an image handle does nothing itself: the drags resize.
        gesture_ = heldGesture(nullptr);
    }
}

void ViewController::mouseDragged(const MouseEvent& event) {
    if (event.clickCount > 1 || layout_.scale() == 0 || pointer_.cancelled) return;
    pointer_.dragged = true;
    pointer_.location = event.locationInWindow;
    const Vertex p = canvasPoint(pointer_.location);
    updateTransform(false, 1);
    if (!gesture_) gesture_ = heldGesture(nullptr);
    repaint(gesture_->drag(event, p));
}

void ViewController::dragStep(const MouseEvent& event, Vertex p) {
    if (pointer_.action == DragAction::color)
        ColorPaint::paintColor(*this, event);
    else if (event.modifiers & modifier::control)
        ColorPaint::paintMarks(*this, event);
    else
        TileDrag::step(*this, event, p);
}

void ViewController::mouseUp(const MouseEvent& event) {
    resetMoveLayer();
    const bool wasDragged = pointer_.dragged;
    if (!gesture_) gesture_ = heldGesture(nullptr);
    // A press that placed a tile, and a gesture Escape ended, commit nothing.
    if (gesture_->commits() && !pointer_.cancelled) {
        gesture_->release(event);
    } else {
        gesture_->cancel();
        layers_.marks()->setHidden(false);
    }
    gesture_.reset();
    if (document_ && !canvas_document::pageBounds(*document_).isEmpty()) {
        if (layout_.manualPageBounds() == layout_.pageBounds()) {
            canvas_document::setPageBounds(*document_, Rect{{0, 0}, {0, 0}});
            layers_.page()->setStrokeColor(kAutomaticBounds);
            updatePageBoundsLayer();
        } else {
            canvas_document::setPageBounds(*document_, layout_.manualPageBounds());
            layers_.page()->setStrokeColor(kManualBounds);
        }
    }
    // A gesture that removed nothing leaves the parent tree as it found it.
    applyLinks(placed_.list(), marks_.links().changes(placed_.list()));
    marks_.moving().clear();
    pointer_.dragged = false;
    updateHover(false);
    // The drag hid the highlight of what it held: what lies under the
    // pointer now is hovered, as a move there would find it.
    if (wasDragged || pointer_.cancelled) {
        search_.setHovered(nullptr);
        layers_.hover()->setHidden(true);
        layers_.hover()->setPath(Path());
        if (!pageEditing() && !imageEditing() && event.window == (host_ ? host_->windowId() : 0)) {
            pointer_.location = event.locationInWindow;
            hoverHitTest(canvasPoint(pointer_.location));
        }
        updateHover(false);
    }
    pointer_.cancelled = false;
    setGesture(false);
    // The end of every gesture moves the hover: the view is painted again
    // whatever the release answered.
    repaint(Repaint::view);
}

void ViewController::resetPageBounds() {
    layers_.page()->setStrokeColor(kAutomaticBounds);
    layers_.page()->addAnimation(AnimatedProperty::path, 0.2);
    if (document_) canvas_document::setPageBounds(*document_, Rect{{0, 0}, {0, 0}});
    if (!(layout_.manualPageBounds() == layout_.pageBounds())) {
        layout_.setManualPageBounds(layout_.pageBounds());
        setSnappedPageBounds(snapPageBounds(layout_.manualPageBounds()));
    }
    // The outline shows the automatic page as every automatic page is shown.
    updatePageBoundsLayer();
}

void ViewController::fitImageLayerToPageBounds() {
    if (!layers_.image()) return;
    layers_.image()->addAnimation(AnimatedProperty::path, 0.2);
    layers_.image()->setBounds(layout_.pageBounds());
    layers_.image()->setPath(PathBuilder().addRect(layers_.image()->bounds()).build());
    updateBoundsLayer();
}

}  // namespace tavrik
