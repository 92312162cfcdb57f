// A small tiling painted offscreen through the Qt painter, pixels checked at
// known points, so that a flipped axis or a wrong transform shows.

#include <gtest/gtest.h>

#include <functional>

#include "platform/qt/layer_painter.h"
#include "support/manual_clock.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/shape.h"

namespace tavrik {
namespace {

constexpr double kPixelsPerPoint = 4;
const Rect kVisible{{-20, -20}, {80, 80}};  // canvas points, y up

std::shared_ptr<Figure> squareFigure() {
    auto f = std::make_shared<Figure>(Shapes::square, "Square");
    f->setDividends({1, 1, 1, 1});
    f->pattern->update(f->vertices, *f, f->pattern->angle, 0);
    return f;
}

struct Scene {
    std::shared_ptr<Layer> root = Layer::make();
    std::shared_ptr<Layer> faces = Layer::make();
    std::shared_ptr<Layer> lines = Layer::make();
    std::vector<std::shared_ptr<Shape>> tiles;

    Scene() {
        root->addSublayer(faces);
        root->addSublayer(lines);
    }
    void add(const std::shared_ptr<Shape>& tile) {
        tile->setShapeColor({1, 0, 0, 1});
        tile->setFillColor({1, 1, 0, 1});
        tile->setStrokeColor({0, 0, 1, 1});
        tile->updateLayer();
        tile->updatePatternLayers(2, 0);
        faces->addSublayer(tile->layer());
        lines->addSublayer(tile->patternLayer());
        tiles.push_back(tile);
    }
    QImage paint(QRectF damage = QRectF(0, 0, 320, 320)) const {
        QImage image(320, 320, QImage::Format_ARGB32);
        image.fill(QColor(0, 255, 0));
        QPainter painter(&image);
        qt::paintLayerTree(painter, *root, qt::flipInto(kVisible, kPixelsPerPoint), damage);
        painter.end();
        return image;
    }
};

QRgb at(const QImage& image, double x, double y) {
    const Point p = qt::flipInto(kVisible, kPixelsPerPoint).apply({x, y});
    return image.pixel(int(p.x), int(p.y));
}

TEST(Render, TilesAndPatternLandWhereTheirCoordinatesSay) {
    Scene scene;
    auto root = Shape::make(squareFigure());
    root->transformation = AffineTransform::scaling(20, 20);
    scene.add(root);
    // A second square on the top edge (edge 2) of the first: above it, y up.
    auto top = Shape::make(squareFigure());
    root->edges()[2]->joinChild(top->edges()[0]);
    top->updateTransformation();
    scene.add(top);
    const QImage image = scene.paint();

    const QRgb red = qRgb(255, 0, 0), yellow = qRgb(255, 255, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    EXPECT_EQ(at(image, 1.5, 1.5), red) << "inside the first tile, outside its pattern";
    EXPECT_EQ(at(image, 10, 10), yellow) << "inside the pattern's closed chain";
    EXPECT_EQ(at(image, 10, 30), yellow) << "the glued tile lies above";
    EXPECT_EQ(at(image, 1.5, 38.5), red);
    EXPECT_EQ(at(image, 10, -10), green) << "nothing below the first tile";
    EXPECT_EQ(at(image, 30, 10), green) << "nothing to its right";
    // On the strapwork line from the midpoint of edge 0 to the first crossing.
    const auto& e = root->figure().pattern->pathElements;
    const Vertex a = e[0].vertex(), b = e[1].vertex();
    EXPECT_EQ(at(image, 20 * (a.x + b.x) / 2, 20 * (a.y + b.y) / 2), blue);
}

TEST(Render, OnlyTheDamagedRectangleIsPainted) {
    Scene scene;
    auto tile = Shape::make(squareFigure());
    tile->transformation = AffineTransform::scaling(20, 20);
    scene.add(tile);
    // The device rectangle of canvas x from −20 to 5: the tile's left quarter only.
    const QImage image = scene.paint(QRectF(0, 0, 100, 320));
    EXPECT_EQ(at(image, 1.5, 1.5), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 18.5, 1.5), qRgb(0, 255, 0)) << "outside the damage nothing is drawn";
}

// What the canvas paints beyond plain shapes, in one tree: a shadowed
// container of enough tiles for the canvas's grid of children, and a
// picture. A tree painted once shows all of it as the canvas's own painter
// does, and keeps nothing afterwards.
TEST(Render, ATreeIsPaintedAsTheCanvasPaintsIt) {
    const auto root = Layer::make();
    const auto tiles = Layer::make();
    tiles->setShadowOpacity(1);
    tiles->setShadowOffset({2, -2});
    tiles->setShadowRadius(1);
    root->addSublayer(tiles);
    for (size_t i = 0; i < qt::LayerPainter::kIndexedChildren + 16; ++i) {
        auto tile = ShapeLayer::make();
        const double x = -18 + double(i % 12) * 6, y = -18 + double(i / 12) * 6;
        tile->setPath(PathBuilder().moveTo({x, y}).lineTo({x + 4, y}).lineTo({x + 4, y + 4}).close().build());
        tile->setFillColor(Color{1, 0.5, 0, 1});
        tile->setStrokeColor(Color{0, 0, 1, 1});
        tile->setLineWidth(0.5);
        tiles->addSublayer(tile);
    }
    const auto picture = Layer::make();
    picture->setBounds({{0, 0}, {10, 10}});
    picture->setPosition({50, 50});
    picture->setContents(std::make_shared<Bitmap>(2, 2, std::vector<uint8_t>(16, 200)));
    root->addSublayer(picture);

    const AffineTransform toDevice = qt::flipInto(kVisible, kPixelsPerPoint);
    const auto paint = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0, 255, 0));
        QPainter painter(&image);
        draw(painter);
        painter.end();
        return image;
    };
    const QImage once = paint([&](QPainter& p) { qt::paintLayerTree(p, *root, toDevice, QRectF(0, 0, 320, 320)); });
    qt::LayerPainter canvas;
    const QImage cached = paint([&](QPainter& p) { canvas.paint(p, *root, toDevice, QRectF(0, 0, 320, 320)); });
    EXPECT_TRUE(once == cached) << "the same walk, shadow and picture included";
    EXPECT_GT(canvas.cachedPathCount(), 0u);

    const QRgb green = qRgb(0, 255, 0);
    const Point shadowOnly = toDevice.apply({-13, -19.5});  // just below and right of a corner tile
    EXPECT_NE(once.pixel(int(shadowOnly.x), int(shadowOnly.y)), green) << "the container's shadow";
    const Point inPicture = toDevice.apply({55, 55});
    EXPECT_NE(once.pixel(int(inPicture.x), int(inPicture.y)), green) << "the picture";

    qt::LayerPainter uncached(qt::LayerPainter::Caches::off);
    const QImage direct = paint([&](QPainter& p) { uncached.paint(p, *root, toDevice, QRectF(0, 0, 320, 320)); });
    EXPECT_TRUE(direct == once);
    EXPECT_EQ(uncached.cachedPathCount(), 0u) << "nothing kept between paints";
}

// The canvas's painter keeps each shadowed layer's last picture and shadow:
// the picture until anything under the layer changes, the shadow until what
// the layer covers changes. After each change below it paints exactly what a
// painter that kept nothing paints: a change of colours alone, frames of a
// colour ease, changes under a second shadowed layer above or nested deeper,
// of order, coverage, the shadow and the area painted.
TEST(Render, AKeptShadowFollowsEveryChangeOfWhatItIsCastBy) {
    const auto root = Layer::make();
    const auto clock = std::make_shared<ManualClock>();
    root->setAnimationClock(clock);
    const auto tiles = Layer::make();
    tiles->setShadowOpacity(0.5f);
    tiles->setShadowOffset({1, -1.5});
    tiles->setShadowRadius(0.75);
    root->addSublayer(tiles);
    // Above the tiles, lines in a shadowed layer of their own, which a
    // change of the tiles leaves as they were (the strapwork over the tiles).
    const auto lines = Layer::make();
    lines->setShadowOpacity(1);
    lines->setShadowRadius(1);
    root->addSublayer(lines);
    std::vector<std::shared_ptr<ShapeLayer>> strokes;
    for (int i = 0; i < 5; ++i) {
        auto line = ShapeLayer::make();
        const double y = -14 + i * 9;
        line->setPath(PathBuilder().moveTo({-18, y}).lineTo({38, y + 20}).build());
        line->setFillColor(std::nullopt);
        line->setStrokeColor(Color{0.1f, 0.2f, 0.7f, 1});
        line->setLineWidth(1.5);
        lines->addSublayer(line);
        strokes.push_back(line);
    }
    // Two squares that overlap, two containers down inside the tiles.
    const auto group = Layer::make();
    const auto inner = Layer::make();
    group->addSublayer(inner);
    std::vector<std::shared_ptr<ShapeLayer>> overlapping;
    for (int i = 0; i < 2; ++i) {
        auto square = ShapeLayer::make();
        const double x = 30 + i * 4;
        square->setPath(PathBuilder().moveTo({x, 30}).lineTo({x + 8, 30}).lineTo({x + 8, 38}).lineTo({x, 38}).close().build());
        square->setFillColor(i ? Color{0.9f, 0.1f, 0.1f, 1} : Color{0.1f, 0.9f, 0.1f, 1});
        inner->addSublayer(square);
        overlapping.push_back(square);
    }
    std::vector<std::shared_ptr<ShapeLayer>> shapes;
    // More tiles than the animations damage one by one: an ease of them all damages the tree once.
    for (int i = 0; i < 324; ++i) {
        auto tile = ShapeLayer::make();
        const double x = -16 + double(i % 18) * 3, y = -16 + double(i / 18) * 3;
        tile->setPath(PathBuilder().moveTo({x, y}).lineTo({x + 2.4, y}).lineTo({x + 2.4, y + 2.4}).lineTo({x, y + 2.4}).close().build());
        tile->setFillColor(Color{0.9f, 0.8f, float(i) / 324, 0.9f});
        tile->setStrokeColor(Color{0, 0, 0, 1});
        tile->setLineWidth(0.25);
        tiles->addSublayer(tile);
        shapes.push_back(tile);
    }
    tiles->addSublayer(group);
    // What is set from here on eases, as the canvas's changes do, but for the marked steps.
    root->advanceAnimations();
    const auto frame = [&](double seconds) {
        clock->t += seconds;
        root->advanceAnimations();
    };
    const auto at = [&](auto change) {
        Transaction transaction;
        transaction.setDisableActions(true);
        change();
    };
    const AffineTransform toDevice = qt::flipInto(kVisible, kPixelsPerPoint);
    const auto paint = [&](qt::LayerPainter& painter, const QRect& area, QImage& image) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(area, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.paint(p, *root, toDevice, QRectF(area), {image.bits(), image.bytesPerLine(), image.width(), image.height()});
    };
    // What a painter that kept nothing paints over `area` (the whole by default).
    const auto fresh = [&](QRect area = {}) {
        QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        qt::LayerPainter painter;
        paint(painter, area.isNull() ? image.rect() : area, image);
        return image;
    };
    qt::LayerPainter kept;
    QImage picture(320, 320, QImage::Format_ARGB32_Premultiplied);
    const QRect whole = picture.rect();
    const struct {
        const char* name;
        std::function<void()> change;
        QRect area;  // painted by the keeping painter; then the whole
    } steps[] = {
        {"first", [] {}, whole},
        {"painted again", [] {}, whole},
        {"recoloured at once", [&] { at([&] { for (auto& t : shapes) t->setFillColor(Color{0.2f, 0.6f, 0.9f, 0.9f}); }); }, whole},
        {"a colour ease begun", [&] { for (auto& t : shapes) t->setFillColor(Color{0.9f, 0.3f, 0.2f, 0.9f}); frame(0); }, whole},
        {"the ease a quarter in", [&] { frame(0.0625); }, whole},
        {"the ease half-way", [&] { frame(0.0625); }, whole},
        {"the ease over", [&] { frame(1); }, whole},
        {"painted again after it", [] {}, whole},
        {"one tile more see-through", [&] { at([&] { shapes[14]->setFillColor(Color{0.2f, 0.6f, 0.9f, 0.3f}); }); }, whole},
        // The tiles' container is large enough for a grid of its children's
        // areas, which these change; its children are in one order until the
        // last of them.
        {"a tile moved far, painted where it went", [&] { at([&] { shapes[30]->setPosition({10, 40}); }); }, QRect(190, 112, 30, 30)},
        {"a tile's outline gone", [&] { at([&] { shapes[40]->setStrokeColor(std::nullopt); }); }, whole},
        // Wider than the shadow's reach, so that the part painted, beside the tile, is the stroke's alone.
        {"its width made wide meanwhile", [&] { at([&] { shapes[40]->setLineWidth(20); }); }, whole},
        {"the outline back, painted beside the tile", [&] { at([&] { shapes[40]->setStrokeColor(Color{0, 0, 0, 1}); }); },
         QRect(26, 268, 12, 8)},
        {"and narrow again", [&] { at([&] { shapes[40]->setLineWidth(1); }); }, whole},
        {"a wide outline", [&] { at([&] { shapes[21]->setLineWidth(2); }); }, whole},
        {"its tile over its neighbours", [&] { at([&] { shapes[21]->setZPosition(1); }); }, whole},
        {"a line recoloured", [&] { at([&] { strokes[2]->setStrokeColor(Color{0.9f, 0.9f, 0.1f, 1}); }); }, whole},
        {"a line added", [&] { at([&] { auto l = ShapeLayer::make(); l->setPath(PathBuilder().moveTo({-18, 30}).lineTo({38, -10}).build());
                                        l->setFillColor(std::nullopt); l->setStrokeColor(Color{0, 0, 0, 1}); lines->addSublayer(l); }); }, whole},
        {"a square deep down recoloured", [&] { at([&] { overlapping[0]->setFillColor(Color{0.1f, 0.1f, 0.9f, 1}); }); }, whole},
        {"the overlapping squares swap order", [&] { at([&] { overlapping[0]->setZPosition(1); }); }, whole},
        {"the inner container hidden", [&] { at([&] { inner->setHidden(true); }); }, whole},
        {"and shown again", [&] { at([&] { inner->setHidden(false); }); }, whole},
        {"the group's squares moved to the tiles", [&] { at([&] { inner->moveSublayersTo(*tiles); }); }, whole},
        {"the tiles more see-through", [&] { at([&] { tiles->setOpacity(0.6f); }); }, whole},
        {"a tile moved", [&] { at([&] { shapes[20]->setPosition({2.5, -1.25}); }); }, whole},
        {"a tile hidden", [&] { at([&] { shapes[7]->setHidden(true); }); }, whole},
        {"a tile gone", [&] { at([&] { shapes[8]->removeFromSuperlayer(); }); }, whole},
        {"a thicker outline", [&] { at([&] { shapes[23]->setLineWidth(2); }); }, whole},
        {"the shadow moved", [&] { at([&] { tiles->setShadowOffset({-2, 1}); }); }, whole},
        {"the shadow wider", [&] { at([&] { tiles->setShadowRadius(2); }); }, whole},
        {"the shadow far wider", [&] { at([&] { tiles->setShadowRadius(6); }); }, whole},
        {"a part painted", [&] { at([&] { shapes[3]->setFillColor(Color{0.1f, 0.9f, 0.1f, 0.5f}); }); }, QRect(40, 60, 150, 90)},
        {"the rest after it", [] {}, whole},
        {"the lines' layer moved", [&] { at([&] { lines->setPosition({3, 2}); }); }, whole},
        {"another ease a quarter in", [&] {
             for (auto& t : shapes) t->setFillColor(Color{0.3f, 0.9f, 0.4f, 0.9f});
             frame(0);
             frame(0.0625);
         }, whole},
        {"and cut short by a new clock", [&] { root->setAnimationClock(std::make_shared<ManualClock>()); }, whole},
    };
    for (const auto& step : steps) {
        step.change();
        if (step.area != whole) {
            paint(kept, step.area, picture);
            EXPECT_TRUE(picture.copy(step.area) == fresh(step.area).copy(step.area)) << step.name << ", the part";
        }
        paint(kept, whole, picture);
        EXPECT_TRUE(picture == fresh()) << step.name;
    }
}

TEST(Render, IconsDrawAtTheResolutionTheyAreShownAt) {
    auto f = squareFigure();
    const QImage small = qt::renderImage(f->image(), 1);
    const QImage sharp = qt::renderImage(f->image(), 3);
    EXPECT_EQ(small.width(), 20);
    EXPECT_EQ(sharp.width(), 60);
    // The square's outline spans about 12 to 48 pixels; its axes run along the diagonals and midlines.
    EXPECT_EQ(sharp.pixel(30, 20), qRgba(255, 255, 255, 255)) << "the white face, off the faint spokes";
    EXPECT_EQ(qAlpha(sharp.pixel(3, 12)), 0) << "transparent outside the outline and its axis rays";
    // An edge axis ray runs up out of the outline along x = 30. It is 0.4
    // points wide: 1.2 pixels here, so the two pixels it straddles are each
    // more than half covered and the ones beside them not at all. Drawn at 1×
    // it covers at most 0.4 of a pixel, and no scaling up makes that sharper.
    for (const int x : {29, 30}) EXPECT_GT(qAlpha(sharp.pixel(x, 2)), 128) << x;
    for (const int x : {27, 32}) EXPECT_EQ(qAlpha(sharp.pixel(x, 2)), 0) << x;
}

}  // namespace
}  // namespace tavrik
