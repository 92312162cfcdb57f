// Small shapes blended from cached coverage masks: the picture they give
// matches painting every path directly, copies of a shape share one mask,
// and nothing is written outside the area being painted.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

#include "platform/qt/coverage_masks.h"
#include "platform/qt/layer_painter.h"

namespace tavrik::qt {
namespace {

Path polygon(std::initializer_list<Point> points) {
    PathBuilder b;
    bool first = true;
    for (Point p : points) {
        if (first)
            b.moveTo(p);
        else
            b.lineTo(p);
        first = false;
    }
    return b.close().build();
}

Path star(int spikes, double outer, double inner) {
    PathBuilder b;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double r = i % 2 ? inner : outer, t = std::numbers::pi * i / spikes;
        const Point p{r * std::cos(t), r * std::sin(t)};
        if (i == 0)
            b.moveTo(p);
        else
            b.lineTo(p);
    }
    return b.close().build();
}

Path translated(const Path& path, double dx, double dy) { return path.transformed(AffineTransform::translation(dx, dy)); }

struct Style {
    std::optional<Color> fill;
    std::optional<Color> stroke;
    double width = 0;
    LineJoin join = LineJoin::miter;
    LineCap cap = LineCap::butt;
    double miterLimit = 10;
};

// Copies of `path` at uneven offsets, so their anchors fall on many phases.
std::shared_ptr<Layer> copiesOf(const Path& path, const Style& style, int count, float opacity = 1) {
    auto root = Layer::make();
    for (int i = 0; i < count; ++i) {
        auto layer = ShapeLayer::make();
        layer->setPath(translated(path, 12 + (i % 6) * 31.37, 12 + (i / 6) * 29.71));
        layer->setFillColor(style.fill);
        layer->setStrokeColor(style.stroke);
        layer->setLineWidth(style.width);
        layer->setLineJoin(style.join);
        layer->setLineCap(style.cap);
        layer->setMiterLimit(style.miterLimit);
        layer->setOpacity(opacity);
        root->addSublayer(layer);
    }
    return root;
}

QImage painted(LayerPainter& painter, const Layer& root, const AffineTransform& toDevice, bool masks, QRect area = {}) {
    QImage image(200, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (area.isNull()) area = image.rect();
    const Pixels pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
    QPainter p(&image);
    painter.paint(p, root, toDevice, QRectF(area), masks ? pixels : Pixels{});
    p.end();
    return image;
}

// As the view maps the canvas: y up, the origin at the bottom of the picture.
AffineTransform yUp(double scale) {
    return AffineTransform::concat(AffineTransform::scaling(scale, -scale), AffineTransform::translation(0, 160));
}

struct Difference {
    int largest = 0;
    double mean = 0;
    double coverage = 0, coverageDirect = 0;  // summed alpha
};

Difference compare(const QImage& masked, const QImage& direct) {
    Difference d;
    double sum = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) {
            const QRgb a = masked.pixel(x, y), b = direct.pixel(x, y);
            for (int shift : {0, 8, 16, 24}) {
                const int diff = std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
                d.largest = std::max(d.largest, diff);
                sum += diff;
            }
            d.coverage += qAlpha(a);
            d.coverageDirect += qAlpha(b);
        }
    d.mean = sum / (4.0 * direct.width() * direct.height());
    return d;
}

TEST(CoverageMasks, MaskedPicturesMatchPaintingEachPathDirectly) {
    const Color blue{0.1f, 0.3f, 0.8f, 1}, brown{0.5f, 0.2f, 0.1f, 0.9f}, seeThrough{0.9f, 0.8f, 0.2f, 0.5f};
    const Path square = polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    const Path sharp = polygon({{0, 0}, {24, 2}, {0, 4}});  // an acute corner: the miter reaches far
    const struct {
        const char* name;
        Path path;
        Style style;
        AffineTransform toDevice;
        float opacity;
    } rows[] = {
        {"filled square", square, {blue, {}, 0}, yUp(0.52), 1},
        {"filled and stroked star", star(8, 10, 5), {seeThrough, brown, 2, LineJoin::round, LineCap::round},
         yUp(0.8), 1},
        {"stroked, turned", star(5, 11, 4), {{}, brown, 1.5, LineJoin::bevel, LineCap::butt},
         AffineTransform::concat(AffineTransform::rotation(0.3), yUp(1)), 1},
        {"square caps, open path", PathBuilder().moveTo({0, 0}).lineTo({10, 6}).lineTo({20, 0}).build(),
         {{}, blue, 3, LineJoin::miter, LineCap::square}, AffineTransform::scaling(0.9, 0.9), 1},
        {"acute miter", sharp, {{}, brown, 2, LineJoin::miter, LineCap::butt, 10}, AffineTransform::scaling(0.7, 0.7), 1},
        {"half opacity", square, {seeThrough, brown, 1, LineJoin::round, LineCap::round},
         AffineTransform::scaling(0.6, 0.6), 0.5f},
    };
    for (const auto& row : rows) {
        const auto root = copiesOf(row.path, row.style, 24, row.opacity);
        LayerPainter masked, direct;
        const QImage a = painted(masked, *root, row.toDevice, true);
        const QImage b = painted(direct, *root, row.toDevice, false);
        EXPECT_GT(masked.maskCount(), 0u) << row.name;
        const Difference d = compare(a, b);
        ASSERT_GT(d.coverageDirect, 0) << row.name << ": nothing drawn";
        // An anchor moves by at most a sixteenth of a pixel: edges differ a little, nothing more.
        EXPECT_LE(d.largest, 48) << row.name;
        EXPECT_LT(d.mean, 1.0) << row.name;
        EXPECT_NEAR(d.coverage / d.coverageDirect, 1.0, 0.01) << row.name;
    }
}

TEST(CoverageMasks, CopiesShareOneShapeAndAMaskPerPhase) {
    CoverageMasks masks;
    const Path s = star(6, 10, 4);
    Point a, b, c;
    const int first = masks.shapeOf(s, FillRule::nonZero, a);
    ASSERT_GE(first, 0);
    EXPECT_EQ(masks.shapeOf(translated(s, 1234.5678, -98.765), FillRule::nonZero, b), first);
    EXPECT_NEAR(b.x - a.x, 1234.5678, 1e-9);
    EXPECT_NE(masks.shapeOf(s, FillRule::evenOdd, c), first);
    EXPECT_NE(masks.shapeOf(s.transformed(AffineTransform::scaling(-1, 1)), FillRule::nonZero, c), first);
    EXPECT_NE(masks.shapeOf(star(6, 10, 4.01), FillRule::nonZero, c), first);

    // What cannot be placed exactly, or is not worth it, gets no shape.
    EXPECT_EQ(masks.shapeOf(Path(), FillRule::nonZero, c), -1);
    EXPECT_EQ(masks.shapeOf(polygon({{0, 0}, {NAN, 1}, {1, 1}}), FillRule::nonZero, c), -1);
    EXPECT_EQ(masks.shapeOf(polygon({{0, 0}, {1e7, 1}, {1, 1}}), FillRule::nonZero, c), -1);
    PathBuilder many;
    many.moveTo({0, 0});
    for (int i = 0; i < 2000; ++i) many.lineTo({double(i % 7), double(i % 5)});
    EXPECT_EQ(masks.shapeOf(many.build(), FillRule::nonZero, c), -1);

    // Anchors a whole number of pixels apart share a mask; one a quarter
    // pixel off needs its own.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Pixels pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
    const AffineTransform toDevice = AffineTransform::scaling(1, -1);
    for (Point at : {Point{20.3, -20.6}, Point{41.3, -50.6}, Point{70.3, -22.6}})
        ASSERT_TRUE(masks.draw(pixels, image.rect(), first, at, toDevice, nullptr, 0xff000000u));
    EXPECT_EQ(masks.maskCount(), 1u);
    ASSERT_TRUE(masks.draw(pixels, image.rect(), first, {50.55, -50.6}, toDevice, nullptr, 0xff000000u));
    EXPECT_EQ(masks.maskCount(), 2u);
}

TEST(CoverageMasks, LargeShapesAreDrawnDirectly) {
    // Zoomed in, a tile is larger than any mask: the picture is exactly the direct one.
    const auto root = copiesOf(star(7, 10, 4), {Color{0.2f, 0.5f, 0.3f, 1}, Color{0, 0, 0, 1}, 1}, 3);
    LayerPainter masked, direct;
    const AffineTransform zoomed = AffineTransform::scaling(6, 6);
    EXPECT_EQ(painted(masked, *root, zoomed, true), painted(direct, *root, zoomed, false));
    CoverageMasks masks;
    Point anchor;
    const int shape = masks.shapeOf(star(7, 10, 4), FillRule::nonZero, anchor);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    const Pixels pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
    EXPECT_FALSE(masks.draw(pixels, image.rect(), shape, anchor, zoomed, nullptr, 0xff000000u));
    EXPECT_FALSE(masks.draw(pixels, image.rect(), shape, {NAN, 0}, AffineTransform{}, nullptr, 0xff000000u));
}

TEST(CoverageMasks, ManyZoomStepsLeaveABoundedCache) {
    // Every step a scale not seen before: each paint makes masks that no
    // later one uses. What is kept stays within the budget, and the last
    // paint's masks stay.
    CoverageMasks masks;
    Point anchor;
    const int shape = masks.shapeOf(star(9, 10, 6), FillRule::nonZero, anchor);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    const Pixels pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
    // Masks of about 94 by 94 pixels, four phases a step: some 28 MB in all.
    const int steps = 800, anchors = 4;
    for (int step = 0; step < steps; ++step) {
        const double scale = 4.5 - step * 0.0001;
        for (int i = 0; i < anchors; ++i) {
            const AffineTransform toDevice{scale, 0, 0, scale, 100 + i * 0.125, 100};
            ASSERT_TRUE(masks.draw(pixels, image.rect(), shape, {0, 0}, toDevice, nullptr, 0xff000000u));
        }
        masks.prune();
        EXPECT_LE(masks.maskBytes(), size_t(17) << 20) << "step " << step;
    }
    EXPECT_LT(masks.maskCount(), size_t(steps * anchors)) << "nothing was ever forgotten";
    EXPECT_GE(masks.maskCount(), size_t(anchors));
}

TEST(CoverageMasks, ShapesKnownBeforeTheCacheStartsAfreshAreNotTakenForNewOnes) {
    // A fixed square, painted while tens of thousands of other shapes come
    // and go (a rubber band drawn anew every frame), past the point where the
    // masks forget every shape and number them from zero again.
    auto root = Layer::make();
    auto triangle = ShapeLayer::make();
    triangle->setPath(polygon({{120, 20}, {150, 20}, {135, 50}}));
    triangle->setFillColor(Color{0, 0, 1, 1});
    triangle->setHidden(true);
    root->addSublayer(triangle);
    auto square = ShapeLayer::make();
    square->setPath(polygon({{20, 20}, {50, 20}, {50, 50}, {20, 50}}));
    square->setFillColor(Color{1, 0, 0, 1});
    root->addSublayer(square);
    auto others = Layer::make();
    for (int i = 0; i < (1 << 16) + 1; ++i) {
        auto l = ShapeLayer::make();
        l->setPath(polygon({{80, 80}, {80 + 1 + i * 1e-3, 80}, {80, 81}}));
        l->setFillColor(Color{0, 1, 0, 1});
        others->addSublayer(l);
    }
    root->addSublayer(others);
    LayerPainter painter;
    painted(painter, *root, yUp(1), true);
    painter.pruneMasks();  // too many shapes: the masks start afresh
    others->removeFromSuperlayer();
    triangle->setHidden(false);  // a new shape, met before the square
    const QImage after = painted(painter, *root, yUp(1), true);
    LayerPainter fresh;
    const QImage expected = painted(fresh, *root, yUp(1), true);
    EXPECT_EQ(compare(after, expected).largest, 0) << "the square is drawn with another shape's mask";
}

TEST(CoverageMasks, BlendingStaysInsideTheClipAndThePicture) {
    std::vector<uint8_t> coverage(16 * 16, 255);
    const struct {
        const char* name;
        QPoint at;
        QRect clip;
        int inside;  // pixels that must change
    } rows[] = {
        {"inside", {4, 4}, {0, 0, 40, 30}, 256},
        {"past the left and top", {-8, -10}, {0, 0, 40, 30}, 8 * 6},
        {"past the right and bottom", {30, 20}, {0, 0, 40, 30}, 10 * 10},
        {"clipped", {4, 4}, {10, 10, 5, 20}, 5 * 10},
        {"outside the clip", {4, 4}, {30, 0, 10, 30}, 0},
        {"outside the picture", {50, 40}, {0, 0, 100, 100}, 0},
    };
    for (const auto& row : rows) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const Pixels pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
        blendCoverage(pixels, row.clip, row.at.x(), row.at.y(), 16, 16, coverage.data(), 0xff102030u);
        int changed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool on = image.pixel(x, y) != 0;
                changed += on;
                if (on) {
                    EXPECT_TRUE(row.clip.contains(x, y)) << row.name << " wrote outside the clip at " << x << ", " << y;
                    EXPECT_EQ(image.pixel(x, y), 0xff102030u) << row.name;
                }
            }
        EXPECT_EQ(changed, row.inside) << row.name;
    }
}

TEST(CoverageMasks, PartialCoverageBlendsOverWhatIsThere) {
    // Half coverage of opaque black over opaque white gives mid grey; full
    // coverage of a half transparent colour over nothing gives that colour.
    const struct {
        uint32_t under, color;
        uint8_t coverage;
        uint32_t expected;
    } rows[] = {
        {0xffffffffu, 0xff000000u, 128, 0xff7f7f7fu},
        {0x00000000u, 0x80400000u, 255, 0x80400000u},
        {0xff0000ffu, 0xffff0000u, 0, 0xff0000ffu},
        {0xff0000ffu, 0xffff0000u, 255, 0xffff0000u},
    };
    for (const auto& row : rows) {
        uint32_t pixel = row.under;
        const Pixels pixels{reinterpret_cast<uchar*>(&pixel), 4, 1, 1};
        blendCoverage(pixels, QRect(0, 0, 1, 1), 0, 0, 1, 1, &row.coverage, row.color);
        EXPECT_EQ(pixel, row.expected) << std::hex << row.under << " " << row.color << " " << int(row.coverage);
    }
}

// Rows as wide as a tile's mask and wider, every coverage and background:
// each pixel comes out as the colour times its coverage, rounded, over what
// was there times what the colour leaves, rounded, whatever the run it is
// blended in.
TEST(CoverageMasks, RowsOfMixedCoverageBlendPixelByPixel) {
    const auto mul = [](uint32_t x, uint32_t a) { return uint32_t(std::lround(double(x) * a / 255)); };
    const auto reference = [&](uint32_t under, uint32_t color, uint32_t k) {
        uint32_t out = 0;
        const uint32_t sa = mul(color >> 24, k);
        for (int shift = 0; shift < 32; shift += 8)
            out |= (mul((color >> shift) & 0xff, k) + mul((under >> shift) & 0xff, 255 - sa)) << shift;
        return out;
    };
    uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (const int width : {1, 3, 4, 7, 13, 37, 96}) {
        for (const uint32_t color : {0xff102030u, 0x80402000u, 0xe6d4c0a0u, 0x00000000u}) {
            const int height = 5;
            std::vector<uint8_t> coverage(size_t(width) * height);
            for (size_t i = 0; i < coverage.size(); ++i) {
                // Runs of nothing and of everything between partial values.
                const uint32_t r = next() >> 24;
                coverage[i] = r < 64 ? 0 : r < 96 ? 255 : uint8_t(r);
            }
            QImage image(width + 3, height, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const uint32_t a = next() >> 24;
                    const auto channel = [&] { return (next() >> 24) * a / 255; };
                    image.setPixel(x, y, a << 24 | channel() << 16 | channel() << 8 | channel());
                }
            const QImage before = image.copy();
            const Pixels pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
            blendCoverage(pixels, image.rect(), 1, 0, width, height, coverage.data(), color);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool inside = x >= 1 && x < 1 + width;
                    const uint32_t k = inside ? coverage[size_t(y) * size_t(width) + size_t(x - 1)] : 0;
                    ASSERT_EQ(image.pixel(x, y), reference(before.pixel(x, y), color, k))
                        << "width " << width << " colour " << std::hex << color << " at " << std::dec << x << ", " << y
                        << " coverage " << k;
                }
        }
    }
}

}  // namespace
}  // namespace tavrik::qt
