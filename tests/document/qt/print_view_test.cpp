#include "document/qt/print_view.h"

#include <QPainter>
#include <gtest/gtest.h>

#include "page_fixtures.h"
#include "support/tilings.h"
#include "tiling/crossing_marks.h"

namespace tavrik {
namespace {

using namespace testing_support;
using qt::PrintView;

const QColor black = Qt::black, white = Qt::white;

// The square and triangle at 4 pixels per point, with room around them.
struct Picture {
    explicit Picture(bool withTriangle = true) : doc(withTriangle) {}
    SmallDocument doc;
    Rect frame{{-80, -80}, {240, 320}};  // canvas -20 to 40 across, -20 to 60 up
    double scale = 4;

    QImage render(bool exportAlpha = true) {
        PrintView view(frame);
        view.document = qt::fixedPage(doc.page);
        view.scale = scale;
        view.exportAlpha = exportAlpha;
        return renderFrame(view, exportAlpha);
    }
    QColor at(const QImage& image, Point p) const { return pixelAt(image, frame, scale, p, doc.page->settings.rotation); }
};

TEST(PrintView, BackgroundOnlyWhenNotPrintingFlattenedOnWhiteWithoutAlpha) {
    struct Row {
        bool printing;
        bool exportAlpha;
        Color background;
        QColor expected;
    };
    const Row rows[] = {
        {true, true, {0.1f, 0.3f, 0.8f, 1}, QColor(0, 0, 0, 0)},
        {true, false, {0.1f, 0.3f, 0.8f, 1}, QColor(0, 0, 0, 0)},
        {false, true, {0.1f, 0.3f, 0.8f, 0.5f}, QColor::fromRgbF(0.1f, 0.3f, 0.8f, 0.5f)},
        {false, false, {0.1f, 0.3f, 0.8f, 0}, white},
        {false, false, {0.1f, 0.3f, 0.8f, 1}, QColor::fromRgbF(0.1f, 0.3f, 0.8f)},
        {false, false, {0.1f, 0.3f, 0.8f, 0.5f}, QColor::fromRgbF(0.55f, 0.65f, 0.9f)},
    };
    for (const Row& r : rows) {
        SmallDocument doc;
        doc.settings().backgroundColor = r.background;
        PrintView view({{-40, -40}, {160, 200}});
        view.document = qt::fixedPage(doc.page);
        view.printing = r.printing;
        view.exportAlpha = r.exportAlpha;
        // Always on a transparent bitmap, to see what the renderer itself fills.
        QImage image(160, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        qt::beginYUp(painter, 200, 1);
        view.drawRect(painter, r.printing ? view.bounds() : view.frame);
        painter.end();
        const QColor corner = image.convertToFormat(QImage::Format_ARGB32).pixelColor(2, 2);
        EXPECT_TRUE(near(corner, r.expected)) << "printing " << r.printing << " alpha " << r.exportAlpha << " got "
                                              << corner.name(QColor::HexArgb).toStdString();
    }
}

TEST(PrintView, TilesLandRightWayUpWithFacesAndBorders) {
    Picture p;
    p.doc.settings().borderWidth = 2;
    const QImage image = p.render();
    EXPECT_TRUE(near(p.at(image, {10, 10}), q(kRed))) << "the square";
    EXPECT_TRUE(near(p.at(image, {10, 25}), q(kBlue))) << "the triangle above it";
    EXPECT_TRUE(near(p.at(image, {10, -5}), q(kGreen))) << "nothing below";
    EXPECT_TRUE(near(p.at(image, {0.2, 10}), black)) << "the square's left border";
    EXPECT_TRUE(near(p.at(image, {-0.6, 10}), black)) << "borders are 2 points wide, centred on the edge";
    EXPECT_TRUE(near(p.at(image, {-1.4, 10}), q(kGreen)));

    // The canvas origin lands on (-x, -y) of the frame: one pixel inside the square's lower left corner.
    EXPECT_TRUE(near(image.pixelColor(80 + 8, 320 - 80 - 9), q(kRed)));
}

TEST(PrintView, RotationTurnsTheDrawingAboutTheCanvasOrigin) {
    Picture p;
    p.frame = {{-240, -240}, {480, 480}};
    p.doc.settings().rotation = 90;
    const QImage image = p.render();
    EXPECT_TRUE(near(p.at(image, {10, 10}), q(kRed)));
    EXPECT_TRUE(near(p.at(image, {10, 25}), q(kBlue)));
    EXPECT_TRUE(near(pixelAt(image, p.frame, p.scale, {-25, 10}), q(kBlue))) << "above turned to the left";
    EXPECT_TRUE(near(pixelAt(image, p.frame, p.scale, {10, 25}), q(kGreen)));
}

TEST(PrintView, ShapeModesChooseFacesBallsAndTheirOutlines) {
    struct Row {
        ShapeMode mode;
        QColor centre, onEdge, nearCorner;
    };
    const QColor red = q(kRed), green = q(kGreen);
    // The square's centre, a point on its bottom edge 1.5 from the corner,
    // and a point outside the corner, 4.2 away from it.
    const Row rows[] = {
        {ShapeMode::polygon, red, black, green},
        {ShapeMode::balls, green, red, red},  // no faces, no tile borders: balls of diameter 20
        {ShapeMode::ballsPolygon, red, red, red},
        {ShapeMode::ballsLinePolygon, red, red, red},          // diameter 10
        {ShapeMode::smallerBallsLinePolygon, red, red, green},  // diameter 5
    };
    for (const Row& r : rows) {
        Picture p;
        p.doc.settings().shapeMode = r.mode;
        p.doc.settings().borderWidth = 1;
        const QImage image = p.render();
        const int mode = shape_mode::rawValue(r.mode);
        EXPECT_TRUE(near(p.at(image, {10, 10}), r.centre)) << "mode " << mode;
        EXPECT_TRUE(near(p.at(image, {1.5, 0.1}), r.onEdge)) << "mode " << mode;
        EXPECT_TRUE(near(p.at(image, {-3, -3}), r.nearCorner)) << "mode " << mode;
    }
}

TEST(PrintView, ATranslucentBorderCoversAnEdgeSharedByTwoTilesOnce) {
    for (const bool printing : {false, true}) {
        auto page = std::make_shared<qt::PageContent>();
        page->shapes = squaresOn({{0, 0}, {1, 0}});
        for (const auto& t : page->shapes) t->setShapeColor(kRed);
        page->settings.borderColor = {0, 0, 0, 0.5f};
        page->settings.borderWidth = 2;
        PrintView view({{-10, -10}, {60, 40}});
        view.document = qt::fixedPage(page);
        view.printing = printing;
        const QImage image = renderFrame(view);
        // With printing the drawing is centred: 40 by 20 points plus the border, in 60 by 40.
        const Rect frame = printing ? Rect{{-10, -10}, {60, 40}} : view.frame;
        const QColor shared = pixelAt(image, frame, 1, {20, 10}), outer = pixelAt(image, frame, 1, {10, 0.5});
        EXPECT_TRUE(near(shared, QColor(128, 0, 0), 4)) << "printing " << printing << " " << shared.name().toStdString();
        EXPECT_TRUE(near(outer, QColor(128, 0, 0), 4)) << "printing " << printing << " " << outer.name().toStdString();
    }
}

TEST(PrintView, BorderWidthZeroDrawsNoOutlines) {
    for (const ShapeMode mode : {ShapeMode::polygon, ShapeMode::ballsPolygon}) {
        Picture p;
        p.doc.settings().shapeMode = mode;
        p.doc.settings().borderWidth = 0;
        const QImage image = p.render();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).value() < 100) ++dark;
        EXPECT_EQ(dark, 0) << "no black outline anywhere, mode " << shape_mode::rawValue(mode);
        EXPECT_TRUE(near(p.at(image, {1.5, 0.1}), q(kRed)));
    }
}

// The midpoint of the first strapwork segment of a tile, on the canvas.
Point firstLineMidpoint(const Shape& tile, const Pattern& pattern) {
    const auto& e = pattern.pathElements;
    const Point a = tile.transformation.apply({e[0].x, e[0].y}), b = tile.transformation.apply({e[1].x, e[1].y});
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

TEST(PrintView, DoubleLinesStrokeThreeTimesOverNoTiles) {
    Picture p;
    DocumentSettings& s = p.doc.settings();
    s.patternMode = PatternMode::pattern2;
    s.strokeColor = kBlue;
    s.strokeColor2 = Color::white();
    s.lineWidth = 2;
    s.lineWidth2 = 0.5;  // total width 3
    s.shadowColor = Color::clear();
    const QImage image = p.render();

    EXPECT_TRUE(near(p.at(image, {1, 1}), q(kGreen))) << "no tile face or border in a corner";
    const Pattern& pattern = *p.doc.square->figure().pattern;
    const Point mid = firstLineMidpoint(*p.doc.square, pattern);
    EXPECT_TRUE(near(p.at(image, mid), white)) << "the inner line";

    // The outer line shows 1.25 points to either side of the line's centre.
    const auto& e = pattern.pathElements;
    const Point dir = p.doc.square->transformation.applyToVector({e[1].x - e[0].x, e[1].y - e[0].y});
    const double len = std::hypot(dir.x, dir.y);
    const Point normal{-dir.y / len, dir.x / len};
    EXPECT_TRUE(near(p.at(image, mid + normal * 1.25), q(kBlue), 40));
    EXPECT_TRUE(near(p.at(image, mid - normal * 1.25), q(kBlue), 40));

    // The third stroke: the crossing marks cut the band underneath in the outer colour.
    const auto marks = anglePatternPoints(*p.doc.square, pattern);
    ASSERT_GE(marks.size(), 2u);
    const Point m0 = p.doc.square->transformation.apply({marks[0].x, marks[0].y});
    const Point m1 = p.doc.square->transformation.apply({marks[1].x, marks[1].y});
    EXPECT_TRUE(near(p.at(image, (m0 + m1) * 0.5), q(kBlue), 60)) << "a mark across the inner line";
}

TEST(PrintView, PatternFillsAndLinesFollowEachTile) {
    Picture p;
    DocumentSettings& s = p.doc.settings();
    s.patternMode = PatternMode::shapeAndPattern;
    s.strokeColor = Color::black();
    s.lineWidth = 2;
    s.shadowColor = Color::clear();
    p.doc.triangle->setFillColor({1, 1, 0, 1});
    const QImage image = p.render();
    const Pattern& pattern = *p.doc.triangle->figure().pattern;
    EXPECT_TRUE(near(p.at(image, firstLineMidpoint(*p.doc.triangle, pattern)), black)) << "the triangle's line, above";
    // The triangle's centre lies inside its strapwork chain: filled with its fill colour.
    const Point c = p.doc.triangle->transformation.apply({0.5, std::sqrt(3.0) / 6});
    EXPECT_TRUE(near(p.at(image, c), QColor(255, 255, 0))) << "even-odd fill inside the chain";
}

// Where a pass differs from the same pass without shadow, weighted by how much.
std::pair<double, double> centroidOfChange(const QImage& a, const QImage& b) {
    double sx = 0, sy = 0, sw = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
            const double w = std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue());
            sx += w * x;
            sy += w * y;
            sw += w;
        }
    return sw > 0 ? std::pair{sx / sw, sy / sw} : std::pair{-1.0, -1.0};
}

TEST(PrintView, LinesCastAShadowHalfAPixelDownFacesNone) {
    const auto render = [](PatternMode mode, const Color& shadow, const Color& stroke) {
        Picture p(false);  // the square alone
        p.doc.settings().patternMode = mode;
        p.doc.settings().shadowColor = shadow;
        p.doc.settings().strokeColor = stroke;
        for (const auto& tile : p.doc.page->shapes) tile->setFillColor(Color::clear());
        return p.render();
    };
    const Color dark{0, 0, 0, 1};
    EXPECT_EQ(render(PatternMode::shape, dark, kBlue), render(PatternMode::shape, Color::clear(), kBlue))
        << "tile faces and borders cast no shadow";

    // What the shadow adds around the lines lies below them, not beside them.
    const QImage shadowed = render(PatternMode::pattern, dark, kBlue);
    const QImage lines = render(PatternMode::pattern, Color::clear(), kBlue);
    const QImage none = render(PatternMode::pattern, Color::clear(), Color::clear());
    const auto [sx, sy] = centroidOfChange(shadowed, lines);
    const auto [lx, ly] = centroidOfChange(lines, none);
    ASSERT_GE(sx, 0) << "the shadow shows";
    EXPECT_NEAR(sx, lx, 0.15) << "no offset across";
    // The lines' upper and lower edges are alike (the square's strapwork turns
    // into itself by half a turn), so an unmoved shadow would show as much above.
    EXPECT_GT(sy - ly, 0.25) << "down the page";
    // Blurred by one pixel and moved by half of one: nothing farther than two
    // pixels below a line, or one above it.
    const auto covered = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < lines.width() && y < lines.height() && lines.pixelColor(x, y) != none.pixelColor(x, y);
    };
    int far = 0;
    for (int y = 0; y < shadowed.height(); ++y)
        for (int x = 0; x < shadowed.width(); ++x) {
            if (shadowed.pixelColor(x, y) == lines.pixelColor(x, y) || covered(x, y)) continue;
            bool close = false;
            for (int dy = -2; dy <= 1 && !close; ++dy)
                for (int dx = -1; dx <= 1 && !close; ++dx) close = covered(x + dx, y + dy);
            if (!close) ++far;
        }
    EXPECT_EQ(far, 0);
}

TEST(PrintView, PrintingCentresTheDrawingAndFitsItOnThePage) {
    // Ten squares in a row, 200 points wide, on a page of 100 by 60.
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 10; ++i) cells.push_back({i, 0});
    auto page = std::make_shared<qt::PageContent>();
    page->shapes = squaresOn(cells);
    for (const auto& t : page->shapes) t->setShapeColor(kRed);
    page->settings.borderWidth = 0;

    PrintView view({{0, 0}, {100, 60}});
    view.document = qt::fixedPage(page);
    view.printing = true;
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);  // two device pixels per point
    image.fill(Qt::white);
    QPainter painter(&image);
    qt::beginYUp(painter, 120, 2);
    view.drawRect(painter, view.bounds());
    painter.end();

    // Shrunk to the page's width, 0.5 points per canvas point, centred.
    const QColor red = q(kRed);
    EXPECT_TRUE(near(image.pixelColor(2, 60), red)) << "the first square at the left edge";
    EXPECT_TRUE(near(image.pixelColor(197, 60), red)) << "the last square at the right edge";
    EXPECT_TRUE(near(image.pixelColor(100, 60), red));
    EXPECT_TRUE(near(image.pixelColor(100, 60 - 12), white)) << "5 points high, centred: nothing 6 points up";
    EXPECT_TRUE(near(image.pixelColor(100, 60 + 12), white));
    EXPECT_TRUE(near(image.pixelColor(100, 60 - 8), red));
}

TEST(PrintView, BitmapsHaveFourBytesPerPixelWithOrWithoutAlpha) {
    SmallDocument doc;
    PrintView view({{-40, -40}, {161, 200}});
    view.document = qt::fixedPage(doc.page);
    const QImage opaque = qt::renderBitmap(view, 161, 200, false), clear = qt::renderBitmap(view, 161, 200, true);
    EXPECT_FALSE(opaque.hasAlphaChannel()) << "three samples";
    EXPECT_EQ(opaque.depth(), 32);
    EXPECT_EQ(opaque.bytesPerLine(), 4 * 161);
    EXPECT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(clear.bytesPerLine(), 4 * 161);
    EXPECT_TRUE(qt::renderBitmap(view, 0, 200, true).isNull());
    EXPECT_TRUE(qt::renderBitmap(view, 10, -1, false).isNull());
}

TEST(PrintView, NoDocumentDrawsNothing) {
    PrintView view({{0, 0}, {10, 10}});
    const QImage image = renderFrame(view);
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    view.document = [] { return std::shared_ptr<qt::PageContent>(); };
    EXPECT_EQ(renderFrame(view).pixelColor(5, 5).alpha(), 0);
}

// A long draw hands control back now and then, so that the window showing
// it stays painted; every pass over the tiles takes part.
TEST(PrintView, ALargePageCallsItsProgressHookAsItDraws) {
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y) cells.emplace_back(x, y);
    auto page = std::make_shared<qt::PageContent>();
    page->shapes = squaresOn(cells);
    page->settings.patternMode = PatternMode::shapeAndPattern2;
    page->settings.shapeMode = ShapeMode::ballsPolygon;
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "printing" : "bitmap");
        PrintView view({{0, 0}, {620, 620}});
        view.document = qt::fixedPage(page);
        view.printing = printing;
        int calls = 0;
        view.progress = [&calls] { ++calls; };
        QImage image(620, 620, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        qt::beginYUp(painter, 620, 1);
        view.drawRect(painter, view.bounds());
        // Faces, balls, patterns, inner lines and crossing marks: at least
        // five passes of 900 tiles, a call every 256 steps.
        EXPECT_GE(calls, 5 * 900 / 256);
    }
}

}  // namespace
}  // namespace tavrik
