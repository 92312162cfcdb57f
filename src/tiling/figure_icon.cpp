// The icon of a tile kind: its outline with the mirror axes drawn as faint
// rays, turned to the kind's heading.

#include <cmath>

#include "tiling/figure.h"

namespace tavrik {

namespace {

// The two pale axis colours show only outside the tile, because draw() fills the outline white
// after stroking those rays.
constexpr Color kEdgeAxisColor{0.6666667f, 0.6666667f, 1, 1};
constexpr Color kOutlineColor{0.26666668f, 0.26666668f, 0.26666668f, 1};
constexpr Color kVertexAxisColor{1, 0.6666667f, 0.6666667f, 1};
constexpr Color kSpokeColor{0.26666668f, 0.26666668f, 0.26666668f, 0.099234805f};
constexpr Color kCentreDotColor{0.72156864f, 0.8862745f, 0.5921569f, 1};

}  // namespace

// Built on the first call and then kept; this method never rebuilds it, so vertices must be final
// by then. An empty list gives an empty path.
const Path& Figure::bezierPath() const {
    if (!bezierPath_) {
        PathBuilder b;
        if (!vertices.empty()) {
            b.moveTo({vertices[0].x, vertices[0].y});
            for (size_t i = 1; i < vertices.size(); ++i) b.lineTo({vertices[i].x, vertices[i].y});
            b.close();
        }
        bezierPath_ = b.build();
    }
    return *bezierPath_;
}

void Figure::draw(DrawingContext& context, const Rect& rect) const {
    // With no vertices, axisPoint would stop on its range check.
    if (vertices.empty()) return;
    const Vertex a = axisPoint(vertices, axis);
    const Vertex c = center();
    // Subtracting the axis point's own direction makes it end up at the heading. A point straight
    // above the centre (π/2) with heading east (0) gives a turn of −π/2.
    draw(context, rect, drawingAngle(heading) - std::atan2(a.y - c.y, a.x - c.x));
}

void Figure::draw(DrawingContext& context, const Rect& rect, double angle) const {
    if (vertices.empty()) return;
    const double w = rect.size.width, h = rect.size.height;
    // At h = 20, a vertex radius() away lands 8.5 points from the centre; half the 2-point outline
    // adds 1, staying within the 10-point half height. Only the height sets the scale.
    const double s = 0.425 * h / radius();
    const Vertex c = center();
    // p -> rect centre + Rot(angle)(s·(p − centre))
    const AffineTransform t = AffineTransform::concat(
        AffineTransform::concat(AffineTransform::translation(-c.x, -c.y), AffineTransform::scaling(s, s)),
        AffineTransform::concat(AffineTransform::rotation(angle), AffineTransform::translation(rect.minX() + w / 2, rect.minY() + h / 2)));
    // Transforming the path, not the context, keeps stroke widths in the rect's units, unscaled by
    // s.
    const Path outline = bezierPath().transformed(t);
    StrokeStyle outlineStyle{0.1 * h, LineJoin::round, LineCap::butt, 10};

    auto rays = [&](const std::vector<Axis>& axes, bool spokes) {
        PathBuilder b;
        for (const Axis& a : axes) {
            const Vertex p = axisPoint(vertices, a);
            if (spokes) {
                b.moveTo({p.x, p.y});
            } else {
                // Starts 11 times as far from the centre as p, so the ray reaches well past the
                // outline; a spoke starts at p itself.
                b.moveTo({p.x + 10 * (p.x - c.x), p.y + 10 * (p.y - c.y)});
            }
            b.lineTo({c.x, c.y});
        }
        return b.build().transformed(t);
    };

    // Order matters from here: the outline covers the edge rays, the vertex rays cross the
    // outline, and the white fill then hides everything inside, including the inner half of the
    // outline stroke. The spokes come last to stay visible.
    context.strokePath(rays(edgeAxes(), false), kEdgeAxisColor, {0.02 * h, LineJoin::miter, LineCap::round, 10});
    context.strokePath(outline, kOutlineColor, outlineStyle);
    const Path vertexRays = rays(vertexAxes(), false);
    const Path spokes = rays(vertexAxes(), true);
    context.strokePath(vertexRays, kVertexAxisColor, {0.02 * h, LineJoin::miter, LineCap::round, 10});
    context.fillPath(outline, Color::white());
    context.strokePath(spokes, kSpokeColor, {0.02 * h, LineJoin::miter, LineCap::butt, 10});
    // Rotational symmetry without a mirror: a small dot at the centre.
    if (vertexAxes().empty() && edgeAxes().empty() && vertices.size() != size_t(variantCount)) {
        // Dividing by s cancels the scaling, so the dot is 1 unit wide in the rect at any icon
        // size.
        const double d = 1 / s;
        const Path dot = PathBuilder().addEllipse({{c.x - d / 2, c.y - d / 2}, {d, d}}).build().transformed(t);
        context.fillPath(dot, kCentreDotColor);
    }
}

DeferredImage Figure::imageOfSize(Size size) const {
    // The closure holds a bare this, so the figure must outlive the image.
    return {size, [this](DrawingContext& context, const Rect& rect) { draw(context, rect); }};
}

DeferredImage Figure::angledImage(Size size, double angle) const {
    return {size, [this, angle](DrawingContext& context, const Rect& rect) { draw(context, rect, angle); }};
}

const DeferredImage& Figure::image() const {
    if (!image_) image_ = imageOfSize({20, 20});
    return *image_;
}

const DeferredImage& Figure::toolbarImage() const {
    if (!toolbarImage_) toolbarImage_ = imageOfSize({32, 32});
    return *toolbarImage_;
}

}  // namespace tavrik
