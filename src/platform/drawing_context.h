#pragma once

// Where icons and printed pages are drawn: a small two-dimensional drawing
// interface (y axis up), implemented on QPainter for screens and images.

#include <functional>

#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/layer.h"
#include "platform/path.h"

namespace tavrik {

struct StrokeStyle {
    double width = 1;
    LineJoin join = LineJoin::miter;
    LineCap cap = LineCap::butt;
    double miterLimit = 10;
};

class DrawingContext {
public:
    virtual ~DrawingContext() = default;
    virtual void save() = 0;
    virtual void restore() = 0;
    // Later drawing is mapped by the transform, then by what was current.
    virtual void concat(const AffineTransform& transform) = 0;
    virtual void fillPath(const Path& path, const Color& color, FillRule rule = FillRule::nonZero) = 0;
    virtual void strokePath(const Path& path, const Color& color, const StrokeStyle& style) = 0;
};

// An image that is drawn only when shown, at the resolution it is shown at:
// its handler draws into the given rectangle (in points, y up).
struct DeferredImage {
    Size size;
    std::function<void(DrawingContext&, const Rect&)> draw;
};

}  // namespace tavrik
