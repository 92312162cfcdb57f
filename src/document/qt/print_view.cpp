#include "document/qt/print_view.h"

#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/qt/qt_drawing.h"
#include "tiling/catalogue.h"
#include "tiling/crossing_marks.h"

namespace tavrik::qt {

namespace {

enum class Family { none, strapwork, star, angle };

Family patternPass(PatternMode mode) {
    if (!pattern_mode::showsLines(mode)) return Family::none;
    switch (pattern_mode::lineFamily(mode)) {
    case LinesMode::pattern: return Family::strapwork;
    case LinesMode::starPattern: return Family::star;
    case LinesMode::angle: return Family::angle;
    }
    return Family::none;
}

double ballDiameter(ShapeMode mode) {
    switch (mode) {
    case ShapeMode::ballsLinePolygon: return 0.5;
    case ShapeMode::smallerBallsLinePolygon: return 0.25;
    default: return 1;
    }
}

void appendElements(PathBuilder& builder, const std::vector<PathElement>& elements, const AffineTransform& t) {
    for (const PathElement& e : elements) {
        switch (e.kind) {
        case PathElement::Kind::move: builder.moveTo(t.apply({e.x, e.y})); break;
        case PathElement::Kind::line: builder.lineTo(t.apply({e.x, e.y})); break;
        case PathElement::Kind::close: builder.close(); break;
        }
    }
}

Path elementsPath(const std::vector<PathElement>& elements, const AffineTransform& t) {
    PathBuilder b;
    appendElements(b, elements, t);
    return b.build();
}

// One fill or stroke of a pass that casts a shadow.
struct DrawOp {
    Path path;
    Color color;
    FillRule rule = FillRule::nonZero;
    std::optional<StrokeStyle> stroke;
};

void drawOps(DrawingContext& context, const std::vector<DrawOp>& ops) {
    for (const DrawOp& op : ops) {
        if (op.stroke) context.strokePath(op.path, op.color, *op.stroke);
        else context.fillPath(op.path, op.color, op.rule);
    }
}

// The shadow of the pattern lines: blur 1 and offset (0, -0.5) in device
// pixels (down on the page), not scaled by the drawing's transform. Each pass
// is drawn into a layer the size of what it covers; the layer's alpha,
// blurred and tinted, goes under it. On a bitmap the layer itself is then
// composited; on a printer the pass is drawn again as vectors over the
// shadow, which is rasterised at up to 300 dots per inch.
class ShadowCaster {
public:
    ShadowCaster(QPainter& target, const Color& color) : target_(target), color_(color) {
        QPaintDevice* device = target.device();
        onBitmap_ = device->devType() == QInternal::Image;
        rasterScale_ = onBitmap_ ? 1.0 : std::min(1.0, 300.0 / std::max(1, device->logicalDpiX()));
        deviceBox_ = QRectF(0, 0, device->width(), device->height());
    }

    void draw(const std::vector<DrawOp>& ops) {
        QtDrawingContext direct(target_);
        if (color_.alpha <= 0 || ops.empty()) {
            drawOps(direct, ops);
            return;
        }
        const QTransform toDevice = target_.deviceTransform();
        QRectF box;
        for (const DrawOp& op : ops) {
            const Rect b = op.path.boundingBox();
            if (b.isNull()) continue;
            const double grow = op.stroke ? op.stroke->width * std::max(1.0, op.stroke->miterLimit) / 2 : 0;
            box |= toDevice.mapRect(QRectF(b.minX() - grow, b.minY() - grow, b.size.width + 2 * grow, b.size.height + 2 * grow));
        }
        // Room for the blur and the offset, in raster pixels.
        const QRect raster = QRectF(box.x() * rasterScale_, box.y() * rasterScale_, box.width() * rasterScale_,
                                    box.height() * rasterScale_)
                                 .toAlignedRect()
                                 .adjusted(-2, -2, 3, 4)
                                 .intersected(QRectF(0, 0, deviceBox_.width() * rasterScale_, deviceBox_.height() * rasterScale_)
                                                  .toAlignedRect());
        if (raster.isEmpty()) return;
        QImage layer(raster.size(), QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull()) {  // too large to blur: the lines without their shadow
            drawOps(direct, ops);
            return;
        }
        layer.fill(Qt::transparent);
        {
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(toDevice * QTransform::fromScale(rasterScale_, rasterScale_) *
                                 QTransform::fromTranslate(-raster.x(), -raster.y()));
            QtDrawingContext context(painter);
            drawOps(context, ops);
        }
        const QImage shadow = tintedBlur(layer);
        target_.save();
        target_.resetTransform();
        const QRectF onDevice(raster.x() / rasterScale_, raster.y() / rasterScale_, raster.width() / rasterScale_,
                              raster.height() / rasterScale_);
        target_.drawImage(onDevice, shadow);
        if (onBitmap_) target_.drawImage(raster.topLeft(), layer);
        target_.restore();
        if (!onBitmap_) drawOps(direct, ops);
    }

private:
    // The alpha mask blurred by one pixel ([1 2 1] across, and down the
    // page [1 3 3 1], which also moves it half a pixel down), in the colour.
    QImage tintedBlur(const QImage& layer) const {
        const int w = layer.width(), h = layer.height();
        std::vector<uint16_t> across(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
            uint16_t* out = &across[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x) {
                const int left = x > 0 ? qAlpha(row[x - 1]) : 0;
                const int right = x + 1 < w ? qAlpha(row[x + 1]) : 0;
                out[x] = uint16_t(left + 2 * qAlpha(row[x]) + right);
            }
        }
        QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
        const double alpha = std::clamp<double>(color_.alpha, 0, 1);
        const auto at = [&](int x, int y) -> int { return y >= 0 && y < h ? across[size_t(y) * size_t(w) + size_t(x)] : 0; };
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int sum = at(x, y - 2) + 3 * at(x, y - 1) + 3 * at(x, y) + at(x, y + 1);  // at most 255 · 32
                const double a = sum / (255.0 * 32) * alpha;
                row[x] = qRgba(int(std::lround(color_.red * a * 255)), int(std::lround(color_.green * a * 255)),
                               int(std::lround(color_.blue * a * 255)), int(std::lround(a * 255)));
            }
        }
        return shadow;
    }

    QPainter& target_;
    Color color_;
    bool onBitmap_ = true;
    double rasterScale_ = 1;
    QRectF deviceBox_;
};

const Pattern* patternOf(Shape& tile, Family family, const std::vector<std::shared_ptr<Pattern>>& angles) {
    const Figure& figure = tile.figure();
    switch (family) {
    case Family::strapwork: return figure.pattern.get();
    case Family::star: return figure.starPattern.get();
    case Family::angle: {
        const size_t i = size_t(shapes::index(figure.tool));
        return i < angles.size() ? angles[i].get() : nullptr;
    }
    case Family::none: break;
    }
    return nullptr;
}

// The drawing's extent at scale `s` and the rotation, strokes included.
Rect contentExtent(const PageContent& content, double s) {
    const DocumentSettings& d = content.settings;
    const auto turn = AffineTransform::concat(AffineTransform::scaling(s, s),
                                              AffineTransform::rotation(d.rotation * std::numbers::pi / 180));
    const bool tiles = pattern_mode::showsTiles(d.patternMode);
    const bool balls = tiles && d.shapeMode != ShapeMode::polygon;
    Rect extent = Rect::null();
    for (const auto& tile : content.shapes) {
        extent = extent.united(tile->outlineBezierPath().transformed(turn).boundingBox());
        if (balls) extent = extent.united(tile->ballsBezierPath(ballDiameter(d.shapeMode)).transformed(turn).boundingBox());
    }
    if (extent.isNull()) return extent;
    const double stroke = std::max(tiles ? d.borderWidth : 0.0, patternPass(d.patternMode) != Family::none ? totalLineWidth(d) : 0.0);
    const double grow = std::isfinite(stroke) && stroke > 0 ? stroke * s / 2 : 0;
    return extent.insetBy(-grow, -grow);
}

}  // namespace

PageSource fixedPage(std::shared_ptr<PageContent> content) {
    return [content = std::move(content)] { return content; };
}

std::vector<std::shared_ptr<Pattern>> makeAnglePatterns(const DocumentSettings& settings) {
    const FigureTable& table = figures();
    std::vector<std::shared_ptr<Pattern>> patterns;
    patterns.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const Figure& figure = table[Shapes(int(i))];
        auto pattern = std::make_shared<Pattern>();
        if (figure.tool != Shapes::multi)
            pattern->update(figure.vertices, figure, settings.patternAngle * std::numbers::pi / 180,
                            settings.patternAngle2 * std::numbers::pi / 180);
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

double totalLineWidth(const DocumentSettings& settings) {
    return pattern_mode::doubleLines(settings.patternMode) ? settings.lineWidth + 2 * settings.lineWidth2 : settings.lineWidth;
}

void PrintView::drawRect(QPainter& painter, const Rect& rect) const {
    const std::shared_ptr<PageContent> content = document ? document() : nullptr;
    if (!content) return;
    const DocumentSettings& d = content->settings;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QtDrawingContext qtContext(painter);
    DrawingContext& context = qtContext;

    if (!printing) {
        Color c = d.backgroundColor;
        if (!exportAlpha) {
            const float a = c.alpha;
            c = {c.red * a + 1 - a, c.green * a + 1 - a, c.blue * a + 1 - a, 1};
        }
        context.fillPath(PathBuilder().moveTo({0, 0}).lineTo({rect.size.width, 0}).lineTo({rect.size.width, rect.size.height})
                             .lineTo({0, rect.size.height}).close().build(),
                         c);
    }

    // The page transform: scale, rotate, then move. A printed page shows the
    // whole drawing centred, shrunk when it is larger than the page.
    double s = scale;
    Point t{-rect.origin.x, -rect.origin.y};
    if (printing) {
        const Rect b = bounds();
        t = {b.midX(), b.midY()};
        const Rect extent = contentExtent(*content, s);
        if (!extent.isEmpty()) {
            const double fit = std::min({1.0, b.size.width / extent.size.width, b.size.height / extent.size.height});
            if (std::isfinite(fit) && fit > 0) {
                s *= fit;
                t = {b.midX() - extent.midX() * fit, b.midY() - extent.midY() * fit};
            }
        }
    }
    const AffineTransform T = AffineTransform::concat(
        AffineTransform::concat(AffineTransform::scaling(s, s), AffineTransform::rotation(d.rotation * std::numbers::pi / 180)),
        AffineTransform::translation(t.x, t.y));

    if (pattern_mode::showsTiles(d.patternMode)) {
        const StrokeStyle border{d.borderWidth * s, LineJoin::round, LineCap::round, 4};
        PathBuilder outlines;
        if (d.shapeMode != ShapeMode::balls) {
            for (const auto& tile : content->shapes) {
                context.fillPath(tile->outlineBezierPath().transformed(T), tile->shapeColor());
                outlines.addPath(tile->borderBezierPath(), T);
            }
        }
        if (border.width > 0 && !outlines.isEmpty()) context.strokePath(outlines.build(), d.borderColor, border);
        if (d.shapeMode != ShapeMode::polygon) {
            PathBuilder balls;
            const double diameter = ballDiameter(d.shapeMode);
            for (const auto& tile : content->shapes) {
                const Path circles = tile->ballsBezierPath(diameter).transformed(T);
                context.fillPath(circles, tile->shapeColor());
                balls.addPath(circles);
            }
            if (border.width > 0 && !balls.isEmpty()) context.strokePath(balls.build(), d.borderColor, border);
        }
    }

    const Family family = patternPass(d.patternMode);
    if (family == Family::none) {
        painter.restore();
        return;
    }
    std::vector<std::shared_ptr<Pattern>> madeAngles;
    const auto& angles = family == Family::angle && content->anglePatterns.empty() ? (madeAngles = makeAnglePatterns(d))
                                                                                   : content->anglePatterns;
    ShadowCaster shadow(painter, d.shadowColor);

    std::vector<DrawOp> fills;
    PathBuilder lines;
    for (const auto& tile : content->shapes) {
        const Pattern* p = patternOf(*tile, family, angles);
        if (!p) continue;
        const AffineTransform toPage = AffineTransform::concat(tile->transformation, T);
        const Path a = elementsPath(p->pathElements, toPage);
        fills.push_back({a, tile->fillColor(), FillRule::evenOdd, std::nullopt});
        if (!p->pathElements2.empty())
            fills.push_back({elementsPath(p->pathElements2, toPage), tile->fillColor2(), FillRule::nonZero, std::nullopt});
        lines.addPath(a);
    }
    const Path linePath = lines.build();
    shadow.draw(fills);
    shadow.draw({{linePath, d.strokeColor, FillRule::nonZero, StrokeStyle{totalLineWidth(d) * s, LineJoin::miter, LineCap::butt, 4}}});

    if (pattern_mode::doubleLines(d.patternMode)) {
        shadow.draw({{linePath, d.strokeColor2, FillRule::nonZero, StrokeStyle{d.lineWidth * s, LineJoin::miter, LineCap::butt, 4}}});
        PathBuilder marks;
        for (const auto& tile : content->shapes) {
            const Pattern* p = patternOf(*tile, family, angles);
            if (!p) continue;
            appendElements(marks, anglePatternPoints(*tile, *p), AffineTransform::concat(tile->transformation, T));
        }
        if (!marks.isEmpty()) context.strokePath(marks.build(), d.strokeColor, StrokeStyle{d.lineWidth2 * s, LineJoin::miter, LineCap::butt, 10});
    }
    painter.restore();
}

void PrintView::adjustPageHeight(const QPrinter& printer) {
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    frame = {{0, 0}, {area.width(), area.height()}};
}

void beginYUp(QPainter& painter, double deviceHeight, double pixelsPerPoint) {
    painter.translate(0, deviceHeight);
    painter.scale(pixelsPerPoint, -pixelsPerPoint);
}

QImage renderBitmap(const PrintView& view, int pixelWidth, int pixelHeight, bool alpha) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return {};
    QImage image(pixelWidth, pixelHeight, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(alpha ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    beginYUp(painter, pixelHeight, 1);
    view.drawRect(painter, view.frame);
    painter.end();
    return image;
}

}  // namespace tavrik::qt

#include <QPrintDialog>

namespace tavrik::qt {

PrintOperation::PrintOperation(QPrinter& printer, PageSource document) : printer_(printer) {
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    const QSizeF paper = layout.fullRectPoints().size();
    const QSizeF area(paper.width() - (margins.left() + margins.right()), paper.height() - (margins.top() + margins.bottom()));
    printer.setPageOrientation(QPageLayout::Landscape);
    view_.frame = {{0, 0}, {area.width(), area.height()}};
    view_.document = std::move(document);
    view_.printing = true;
}

bool PrintOperation::run(QString* error) {
    view_.adjustPageHeight(printer_);
    QPainter painter;
    if (!painter.begin(&printer_)) {
        if (error) *error = QObject::tr("The printer could not be started.");
        return false;
    }
    // Device pixels per point, from the printable area the painter covers.
    const double perPoint = view_.frame.size.width > 0 ? printer_.width() / view_.frame.size.width : 1;
    beginYUp(painter, printer_.height(), perPoint);
    view_.drawRect(painter, view_.bounds());
    if (!painter.end()) {
        if (error) *error = QObject::tr("The page could not be printed.");
        return false;
    }
    return true;
}

bool PrintOperation::runModal(QWidget* parent, QString* error) {
    QPrintDialog dialog(&printer_, parent);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    return run(error);
}

}  // namespace tavrik::qt
