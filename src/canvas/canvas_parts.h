#pragma once

// What a canvas holds, part by part, and the values the document reads and
// sets on it through those parts. The controller builds on this and does the
// work; the window and tests read the parts here.

#include <memory>
#include <optional>
#include <vector>

#include "canvas/border_search.h"
#include "canvas/canvas_layers.h"
#include "canvas/canvas_style.h"
#include "canvas/marks.h"
#include "canvas/page_layout.h"
#include "canvas/placed_tiles.h"
#include "document/document_links.h"

namespace tavrik {

class CanvasParts : public DocumentCanvas {
public:
    const CanvasLayers& layers() const { return layers_; }
    const CanvasStyle& style() const { return style_; }
    const PageLayout& layout() const { return layout_; }
    const PlacedTiles& placed() const { return placed_; }
    const BorderSearch& borderSearch() const { return search_; }
    const Marks& marks() const { return marks_; }
    // The tile or candidate under the pointer, if any.
    std::shared_ptr<ShapeModel> hovered() const { return search_.hovered(); }
    // The background image's size, as a decoded image gives it (none removes it).
    void setImageSize(std::optional<PageLayout::ImageSize> size) { layout_.setImageSize(size); }

    // The placed tiles in canvas order.
    std::vector<std::shared_ptr<Shape>>& tiles() override { return placed_.list(); }
    const std::vector<std::shared_ptr<Shape>>& tiles() const { return placed_.list(); }
    const Layer* tilesContainer() const override { return layers_.tiles().get(); }
    Color shapeColorValue() const override { return style_.shapeColor; }
    Color fillColorValue() const override { return style_.fillColor; }
    void setFillColorValue(const Color& color) override { style_.fillColor = color; }
    Color fillColor2Value() const override { return style_.fillColor2; }
    void setFillColor2Value(const Color& color) override { style_.fillColor2 = color; }
    double scaleValue() const override { return layout_.scale(); }
    void setScaleValue(double value) override { layout_.setScale(value); }
    double rotationValue() const override { return layout_.rotation(); }
    void setRotationValue(double degrees) override { layout_.setRotation(degrees); }
    Rect snappedPageBoundsValue() const override { return layout_.snappedPageBounds(); }
    Rect manualPageBoundsValue() const override { return layout_.manualPageBounds(); }

protected:
    CanvasParts() = default;

    CanvasLayers layers_;
    CanvasStyle style_;
    PageLayout layout_;
    PlacedTiles placed_;
    BorderSearch search_;
    Marks marks_;
};

}  // namespace tavrik
