/*
 * Converts the layer model's transforms, colours, pens and paths into Qt's types and draws with
 * them through a QPainter. The drawing context's calls convert their arguments anew and keep no
 * converted copy. The image renderer wraps such a context around a painter of its own, already
 * flipped so that y runs up.
 */
#include "platform/qt/qt_drawing.h"

#include <QTransform>
#include <cmath>

namespace tavrik::qt {

// Both sides take x' = a·x + c·y + tx and y' = b·x + d·y + ty, so the six numbers pass in order,
// untransposed.
QTransform toQTransform(const AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

QPen penFor(const Color& color, double width, LineJoin join, LineCap cap, double miterLimit) {
    QPen pen(toQColor(color));
    pen.setWidthF(width);
    pen.setJoinStyle(join == LineJoin::miter ? Qt::SvgMiterJoin : join == LineJoin::round ? Qt::RoundJoin : Qt::BevelJoin);
    pen.setCapStyle(cap == LineCap::butt ? Qt::FlatCap : cap == LineCap::round ? Qt::RoundCap : Qt::SquareCap);
    // Qt measures the miter limit in half line widths; the layer model in line widths.
    pen.setMiterLimit(miterLimit * 2);
    return pen;
}

QColor toQColor(const Color& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

QPainterPath toQPainterPath(const Path& path, FillRule rule) {
    QPainterPath out;
    out.setFillRule(rule == FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    using Kind = PathElementData::Kind;
    // Only a lower bound, since a cubic takes three elements in Qt's path.
    out.reserve(int(path.size()));
    path.forEachElement([&](const PathElementData& e) {
        switch (e.kind) {
        case Kind::moveTo: out.moveTo(e.points[0].x, e.points[0].y); break;
        case Kind::lineTo: out.lineTo(e.points[0].x, e.points[0].y); break;
        case Kind::cubicTo:
            out.cubicTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
            break;
        case Kind::close: out.closeSubpath(); break;
        }
    });
    return out;
}

// The true combines instead of replacing: t acts on coordinates first, then the transform already
// set.
void QtDrawingContext::concat(const AffineTransform& t) { painter_.setTransform(toQTransform(t), true); }

void QtDrawingContext::fillPath(const Path& path, const Color& color, FillRule rule) {
    painter_.fillPath(toQPainterPath(path, rule), toQColor(color));
}

void QtDrawingContext::strokePath(const Path& path, const Color& color, const StrokeStyle& style) {
    painter_.strokePath(toQPainterPath(path), penFor(color, style.width, style.join, style.cap, style.miterLimit));
}

// The top edge lands on 0: with y from 10 to 30 and s = 2, 30 goes to 0 and 10 to 40.
AffineTransform flipInto(const Rect& visible, double s) {
    return {s, 0, 0, -s, -visible.minX() * s, visible.maxY() * s};
}

QImage renderImage(const DeferredImage& image, double scale) {
    // At least one pixel, as a painter cannot open on an empty image: 0.3 points at scale 1 rounds
    // to 0 and becomes 1.
    const int w = std::max(1, int(std::lround(image.size.width * scale)));
    const int h = std::max(1, int(std::lround(image.size.height * scale)));
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    // A new QImage's pixels are uninitialised, so they are cleared before blending.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points with y up: flip the image's height.
    painter.setTransform(QTransform(1, 0, 0, -1, 0, image.size.height));
    QtDrawingContext context(painter);
    image.draw(context, {{0, 0}, image.size});
    painter.end();
    return out;
}

}  // namespace tavrik::qt
