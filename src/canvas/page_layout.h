#pragma once

// Where the tiling sits in the window and what the page holds: the view
// transform's parts (fit, zoom, turn, centre), the page rectangle as laid
// out, as set by hand and as snapped to the tiles, and the background
// image's size in pixels.

#include <optional>

#include "platform/geometry.h"

namespace tavrik {

class PageLayout {
public:
    struct ImageSize {
        double pixelsWide = 0, pixelsHigh = 0;
    };

    // The zoom, 20 being one to one with the fit, and the turn in degrees.
    double scale() const { return scale_; }
    void setScale(double value) { scale_ = value; }
    double rotation() const { return rotation_; }
    void setRotation(double degrees) { rotation_ = degrees; }
    double radians() const;
    // The fit of the tiling's box to the window, and the box's centre moved to the origin.
    double scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(double value) { scaleFactor_ = value; }
    Point offset() const { return offset_; }
    void setOffset(Point offset) { offset_ = offset; }

    // Window space from the tiles' frame, unturned (the page outline's) and turned (the tiling's).
    AffineTransform pageTransform(const Size& window) const;
    AffineTransform tilingTransform(const Size& window) const;

    // The tiling's box as laid out last, the page the user set, and that page snapped to the tiles.
    const Rect& pageBounds() const { return pageBounds_; }
    void setPageBounds(const Rect& bounds) { pageBounds_ = bounds; }
    const Rect& manualPageBounds() const { return manual_; }
    void setManualPageBounds(const Rect& bounds) { manual_ = bounds; }
    const Rect& snappedPageBounds() const { return snapped_; }
    // Answers the snapped page it replaces.
    Rect setSnappedPageBounds(const Rect& bounds);

    // The decoded background image's size in pixels; none without an image.
    const std::optional<ImageSize>& imageSize() const { return imageSize_; }
    void setImageSize(std::optional<ImageSize> size) { imageSize_ = size; }

private:
    double scale_ = 20;
    double rotation_ = 0;
    double scaleFactor_ = 0.0025;
    Point offset_{0, 0};
    Rect pageBounds_{{0, 0}, {0, 0}};
    Rect manual_{{0, 0}, {0, 0}};
    Rect snapped_{{0, 0}, {0, 0}};
    std::optional<ImageSize> imageSize_;
};

}  // namespace tavrik
