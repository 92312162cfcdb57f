#pragma once

// Where our drawing stand-ins meet Qt: colours, paths and transforms in
// Qt's form, deferred images painted with QPainter, and the drawing context
// on a QPainter. Layer trees are painted by the layer painter.

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/drawing_context.h"
#include "platform/layer.h"

namespace tavrik::qt {

QColor toQColor(const Color& color);
QPainterPath toQPainterPath(const Path& path, FillRule rule = FillRule::nonZero);
QTransform toQTransform(const AffineTransform& t);
// A pen as a shape layer strokes.
QPen penFor(const Color& color, double width, LineJoin join, LineCap cap, double miterLimit);

class QtDrawingContext : public DrawingContext {
public:
    explicit QtDrawingContext(QPainter& painter) : painter_(painter) {}
    void save() override { painter_.save(); }
    void restore() override { painter_.restore(); }
    void concat(const AffineTransform& t) override;
    void fillPath(const Path& path, const Color& color, FillRule rule) override;
    void strokePath(const Path& path, const Color& color, const StrokeStyle& style) override;

private:
    QPainter& painter_;
};

// The transform that shows the root rectangle `visible` (y up) on a device of
// the given size in pixels (y down), the rectangle's top edge at the top.
AffineTransform flipInto(const Rect& visible, double pixelsPerUnit);

// Renders a deferred image at the given pixels per point.
QImage renderImage(const DeferredImage& image, double scale);

}  // namespace tavrik::qt
