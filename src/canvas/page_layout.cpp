/*
 * Composes the map from tile space to window space out of the stored offset, zoom, fit and turn;
 * the tiling's map is the page's with the turn put in front.
 */
#include "canvas/page_layout.h"

#include <numbers>

namespace tavrik {

double PageLayout::radians() const { return rotation_ * std::numbers::pi / 180; }

AffineTransform PageLayout::pageTransform(const Size& window) const {
    // Zoom 20 leaves the fit alone, so k is 0.0025 with the defaults; zoom 40 doubles it.
    const double k = scale_ / 20 * scaleFactor_;
    return AffineTransform::concat(
        AffineTransform::translation(offset_.x, offset_.y),
        AffineTransform::concat(AffineTransform::scaling(k, k),
                                AffineTransform::translation(window.width / 2, window.height / 2)));
}

AffineTransform PageLayout::tilingTransform(const Size& window) const {
    return AffineTransform::concat(AffineTransform::rotation(radians()), pageTransform(window));
}

Rect PageLayout::setSnappedPageBounds(const Rect& bounds) {
    const Rect previous = snapped_;
    snapped_ = bounds;
    return previous;
}

}  // namespace tavrik
