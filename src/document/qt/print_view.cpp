/*
 * Draws a page of tiles and pattern lines with QPainter, for bitmap export and for printing.
 * renderBitmap() and PrintOperation::run() set up y-up page coordinates with beginYUp() and then
 * call PrintView::drawRect(), which paints the background, tiles, balls, pattern fills, pattern
 * lines and crossing marks in that order, as far as the settings ask for them. On an image,
 * translucent strokes and shadows go through pixel layers; on a printer the lines stay vectors.
 * One Ticker is handed through the whole draw so that the view's progress hook keeps being called.
 */
#include "document/qt/print_view.h"

#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "document/line_widths.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/catalogue.h"
#include "tiling/crossing_marks.h"

namespace tavrik::qt {

namespace {

// Which of a tile's patterns the line pass draws; with none the pass is skipped.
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

// The size handed to ballsBezierPath(). The default also covers ShapeMode::polygon, but callers
// ask only in modes that show balls.
double ballDiameter(ShapeMode mode) {
    switch (mode) {
    case ShapeMode::ballsLinePolygon: return 0.5;
    case ShapeMode::smallerBallsLinePolygon: return 0.25;
    default: return 1;
    }
}

// The points are transformed while the path is built, so a stroke's width is not scaled with them;
// drawRect() multiplies widths by its scale itself.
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

// Calls the view's progress hook once every so many steps of a draw.
class Ticker {
public:
    explicit Ticker(const std::function<void()>& progress) : progress_(progress) {}
    void operator()() {
        // The hook runs on the 256th step, the 512th and so on, so a draw of 1000 steps calls it
        // three times. Without a hook the steps are not counted.
        if (progress_ && ++steps_ % kStepsPerCall == 0) progress_();
    }

private:
    static constexpr int kStepsPerCall = 256;
    // Held by reference: the hook must outlive the ticker.
    const std::function<void()>& progress_;
    int steps_ = 0;
};

// One fill, or one stroke of many pieces that covers their union once, as
// the stroke of a single path would.
struct DrawOp {
    std::vector<Path> pieces;
    Color color;
    FillRule rule = FillRule::nonZero;
    // Set for a stroke, empty for a fill; the rule above is read only for fills.
    std::optional<StrokeStyle> stroke;
};

// True when painting into a QImage; other devices get the vector route.
bool onBitmap(const QPainter& painter) { return painter.device()->devType() == QInternal::Image; }

// The device pixels the pieces' strokes (or fills) may cover.
QRectF deviceBounds(const QPainter& painter, const std::vector<Path>& pieces, const std::optional<StrokeStyle>& stroke) {
    const QTransform toDevice = painter.deviceTransform();
    // A mitred corner can reach the width times the miter limit, halved, away from the line: a
    // width of 2 with limit 4 adds 4 on each side. The lower bound of 1 keeps at least half the
    // width for other joins. This is in drawing units, before the device transform.
    const double grow = stroke ? stroke->width * std::max(1.0, stroke->miterLimit) / 2 : 0;
    Rect box = Rect::null();
    for (const Path& piece : pieces) box = box.united(piece.boundingBox());
    // Without pieces the box is still null, and callers get an empty rectangle.
    if (box.isNull()) return {};
    return toDevice.mapRect(QRectF(box.minX() - grow, box.minY() - grow, box.size.width + 2 * grow, box.size.height + 2 * grow));
}

// Qt's stroker slows down sharply with the number of sub-paths in one path
// (seconds for the borders of 10,000 tiles), so on a bitmap the pieces are
// stroked one by one: straight in an opaque colour, or opaque into a layer
// that is then tinted and composited, so that a translucent colour still
// covers an edge shared by two tiles once. A printer gets the one path.
void strokeUnion(QPainter& painter, const std::vector<Path>& pieces, const Color& color, const StrokeStyle& style,
                 Ticker& tick) {
    QtDrawingContext qtContext(painter);
    DrawingContext& context = qtContext;
    if (!onBitmap(painter)) {
        PathBuilder whole;
        for (const Path& piece : pieces) whole.addPath(piece);
        if (!whole.isEmpty()) context.strokePath(whole.build(), color, style);
        return;
    }
    if (color.alpha >= 1) {
        for (const Path& piece : pieces) {
            context.strokePath(piece, color, style);
            tick();
        }
        return;
    }
    if (color.alpha <= 0) return;
    // Rounded outward so that partly covered pixels fit, then cut to the device, which bounds the
    // memory for the layer by the size of the image.
    const QRect box = deviceBounds(painter, pieces, style).toAlignedRect().intersected(
        QRect(0, 0, painter.device()->width(), painter.device()->height()));
    if (box.isEmpty()) return;
    QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {  // no memory for the layer: overlaps show darker, nothing is lost
        for (const Path& piece : pieces) {
            context.strokePath(piece, color, style);
            tick();
        }
        return;
    }
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        // The target's own mapping, then a move that puts the corner of the box at the layer's
        // origin: with the box at (100, 40), device point (110, 45) lands on (10, 5).
        layerPainter.setTransform(painter.deviceTransform() * QTransform::fromTranslate(-box.x(), -box.y()));
        QtDrawingContext layerContext(layerPainter);
        for (const Path& piece : pieces) {
            layerContext.strokePath(piece, Color::black(), style);
            tick();
        }
        layerPainter.resetTransform();
        // SourceIn keeps the layer's coverage and replaces its colour. With a colour of alpha 0.5
        // a fully covered pixel ends at 0.5 however many strokes crossed it, and a half covered
        // one at 0.25. The transform is reset first because the rectangle is in layer pixels.
        layerPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layerPainter.fillRect(layer.rect(), toQColor(color));
    }
    painter.save();
    // The layer is already in device pixels, so the drawing's transform must not apply to it
    // again.
    painter.resetTransform();
    painter.drawImage(box.topLeft(), layer);
    painter.restore();
}

void drawOps(QPainter& painter, const std::vector<DrawOp>& ops, Ticker& tick) {
    QtDrawingContext qtContext(painter);
    DrawingContext& context = qtContext;
    // Order matters: later ops paint over earlier ones.
    for (const DrawOp& op : ops) {
        if (op.stroke) {
            strokeUnion(painter, op.pieces, op.color, *op.stroke, tick);
            continue;
        }
        for (const Path& piece : op.pieces) {
            context.fillPath(piece, op.color, op.rule);
            tick();
        }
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
    ShadowCaster(QPainter& target, const Color& color, Ticker& tick) : target_(target), color_(color), tick_(tick) {
        QPaintDevice* device = target.device();
        onBitmap_ = device->devType() == QInternal::Image;
        // A printer at 1200 dots per inch gets 0.25, so one raster pixel covers four device pixels
        // each way; at 300 or below the scale stays 1. The lower bound of 1 avoids a division by
        // zero.
        rasterScale_ = onBitmap_ ? 1.0 : std::min(1.0, 300.0 / std::max(1, device->logicalDpiX()));
        deviceBox_ = QRectF(0, 0, device->width(), device->height());
    }

    void draw(const std::vector<DrawOp>& ops) {
        if (color_.alpha <= 0 || ops.empty()) {
            drawOps(target_, ops, tick_);
            return;
        }
        const QTransform toDevice = target_.deviceTransform();
        QRectF box;
        for (const DrawOp& op : ops) box |= deviceBounds(target_, op.pieces, op.stroke);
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
            drawOps(target_, ops, tick_);
            return;
        }
        layer.fill(Qt::transparent);
        {
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            // Applied from left to right: drawing to device pixels, device to raster pixels, then
            // the raster box to the layer's origin.
            painter.setTransform(toDevice * QTransform::fromScale(rasterScale_, rasterScale_) *
                                 QTransform::fromTranslate(-raster.x(), -raster.y()));
            drawOps(painter, ops, tick_);
        }
        const QImage shadow = tintedBlur(layer);
        target_.save();
        target_.resetTransform();
        // Back to device pixels: at a scale of 0.25 a shadow 100 raster pixels wide is stretched
        // over 400 device pixels.
        const QRectF onDevice(raster.x() / rasterScale_, raster.y() / rasterScale_, raster.width() / rasterScale_,
                              raster.height() / rasterScale_);
        target_.drawImage(onDevice, shadow);
        // On a bitmap the raster scale is 1, so the layer fits pixel for pixel. It comes after the
        // shadow in order to lie on top of it.
        if (onBitmap_) target_.drawImage(raster.topLeft(), layer);
        target_.restore();
        // Has to follow restore(), because the ops need the drawing's transform that was reset for
        // the shadow.
        if (!onBitmap_) drawOps(target_, ops, tick_);
    }

private:
    // The alpha mask blurred by one pixel ([1 2 1] across, and down the
    // page [1 3 3 1], which also moves it half a pixel down), in the colour.
    QImage tintedBlur(const QImage& layer) const {
        const int w = layer.width(), h = layer.height();
        // Holds the horizontal sums. The weights add up to 4, so a sum is at most 4 · 255 = 1020
        // and fits 16 bits. Pixels beyond the layer's edge count as transparent.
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
        // Every blurred sum (0 to 255 · 32) has its tinted, premultiplied pixel.
        const double alpha = std::clamp<double>(color_.alpha, 0, 1);
        // The vertical weights add up to 8, so the largest total is 8 · 1020 = 8160, the last
        // index of this table, and the lookup below stays in range.
        std::vector<QRgb> tint(255 * 32 + 1);
        for (size_t sum = 0; sum < tint.size(); ++sum) {
            // With a colour of alpha 0.5, a total of 4080 gives 0.25 and a pixel alpha of 64. The
            // colour channels are multiplied by the same value, as the premultiplied format
            // requires.
            const double a = double(sum) / (255.0 * 32) * alpha;
            tint[sum] = qRgba(int(std::lround(color_.red * a * 255)), int(std::lround(color_.green * a * 255)),
                              int(std::lround(color_.blue * a * 255)), int(std::lround(a * 255)));
        }
        // Rows outside the layer come back as null and add nothing to the sum.
        const auto row = [&](int y) -> const uint16_t* { return y >= 0 && y < h ? &across[size_t(y) * size_t(w)] : nullptr; };
        for (int y = 0; y < h; ++y) {
            auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
            // Seen from the source, an opaque row 10 reaches rows 9 to 12 with weights 1, 3, 3, 1.
            // Their centre is 10.5, which is where the half pixel of offset comes from.
            const uint16_t *r0 = row(y - 2), *r1 = row(y - 1), *r2 = row(y), *r3 = row(y + 1);
            for (int x = 0; x < w; ++x) {
                const int sum = (r0 ? r0[x] : 0) + 3 * (r1 ? r1[x] : 0) + 3 * (r2 ? r2[x] : 0) + (r3 ? r3[x] : 0);
                out[x] = tint[size_t(sum)];
            }
        }
        return shadow;
    }

    QPainter& target_;
    Color color_;
    Ticker& tick_;
    bool onBitmap_ = true;
    double rasterScale_ = 1;
    QRectF deviceBox_;
};

// Returns a borrowed pointer, or null when the tile has nothing to draw in this family. Angle
// patterns are not kept with the tile but looked up by the index of its figure's tool, so the
// table must be in the order that makeAnglePatterns() gives it; an index past its end yields null.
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
    // The same scale and rotation as in drawRect() but without the move, so the result is relative
    // to the drawing's origin.
    const auto turn = AffineTransform::concat(AffineTransform::scaling(s, s),
                                              AffineTransform::rotation(d.rotation * std::numbers::pi / 180));
    const bool tiles = pattern_mode::showsTiles(d.patternMode);
    const bool balls = tiles && d.shapeMode != ShapeMode::polygon;
    Rect extent = Rect::null();
    for (const auto& tile : content.shapes) {
        extent = extent.united(tile->outlineBezierPath().transformed(turn).boundingBox());
        if (balls) extent = extent.united(tile->ballsBezierPath(ballDiameter(d.shapeMode)).transformed(turn).boundingBox());
    }
    // A page without tiles has no extent; null tells the caller so, and there is no box to widen.
    if (extent.isNull()) return extent;
    const double stroke = std::max(tiles ? d.borderWidth : 0.0, patternPass(d.patternMode) != Family::none ? totalLineWidth(d) : 0.0);
    // Half of a stroke lies outside its path, so a width of 3 at scale 2 widens the box by 3 on
    // each side. A width that is not finite or not positive adds nothing.
    const double grow = std::isfinite(stroke) && stroke > 0 ? stroke * s / 2 : 0;
    return extent.insetBy(-grow, -grow);
}

}  // namespace

// Takes the tiles from the canvas when the document has one, else from its model. The angle
// patterns are not filled in here; drawRect() makes them when it needs them.
std::shared_ptr<PageContent> pageContent(const Document& document) {
    auto content = std::make_shared<PageContent>();
    if (DocumentCanvas* canvas = document.viewController()) content->shapes = canvas->tiles();
    else content->shapes = document.model;
    content->settings = document.settings();
    return content;
}

PageSource fixedPage(std::shared_ptr<PageContent> content) {
    // The returned function shares ownership of the content and answers the same object on every
    // call, so the page lives as long as the source does.
    return [content = std::move(content)] { return content; };
}

// Makes one pattern per figure, in table order, with the angles converted from degrees to radians
// (45 becomes about 0.785).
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
        // Shapes::multi gets an empty pattern rather than none, so that the later entries keep the
        // index patternOf() looks up.
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

void PrintView::drawRect(QPainter& painter, const Rect& rect) const {
    // The source is asked once, so the whole draw uses one page object even if the progress hook
    // lets events run in between. Without a source or a page nothing is painted.
    const std::shared_ptr<PageContent> content = document ? document() : nullptr;
    if (!content) return;
    const DocumentSettings& d = content->settings;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QtDrawingContext qtContext(painter);
    DrawingContext& context = qtContext;
    Ticker tick(progress);

    if (!printing) {
        Color c = d.backgroundColor;
        if (!exportAlpha) {
            // Blends the background over white when transparency is not kept: a channel of 0.2 at
            // alpha 0.5 becomes 0.1 + 0.5 = 0.6, and the result is opaque.
            const float a = c.alpha;
            c = {c.red * a + 1 - a, c.green * a + 1 - a, c.blue * a + 1 - a, 1};
        }
        // Painted from zero to the size of the rectangle, before the page transform exists, so the
        // drawing's scale and rotation do not affect it.
        context.fillPath(PathBuilder().moveTo({0, 0}).lineTo({rect.size.width, 0}).lineTo({rect.size.width, rect.size.height})
                             .lineTo({0, rect.size.height}).close().build(),
                         c);
    }

    // The page transform: scale, rotate, then move. A printed page shows the
    // whole drawing centred, shrunk when it is larger than the page.
    double s = scale;
    // Moves the corner of the wanted rectangle to the painter's origin: a frame starting at (30,
    // 20) shifts the drawing by (-30, -20).
    Point t{-rect.origin.x, -rect.origin.y};
    if (printing) {
        const Rect b = bounds();
        // Stands when the drawing has no extent; its origin then sits in the middle of the page.
        t = {b.midX(), b.midY()};
        const Rect extent = contentExtent(*content, s);
        if (!extent.isEmpty()) {
            // The cap of 1 means a small drawing is never enlarged. A drawing of 1000 by 300 on a
            // page of 500 by 600 gives min(1, 0.5, 2) = 0.5.
            const double fit = std::min({1.0, b.size.width / extent.size.width, b.size.height / extent.size.height});
            if (std::isfinite(fit) && fit > 0) {
                s *= fit;
                // The extent was measured before shrinking, so its middle is multiplied by fit.
                // With the page's middle at 250, the extent's at 400 and a fit of 0.5, the move is
                // 50, and the middle lands on 50 + 200 = 250.
                t = {b.midX() - extent.midX() * fit, b.midY() - extent.midY() * fit};
            }
        }
    }
    const AffineTransform T = AffineTransform::concat(
        AffineTransform::concat(AffineTransform::scaling(s, s), AffineTransform::rotation(d.rotation * std::numbers::pi / 180)),
        AffineTransform::translation(t.x, t.y));

    if (pattern_mode::showsTiles(d.patternMode)) {
        const StrokeStyle border{d.borderWidth * s, LineJoin::round, LineCap::round, 4};
        std::vector<Path> outlines;
        if (d.shapeMode != ShapeMode::balls) {
            outlines.reserve(content->shapes.size());
            for (const auto& tile : content->shapes) {
                context.fillPath(tile->outlineBezierPath().transformed(T), tile->shapeColor());
                outlines.push_back(tile->borderBezierPath().transformed(T));
                tick();
            }
        }
        // The borders wait until all tiles are filled, or a later tile's fill would cover its
        // neighbour's half of a shared border. In the mode that shows only balls the list is empty
        // and nothing is stroked.
        if (border.width > 0) strokeUnion(painter, outlines, d.borderColor, border, tick);
        if (d.shapeMode != ShapeMode::polygon) {
            std::vector<Path> balls;
            balls.reserve(content->shapes.size());
            const double diameter = ballDiameter(d.shapeMode);
            // Balls go over the tile borders, and their own borders are again stroked after the
            // last fill.
            for (const auto& tile : content->shapes) {
                balls.push_back(tile->ballsBezierPath(diameter).transformed(T));
                context.fillPath(balls.back(), tile->shapeColor());
                tick();
            }
            if (border.width > 0) strokeUnion(painter, balls, d.borderColor, border, tick);
        }
    }

    const Family family = patternPass(d.patternMode);
    if (family == Family::none) {
        // Pairs with the save() at the start; each way out after it must restore the painter.
        painter.restore();
        return;
    }
    // Declared outside the choice below so that the reference to the patterns stays valid for the
    // rest of the draw. It is filled only for the angle family, and only when the page brings no
    // patterns of its own.
    std::vector<std::shared_ptr<Pattern>> madeAngles;
    const auto& angles = family == Family::angle && content->anglePatterns.empty() ? (madeAngles = makeAnglePatterns(d))
                                                                                   : content->anglePatterns;
    ShadowCaster shadow(painter, d.shadowColor, tick);

    std::vector<DrawOp> fills;
    std::vector<Path> lines;
    for (const auto& tile : content->shapes) {
        const Pattern* p = patternOf(*tile, family, angles);
        if (!p) continue;
        // The tile's own placement comes first, then the page transform.
        const AffineTransform toPage = AffineTransform::concat(tile->transformation, T);
        Path a = elementsPath(p->pathElements, toPage);
        fills.push_back({{a}, tile->fillColor(), FillRule::evenOdd, std::nullopt});
        if (!p->pathElements2.empty())
            fills.push_back({{elementsPath(p->pathElements2, toPage)}, tile->fillColor2(), FillRule::nonZero, std::nullopt});
        // The fill above holds its own copy of this path, so it can be moved here and stroked
        // later.
        lines.push_back(std::move(a));
        tick();
    }
    // One call casts one shadow for the whole pass. Fills therefore do not shade each other, while
    // the shadow of the line pass below falls on the fills.
    shadow.draw(fills);
    shadow.draw({{lines, d.strokeColor, FillRule::nonZero, StrokeStyle{totalLineWidth(d) * s, LineJoin::miter, LineCap::butt, 4}}});

    if (pattern_mode::doubleLines(d.patternMode)) {
        // Strokes the same paths again in the second colour. Where the total width is the larger,
        // the first colour remains as an edge on both sides: 6 under 4 leaves 1 on each.
        shadow.draw({{lines, d.strokeColor2, FillRule::nonZero, StrokeStyle{d.lineWidth * s, LineJoin::miter, LineCap::butt, 4}}});
        std::vector<Path> marks;
        for (const auto& tile : content->shapes) {
            const Pattern* p = patternOf(*tile, family, angles);
            if (!p) continue;
            // The marks depend on both the tile and its pattern, so the pattern is looked up
            // again; tiles without one are skipped as before.
            marks.push_back(elementsPath(anglePatternPoints(*tile, *p), AffineTransform::concat(tile->transformation, T)));
            tick();
        }
        // Drawn without the shadow caster, so the marks cast no shadow, but still through
        // strokeUnion(), which keeps overlapping translucent marks from darkening.
        strokeUnion(painter, marks, d.strokeColor, StrokeStyle{d.lineWidth2 * s, LineJoin::miter, LineCap::butt, 10}, tick);
    }
    painter.restore();
}

void PrintView::adjustPageHeight(const QPrinter& printer) {
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    // Only the size of the printable area is used; the frame itself starts at zero.
    frame = {{0, 0}, {area.width(), area.height()}};
}

// Turns Qt's y-down pixels into y-up points. With a height of 600 and 2 pixels per point, the
// point (10, 0) lands on pixel (20, 600) at the bottom edge and (10, 300) on (20, 0) at the top.
// The move must come before the scale, as the height is in device pixels.
void beginYUp(QPainter& painter, double deviceHeight, double pixelsPerPoint) {
    painter.translate(0, deviceHeight);
    painter.scale(pixelsPerPoint, -pixelsPerPoint);
}

// Returns a null image for a size that is not positive or when the memory cannot be had, so
// callers have to test for it.
QImage renderBitmap(const PrintView& view, int pixelWidth, int pixelHeight, bool alpha, double pixelsPerPoint) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return {};
    QImage image(pixelWidth, pixelHeight, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull()) return {};
    // Without alpha the parts that nothing covers stay white.
    image.fill(alpha ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    beginYUp(painter, pixelHeight, pixelsPerPoint);
    view.drawRect(painter, view.frame);
    // Ended before the return so that no painter is still active on the image when the caller gets
    // it.
    painter.end();
    return image;
}

}  // namespace tavrik::qt

#include <QPrintDialog>

namespace tavrik::qt {

// Keeps a reference to the printer, which must outlive the operation, and switches it to
// landscape.
PrintOperation::PrintOperation(QPrinter& printer, PageSource document) : printer_(printer) {
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    const QSizeF paper = layout.fullRectPoints().size();
    const QSizeF area(paper.width() - (margins.left() + margins.right()), paper.height() - (margins.top() + margins.bottom()));
    printer.setPageOrientation(QPageLayout::Landscape);
    // A provisional frame from the paper and margins read before the orientation was set; run()
    // replaces it through adjustPageHeight().
    view_.frame = {{0, 0}, {area.width(), area.height()}};
    view_.document = std::move(document);
    // Makes drawRect() leave out the background and centre the drawing on the page.
    view_.printing = true;
}

bool PrintOperation::run(QString* error) {
    // Comes first because the scale below divides by the frame's width, and because the page may
    // have been changed in the print dialog. A printer 3000 device pixels wide with a frame of 750
    // points gives 4 pixels per point.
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
    // Ending the painter finishes the print job, so a failure can still show up here after all the
    // drawing went through.
    if (!painter.end()) {
        if (error) *error = QObject::tr("The page could not be printed.");
        return false;
    }
    return true;
}

bool PrintOperation::runModal(QWidget* parent, QString* error, const std::function<void()>& starting) {
    QPrintDialog dialog(&printer_, parent);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    // Cancelling returns false as a failure does, but leaves the error text untouched, which lets
    // a caller tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return false;
    // Called only once the user has accepted, just before the drawing begins.
    if (starting) starting();
    return run(error);
}

}  // namespace tavrik::qt
