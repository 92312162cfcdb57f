// What the canvas benchmarks share: a host window that is always there and
// never redraws, square tiles laid at 20 units a side, and a canvas for
// editing with its own undo manager.
#pragma once

#include <memory>

#include "canvas/view_controller.h"
#include "platform/undo_manager.h"
#include "tiling/catalogue.h"

namespace tavrik::bench {

class Host : public CanvasHost {
public:
    bool isInWindow() const override { return true; }
    WindowId windowId() const override { return 1; }
    Rect contentRect() const override { return {{0, 0}, {1600, 1000}}; }
    Point mouseLocation() const override { return {800, 500}; }
    ModifierFlags modifierFlags() const override { return 0; }
    void requestRedraw() override {}
    void invalidateCursorRects() override {}
    WindowControllerInterface* windowController() const override { return nullptr; }
};

// A tile of the given kind scaled to 20 units and moved to (x, y).
inline std::shared_ptr<Shape> tile(Shapes kind, double x, double y) {
    auto t = shapes::makeShape(kind);
    t->transformation = AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::translation(x, y));
    return t;
}

// Where the neighbour search is not what is measured: its operations are dropped.
class DropScheduler : public NeighborScheduler {
public:
    void addOperation(std::shared_ptr<Operation>) override {}
    void cancelAllOperations() override {}
    void cancelOperations(const std::function<bool(const Operation&)>&) override {}
    void setResultsReady(std::function<void()>) override {}
};

// A loaded canvas with the square tool, its own undo manager and no neighbour
// search. Whoever fills it calls ready() once its tiles are in.
struct EditingCanvas {
    Host host;
    UndoManager undo;
    std::shared_ptr<ViewController> controller;

    EditingCanvas() {
        controller = ViewController::make(&host, std::make_unique<DropScheduler>());
        controller->viewDidLoad();
        controller->selectTools({Shapes::square});  // before the undo manager: no step to undo
        controller->setUndoManager(&undo);
    }
    EditingCanvas(const EditingCanvas&) = delete;
    EditingCanvas& operator=(const EditingCanvas&) = delete;

    // The border and the view fitted to the tiles; filling it is not undoable.
    void ready() {
        controller->updateBorder();
        controller->updateTransform(false, 1);
        undo.closeEventGroup();
    }
    Point window(Vertex v) const { return controller->layers().tiles()->toRoot().apply({v.x, v.y}); }
    MouseEvent at(Vertex v, ModifierFlags modifiers = 0) const { return MouseEvent{window(v), modifiers, 1, 1}; }
};

}  // namespace tavrik::bench
