#pragma once

// The canvas's layer tree: the containers the tiles' layers rest in, the
// drag containers they move to, and the overlays (hover, band, page outline,
// crossing marks, marks, hinges, background image) with their fixed styles.
// The controller decides what each shows; this part owns them and their
// order in the tree.

#include <array>
#include <memory>

#include "platform/layer.h"

namespace tavrik {

class CanvasLayers {
public:
    CanvasLayers();
    CanvasLayers(const CanvasLayers&) = delete;
    CanvasLayers& operator=(const CanvasLayers&) = delete;

    // Styles every layer and builds the tree (once).
    void build();

    // The view's backing layer: the tree's root, in window coordinates.
    const std::shared_ptr<Layer>& root() const { return root_; }

    // The container of everything the view transform moves.
    const std::shared_ptr<Layer>& content() const { return content_; }
    // Where the tiles' faces, borders, balls and pattern lines rest.
    const std::shared_ptr<Layer>& tiles() const { return rest_[0]; }
    const std::shared_ptr<Layer>& borders() const { return rest_[1]; }
    const std::shared_ptr<Layer>& balls() const { return rest_[2]; }
    const std::shared_ptr<Layer>& pattern() const { return rest_[3]; }
    const std::shared_ptr<Layer>& pattern2() const { return rest_[4]; }
    const std::shared_ptr<Layer>& star() const { return rest_[5]; }
    const std::shared_ptr<Layer>& star2() const { return rest_[6]; }
    const std::shared_ptr<Layer>& angle() const { return rest_[7]; }
    const std::shared_ptr<Layer>& angle2() const { return rest_[8]; }
    // The drag container and its nine parts, in the same order.
    const std::shared_ptr<Layer>& move() const { return move_; }
    const std::shared_ptr<Layer>& moveTiles() const { return moving_[0]; }
    const std::shared_ptr<Layer>& moveBorders() const { return moving_[1]; }
    const std::shared_ptr<Layer>& moveBalls() const { return moving_[2]; }
    const std::shared_ptr<Layer>& movePattern() const { return moving_[3]; }
    const std::shared_ptr<Layer>& movePattern2() const { return moving_[4]; }
    const std::shared_ptr<Layer>& moveStar() const { return moving_[5]; }
    const std::shared_ptr<Layer>& moveStar2() const { return moving_[6]; }
    const std::shared_ptr<Layer>& moveAngle() const { return moving_[7]; }
    const std::shared_ptr<Layer>& moveAngle2() const { return moving_[8]; }
    // The nine containers in routing order, resting and dragged.
    std::array<Layer*, 9> resting() const;
    std::array<Layer*, 9> dragged() const;

    // The candidate under the pointer and its outline.
    const std::shared_ptr<ShapeLayer>& hover() const { return hover_; }
    const std::shared_ptr<ShapeLayer>& hoverStroke() const { return hoverStroke_; }
    const std::shared_ptr<ShapeLayer>& rubberband() const { return rubberband_; }
    // The page outline with its handles, shown while the page is edited.
    const std::shared_ptr<ShapeLayer>& page() const { return page_; }
    const std::shared_ptr<ShapeLayer>& crossings() const { return crossings_; }
    const std::shared_ptr<ShapeLayer>& starCrossings() const { return starCrossings_; }
    const std::shared_ptr<ShapeLayer>& angleCrossings() const { return angleCrossings_; }
    // The outline of the marked tiles.
    const std::shared_ptr<ShapeLayer>& marks() const { return marks_; }
    const std::shared_ptr<ShapeLayer>& hinges() const { return hinges_; }
    // The background image; none until one is set.
    const std::shared_ptr<ShapeLayer>& image() const { return image_; }
    // The shadows fall down the screen whatever the tiling's turn: their
    // offsets turn back against it. The rubber band's keeps the last turn's.
    void turnShadows(double radians);
    // The mark outline is tinted while the pointer is over a marked tile.
    void fillMarks(bool filled);
    // Replaces the image layer in the tree (none removes it).
    void setImage(std::shared_ptr<ShapeLayer> next);

private:
    std::shared_ptr<Layer> root_, content_, move_;
    std::array<std::shared_ptr<Layer>, 9> rest_, moving_;
    std::shared_ptr<ShapeLayer> hover_, hoverStroke_, rubberband_, page_, crossings_, starCrossings_, angleCrossings_,
        marks_, hinges_, image_;
};

}  // namespace tavrik
