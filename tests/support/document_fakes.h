/*
 * Implements the canvas and window controller interfaces in memory, so a Document can be exercised
 * without a real view. A test sets the canvas's public members directly and the document reads
 * them through the getters. Setters with a matching getter store the value and log it, while the
 * other pushes only log. Syncing moves the waiting tiles from the document to the canvas and then
 * registers the canvas with the document.
 */
#pragma once

// Recording stand-ins for a document's canvas and window controller: each
// push arrives as one line of text ("updateStrokeColor FF0000FF"), so a test
// compares what was pushed, in order, with a list.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/text_values.h"
#include "platform/layer.h"

namespace tavrik::testing_support {

// The default stream format keeps six significant digits and drops trailing zeros: 20.0 gives 20,
// 2.0 / 3 gives 0.666667 and 1000000 gives 1e+06. Expected log lines must be written the same way.
inline std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

inline std::string rectText(const Rect& r) {
    return numberText(r.origin.x) + "," + numberText(r.origin.y) + "," + numberText(r.size.width) + "," +
           numberText(r.size.height);
}

class RecordingCanvas : public DocumentCanvas {
public:
    explicit RecordingCanvas(Document* document = nullptr) : document_(document) {}

    std::vector<std::string> log;
    std::vector<std::shared_ptr<Shape>> shapes;
    std::shared_ptr<Layer> container = Layer::make();
    Color fill{0, 2.f / 3, 2.f / 3, 1}, fill2{0, 2.f / 3, 2.f / 3, 0}, shape{1, 1, 1, 0.9f};
    double scale = 20, rotation = 0;
    Rect manualPage{{0, 0}, {0, 0}}, snappedPage{{0, 0}, {0, 0}};
    // These counts are whatever the test puts in; adding tiles does not change them.
    int64_t selected = 0, edges = 0, vertices = 0, border = 0;
    int syncs = 0;

    // A tile on the canvas (its layer in the container).
    std::shared_ptr<Shape> addTile(const std::shared_ptr<Shape>& tile) {
        // The index is taken before the push, so it equals the tile's place in shapes: 0 for the
        // first, 2 for the third.
        tile->index = int64_t(shapes.size());
        container->addSublayer(tile->layer());
        shapes.push_back(tile);
        return tile;
    }
    // Only the log is emptied; syncs, the stored values and the tiles stay as they are.
    void clearLog() { log.clear(); }

    // Hands out the live vector, so a change made through it alters shapes without a log line and
    // without updating container or the tiles' indexes.
    std::vector<std::shared_ptr<Shape>>& tiles() override { return shapes; }
    const Layer* tilesContainer() const override { return container.get(); }
    void setDocument(Document* document) override { document_ = document; }
    void syncFromDocument() override {
        // Counted and logged before the null check, so a sync without a document still shows.
        ++syncs;
        log.push_back("syncFromDocument");
        if (!document_) return;
        // As the canvas does: take the tiles waiting in the document.
        for (const auto& t : document_->model) addTile(t);
        // Emptied after the copy so that the next sync does not add the same tiles again; the
        // shared pointers in shapes keep them alive.
        document_->model.clear();
        // Comes last, so the canvas already holds its tiles when the document is given it.
        document_->setViewController(this);
    }

    void updateStrokeColor(const Color& c) override { log.push_back("updateStrokeColor " + colorText(c)); }
    void updateStrokeColor2(const Color& c) override { log.push_back("updateStrokeColor2 " + colorText(c)); }
    void updateShadowColor(const Color& c) override { log.push_back("updateShadowColor " + colorText(c)); }
    void updateBorderColor(const Color& c) override { log.push_back("updateBorderColor " + colorText(c)); }
    void updateBorderWidth(double w) override { log.push_back("updateBorderWidth " + numberText(w)); }
    void setLineWidth(double w) override { log.push_back("setLineWidth " + numberText(w)); }
    void setLineWidth2(double w) override { log.push_back("setLineWidth2 " + numberText(w)); }
    void setBackgroundColor(const Color& c) override { log.push_back("setBackgroundColor " + colorText(c)); }

    Color fillColorValue() const override { return fill; }
    void setFillColorValue(const Color& c) override {
        // The old value is not compared, so setting the same colour twice logs two lines.
        fill = c;
        log.push_back("setFillColorValue " + colorText(c));
    }
    Color fillColor2Value() const override { return fill2; }
    void setFillColor2Value(const Color& c) override {
        fill2 = c;
        log.push_back("setFillColor2Value " + colorText(c));
    }
    Color shapeColorValue() const override { return shape; }
    void setShapeColorValue(const Color& c) override {
        shape = c;
        log.push_back("setShapeColorValue " + colorText(c));
    }
    void shapeColorWillChange(const Color& to) override { log.push_back("shapeColorWillChange " + colorText(to)); }
    void shapeColorDidChange(const Color& from) override {
        log.push_back("shapeColorDidChange " + colorText(from));
        // The notice goes out after the log line, so anything the document pushes in answer comes
        // later in the log. setShapeColorValue does not send it.
        if (document_) document_->didChangeValue("shapeColor");
    }

    void updateAnglePatterns() override { log.push_back("updateAnglePatterns"); }
    void setShapeMode(ShapeMode m) override { log.push_back("setShapeMode " + std::to_string(shape_mode::rawValue(m))); }

    double scaleValue() const override { return scale; }
    void setScaleValue(double s) override {
        scale = s;
        log.push_back("setScaleValue " + numberText(s));
    }
    double rotationValue() const override { return rotation; }
    void setRotationValue(double r) override {
        rotation = r;
        log.push_back("setRotationValue " + numberText(r));
    }
    void updateTransform(bool animated, double duration) override {
        // animated is written as 0 or 1, so true with 0.25 reads "updateTransform 1 0.25".
        log.push_back("updateTransform " + std::to_string(int(animated)) + " " + numberText(duration));
    }

    Rect manualPageBoundsValue() const override { return manualPage; }
    // Snapping here grows the page by one point on every side.
    Rect snapPageBounds(const Rect& b) const override {
        // Moving the origin back by 1 takes 2 more in size: 0,0,10,20 becomes -1,-1,12,22.
        // snappedPage is left alone; only setSnappedPageBounds stores it.
        return {{b.origin.x - 1, b.origin.y - 1}, {b.size.width + 2, b.size.height + 2}};
    }
    Rect snappedPageBoundsValue() const override { return snappedPage; }
    void setSnappedPageBounds(const Rect& b) override {
        snappedPage = b;
        log.push_back("setSnappedPageBounds " + rectText(b));
    }

    int64_t selectedShapeCount() const override { return selected; }
    bool hasSelectedShapes() const override { return selected > 0; }
    int64_t edgeCount() const override { return edges; }
    int64_t vertexCount() const override { return vertices; }
    int64_t borderCount() const override { return border; }
    bool boundsShown = false;
    bool isPageBoundsLayerShown() const override { return boundsShown; }
    void popoverMouseMoved(Point p, bool skip) override {
        log.push_back("mouseMoved " + numberText(p.x) + "," + numberText(p.y) + " " + std::to_string(int(skip)));
    }

private:
    // Not owned, so the document must stay alive while the canvas uses it. It may be null: the
    // methods that use it check first.
    Document* document_;
};

class RecordingWindowController : public DocumentWindowController {
public:
    // Separate from the canvas's log, so the order of pushes between the two objects cannot be
    // read from them.
    std::vector<std::string> log;

    void setPatternMode(PatternMode m) override {
        log.push_back("setPatternMode " + std::to_string(pattern_mode::rawValue(m)));
    }
    void setPatternAngle(double d) override { log.push_back("setPatternAngle " + numberText(d)); }
    void setPatternAngle2(double d) override { log.push_back("setPatternAngle2 " + numberText(d)); }
    void setShapeMode(ShapeMode m) override { log.push_back("setShapeMode " + std::to_string(shape_mode::rawValue(m))); }
    void updateShapePopover() override { log.push_back("updateShapePopover"); }
    void setScaleToolLabel(const std::string& label) override { log.push_back("scaleLabel " + label); }
    void setRotateToolLabel(const std::string& label) override { log.push_back("rotateLabel " + label); }
};

}  // namespace tavrik::testing_support
