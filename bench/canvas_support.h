// What the canvas benchmarks share: a host window that is always there and
// never redraws, and square tiles laid at 20 units a side.
#pragma once

#include <memory>

#include "canvas/view_controller.h"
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

}  // namespace tavrik::bench
