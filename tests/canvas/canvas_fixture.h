#pragma once

// A canvas without a display: a host window of a chosen size, a window
// controller that records what the canvas pushes into it, and a scheduler
// whose neighbour operations the test runs when it wants.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "tiling/catalogue.h"
#include "tiling/edge_linking.h"

namespace tavrik::canvas_testing {

class FakeWindowController : public WindowControllerInterface {
public:
    std::vector<Shapes> tools{Shapes::decagon};
    PatternMode pattern = PatternMode::shape;
    ShapeMode shape = ShapeMode::polygon;
    double angle = 90, angle2 = 0;
    bool colorWellActive = false;
    std::string countTitle;
    std::map<Shapes, std::string> labels;
    int paletteUpdates = 0, patternModeChanges = 0, anglePatternChanges = 0;
    std::any touchBarItem;
    ViewController* canvas = nullptr;

    std::vector<Shapes> selectedTools() const override { return tools; }
    void setSelectedTools(const std::vector<Shapes>& t) override { tools = t; }
    PatternMode patternMode() const override { return pattern; }
    // As the window does: every store pushes the mode back into the canvas.
    void setPatternMode(PatternMode m) override {
        pattern = m;
        ++patternModeChanges;
        if (canvas) canvas->setPatternMode(pattern);
    }
    double patternAngle() const override { return angle; }
    double patternAngle2() const override { return angle2; }
    ShapeMode shapeMode() const override { return shape; }
    void setShapeMode(ShapeMode m) override { shape = m; }
    void updateShapePopover() override {}
    std::shared_ptr<Pattern> anglePattern;
    void anglePatternDidChange(std::shared_ptr<Pattern> p) override {
        anglePattern = std::move(p);
        ++anglePatternChanges;
    }
    void setCountTitle(const std::string& title) override { countTitle = title; }
    void setToolbarItemLabel(Shapes kind, const std::string& label) override { labels[kind] = label; }
    void updatePalette() override { ++paletteUpdates; }
    bool isColorWellActive() const override { return colorWellActive; }
    void setTouchBarItem(std::any item) override { touchBarItem = std::move(item); }
    int colorPopovers = 0;
    void showColorPopover() override { ++colorPopovers; }
};

class FakeHost : public CanvasHost {
public:
    bool inWindow = true;
    WindowId id = 1;
    Rect content{{0, 0}, {800, 600}};
    Point mouse{400, 300};
    ModifierFlags modifiers = 0;
    int redraws = 0, cursorInvalidations = 0;
    WindowControllerInterface* controller = nullptr;

    bool isInWindow() const override { return inWindow; }
    WindowId windowId() const override { return id; }
    Rect contentRect() const override { return content; }
    Point mouseLocation() const override { return mouse; }
    ModifierFlags modifierFlags() const override { return modifiers; }
    void requestRedraw() override { ++redraws; }
    void invalidateCursorRects() override { ++cursorInvalidations; }
    WindowControllerInterface* windowController() const override { return controller; }
};

// A catalogue tile laid by a transformation.
inline std::shared_ptr<Shape> tileAt(Shapes kind, const AffineTransform& t) {
    auto tile = shapes::makeShape(kind);
    tile->transformation = t;
    tile->updateLayer();
    return tile;
}

// A unit square of the catalogue on grid cell (x, y), 20 points a side.
inline std::shared_ptr<Shape> squareOn(int x, int y) {
    return tileAt(Shapes::square, AffineTransform::concat(AffineTransform::scaling(20, 20),
                                                          AffineTransform::translation(20.0 * x, 20.0 * y)));
}

// A loaded canvas on `host` in `window`, whose neighbour operations wait in
// `scheduler` for the test to run them.
inline std::shared_ptr<ViewController> makeCanvas(FakeHost& host, FakeWindowController& window, HeldScheduler*& scheduler) {
    auto held = std::make_unique<HeldScheduler>();
    scheduler = held.get();
    host.controller = &window;
    auto canvas = ViewController::make(&host, std::move(held));
    window.canvas = canvas.get();
    canvas->viewDidLoad();
    return canvas;
}

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() { reset(); }
    // A fresh canvas in the same window.
    void reset() { canvas = makeCanvas(host, window, scheduler); }
    ~CanvasTest() override { window.canvas = nullptr; }

    // Installs tiles as a read document's, with the border rebuilt.
    void install(std::vector<std::shared_ptr<Shape>> tiles) {
        canvas->setShapes(std::move(tiles));
        canvas->updateBorder();
    }
    // The window location of a canvas point under the current view transform.
    Point windowPoint(Vertex p) const { return canvas->layers().tiles()->toRoot().apply({p.x, p.y}); }
    void moveTo(Point windowLocation) { canvas->mouseMoved(MouseEvent{windowLocation, 0, 0, host.id}); }
    void click(Point windowLocation) {
        moveTo(windowLocation);
        canvas->mouseDown(MouseEvent{windowLocation, 0, 1, host.id});
        canvas->mouseUp(MouseEvent{windowLocation, 0, 1, host.id});
    }

    FakeHost host;
    FakeWindowController window;
    HeldScheduler* scheduler = nullptr;
    std::shared_ptr<ViewController> canvas;
};

}  // namespace tavrik::canvas_testing
