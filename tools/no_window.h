#pragma once

// A canvas host for tools that run the canvas without a window: a fixed
// content area, no pointer, nothing to redraw.

#include "canvas/view_controller.h"

namespace tavrik::tools {

class NoWindow : public CanvasHost {
public:
    bool isInWindow() const override { return false; }
    WindowId windowId() const override { return 0; }
    Rect contentRect() const override { return {{0, 0}, {1000, 1000}}; }
    Point mouseLocation() const override { return {}; }
    ModifierFlags modifierFlags() const override { return 0; }
    void requestRedraw() override {}
    void invalidateCursorRects() override {}
    WindowControllerInterface* windowController() const override { return nullptr; }
};

}  // namespace tavrik::tools
