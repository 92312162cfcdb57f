/*
 * Creates the canvas's layers, then styles them and links them into one tree. Construction only
 * makes the layers; build sets the fixed styles and nests them, with the order of insertion giving
 * the stacking. Afterwards the remaining methods adjust shadow offsets, the mark tint and the
 * image layer.
 */
#include "canvas/canvas_layers.h"

#include <cmath>

#include "platform/color.h"
#include "tiling/geometry.h"

namespace tavrik {

namespace {
// The desktop's selection highlight, standing in for the selected-menu-item colour.
constexpr Color kSelectionColor{0.188f, 0.451f, 0.878f, 1};
}  // namespace

// Everything except the image layer exists from here on, so the accessors can be used before
// build.
CanvasLayers::CanvasLayers() {
    root_ = Layer::make();
    content_ = Layer::make();
    move_ = Layer::make();
    for (auto& l : rest_) l = Layer::make();
    for (auto& l : moving_) l = Layer::make();
    for (auto* slot : {&hover_, &hoverStroke_, &rubberband_, &page_, &crossings_, &starCrossings_, &angleCrossings_,
                       &marks_, &hinges_})
        *slot = ShapeLayer::make();
}

// The pointers are borrowed and last as long as this object. Slot i here and slot i in dragged
// hold the same kind of content.
std::array<Layer*, 9> CanvasLayers::resting() const {
    std::array<Layer*, 9> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = rest_[i].get();
    return out;
}

std::array<Layer*, 9> CanvasLayers::dragged() const {
    std::array<Layer*, 9> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = moving_[i].get();
    return out;
}

void CanvasLayers::turnShadows(double r) {
    // Screen down expressed in the turned frame: no turn gives (0, -1), a quarter turn gives (-1,
    // 0).
    const Point down{-std::sin(r), -std::cos(r)};
    // The band's offset is stored unscaled, so it can be compared directly to skip a repeated
    // turn. Scaling it like the others would defeat this test.
    if (rubberband_->shadowOffset() == down) return;
    Transaction offsets;
    offsets.setDisableActions(true);
    tiles()->setShadowOffset(down * 3);
    move_->setShadowOffset(down * 3);
    for (auto& l : {std::static_pointer_cast<Layer>(marks_), pattern(), star(), angle(), std::static_pointer_cast<Layer>(hinges_)})
        l->setShadowOffset(down * 0.5);
    rubberband_->setShadowOffset(down);
}

void CanvasLayers::fillMarks(bool filled) {
    if (filled)
        marks_->setFillColor(Color{kSelectionColor.red, kSelectionColor.green, kSelectionColor.blue, 0.1f});
    else
        marks_->setFillColor(std::nullopt);
}

void CanvasLayers::setImage(std::shared_ptr<ShapeLayer> next) {
    // Setting the current layer again leaves it in the tree, and the parent check below avoids
    // adding it twice.
    if (image_ && image_ != next) image_->removeFromSuperlayer();
    image_ = std::move(next);
    if (image_ && image_->superlayer() != root_.get()) root_->addSublayer(image_);
}

void CanvasLayers::build() {
    tiles()->setShadowOpacity(0.5f);
    move_->setShadowOpacity(1);
    marks_->setShadowOpacity(1);
    marks_->setShadowColor(kSelectionColor);
    marks_->setShadowRadius(1);
    marks_->setStrokeColor(Color{1, 0, 0, 1});
    marks_->setLineWidth(3);
    marks_->setLineJoin(LineJoin::round);
    marks_->setLineCap(LineCap::round);
    marks_->setFillColor(std::nullopt);
    marks_->setPath(Path());
    for (auto& l : {pattern(), star(), angle()}) {
        l->setShadowOpacity(1);
        l->setShadowRadius(1);
    }
    // Crossing marks are strokes; the default black fill would close their segments.
    for (auto& l : {crossings_, starCrossings_, angleCrossings_}) {
        l->setHidden(true);
        l->setFillColor(std::nullopt);
    }
    hinges_->setLineWidth(1);
    hinges_->setStrokeColor(Color::black());
    hinges_->setFillColor(Color{0.77685654f, 0.45348594f, 0.96862745f, 1});
    hinges_->setShadowOpacity(1);
    hinges_->setShadowColor(Color::black());
    hinges_->setShadowRadius(1);
    hover_->setFillColor(Color{0, 0, 0.75f, 1});
    hover_->setOpacity(0.6f);
    hoverStroke_->setLineWidth(1);
    hoverStroke_->setStrokeColor(Color::white());
    hoverStroke_->setLineJoin(LineJoin::round);
    hoverStroke_->setFillColor(std::nullopt);
    // As a child of the hover layer, the outline shares its opacity of 0.6.
    hover_->addSublayer(hoverStroke_);

    using std::static_pointer_cast;
    // Later children draw over earlier ones: the hover lies beneath the tiles, dragged parts above
    // the resting ones, and the marks on top. The casts give the list one element type. The rubber
    // band is left out because a press attaches it.
    for (auto& child : {static_pointer_cast<Layer>(hover_), tiles(), borders(), balls(), static_pointer_cast<Layer>(hinges_),
                        pattern(), pattern2(), star(), star2(), angle(), angle2(), move_,
                        static_pointer_cast<Layer>(crossings_), static_pointer_cast<Layer>(starCrossings_),
                        static_pointer_cast<Layer>(angleCrossings_), static_pointer_cast<Layer>(marks_)})
        content_->addSublayer(child);
    for (auto& child : moving_) move_->addSublayer(child);
    root_->addSublayer(page_);

    rubberband_->setStrokeColor(kSelectionColor);
    rubberband_->setFillColor(Color{kSelectionColor.red, kSelectionColor.green, kSelectionColor.blue, 0.1f});
    rubberband_->setShadowOpacity(0.5f);
    rubberband_->setShadowColor(kSelectionColor);

    page_->setStrokeColor(Color{236.f / 255, 26.f / 255, 61.f / 255, 1});
    page_->setFillColor(Color{56.f / 255, 2.f / 255, 218.f / 255, 0.2f});
    // With even-odd filling, an area inside two nested outlines stays clear.
    page_->setFillRule(FillRule::evenOdd);
    page_->setShadowOpacity(1);
    page_->setShadowColor(Color::black());
    page_->setShadowOffset({0, -0.5});
    page_->setShadowRadius(0.5);
    // The page outline joins the root before the content, so without the raised z position the
    // content would cover it.
    page_->setZPosition(1);
    page_->setHidden(true);
    root_->addSublayer(content_);
}

}  // namespace tavrik
