// The canvas view: Qt input turned into the canvas's event values, and the
// layer tree painted the right way up with a retained picture that repaints
// only damaged areas yet always equals a full repaint.

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/held_scheduler.h"
#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "tiling/catalogue.h"
#include "support/manual_clock.h"

namespace tavrik::qt {
namespace {

TEST(EventTranslation, ModifiersMapAltToOptionCtrlToControlMetaToFunction) {
    const struct {
        Qt::KeyboardModifiers qt;
        bool withoutControl;
        ModifierFlags flags;
    } rows[] = {
        {Qt::NoModifier, false, 0},
        {Qt::ShiftModifier, false, modifier::shift},
        {Qt::ControlModifier, false, modifier::control},
        {Qt::AltModifier, false, modifier::option},
        {Qt::MetaModifier, false, modifier::function},
        {Qt::ShiftModifier | Qt::AltModifier, false, modifier::shift | modifier::option},
        // While a shortcut runs its own Ctrl is not seen; the rest is.
        {Qt::ControlModifier, true, 0},
        {Qt::ControlModifier | Qt::ShiftModifier, true, modifier::shift},
        {Qt::KeypadModifier, false, 0},
    };
    for (const auto& row : rows) EXPECT_EQ(modifierFlags(row.qt, row.withoutControl), row.flags) << int(row.qt);
}

TEST(EventTranslation, KeysGiveTheCharactersTheCanvasReads) {
    const struct {
        int key;
        QString text;
        std::u32string characters;
    } rows[] = {
        {Qt::Key_Return, "\r", {13}},
        {Qt::Key_Enter, "\r", {3}},  // keypad Enter
        {Qt::Key_Escape, "\x1b", {27}},
        {Qt::Key_Up, "", {0xF700}},
        {Qt::Key_Down, "", {0xF701}},
        {Qt::Key_Left, "", {0xF702}},
        {Qt::Key_Right, "", {0xF703}},
        {Qt::Key_Backspace, "\b", {127}},
        {Qt::Key_Delete, "", {0xF728}},
        {Qt::Key_A, "a", U"a"},
        {Qt::Key_Eacute, "é", U"é"},
        {Qt::Key_Shift, "", U""},  // a bare modifier gives nothing
    };
    for (const auto& row : rows) EXPECT_EQ(keyCharacters(row.key, row.text), row.characters) << row.key;
}

TEST(EventTranslation, WindowPointsHaveYUp) {
    EXPECT_EQ(windowPoint(QPointF(10, 0), 300), (Point{10, 300}));
    EXPECT_EQ(windowPoint(QPointF(10, 300), 300), (Point{10, 0}));
    EXPECT_EQ(windowPoint(QPointF(0.5, 100.25), 300), (Point{0.5, 199.75}));
}

TEST(EventTranslation, ClicksCountWithinTheIntervalAndDistance) {
    struct Press {
        Qt::MouseButton button;
        QPointF at;
        qint64 time;
        int count;
    };
    const struct {
        const char* name;
        std::vector<Press> presses;
    } rows[] = {
        {"single", {{Qt::LeftButton, {5, 5}, 0, 1}}},
        {"double and triple", {{Qt::LeftButton, {5, 5}, 0, 1}, {Qt::LeftButton, {5, 5}, 300, 2}, {Qt::LeftButton, {6, 5}, 600, 3}}},
        {"interval edge counts", {{Qt::LeftButton, {5, 5}, 0, 1}, {Qt::LeftButton, {5, 5}, 400, 2}}},
        {"too slow", {{Qt::LeftButton, {5, 5}, 0, 1}, {Qt::LeftButton, {5, 5}, 401, 1}}},
        {"too far", {{Qt::LeftButton, {5, 5}, 0, 1}, {Qt::LeftButton, {11, 5}, 100, 1}}},
        {"other button", {{Qt::LeftButton, {5, 5}, 0, 1}, {Qt::RightButton, {5, 5}, 100, 1}}},
        {"clock going back", {{Qt::LeftButton, {5, 5}, 1000, 1}, {Qt::LeftButton, {5, 5}, 900, 1}}},
        {"new series after a pause", {{Qt::LeftButton, {5, 5}, 0, 1}, {Qt::LeftButton, {5, 5}, 200, 2},
                                      {Qt::LeftButton, {5, 5}, 900, 1}, {Qt::LeftButton, {5, 5}, 1000, 2}}},
    };
    for (const auto& row : rows) {
        ClickCounter counter;
        counter.setInterval(400);
        counter.setDistance(5);
        for (const Press& p : row.presses) EXPECT_EQ(counter.press(p.button, p.at, p.time), p.count) << row.name;
    }
}

TEST(EventTranslation, ShortcutScopesNest) {
    EXPECT_FALSE(ShortcutScope::active());
    {
        ShortcutScope outer;
        {
            ShortcutScope inner;
            EXPECT_TRUE(ShortcutScope::active());
        }
        EXPECT_TRUE(ShortcutScope::active());
    }
    EXPECT_FALSE(ShortcutScope::active());
}

// A real window of 400 by 300 with its canvas, its neighbour search held
// until the test runs it, and its animations held at one moment until the
// test moves the clock on: every picture compared is of one frame.
class ViewTest : public ::testing::Test {
protected:
    ViewTest() {
        auto held = std::make_unique<HeldScheduler>();
        scheduler = held.get();
        window = std::make_unique<WindowController>(std::move(held));
        window->resize(400, 300);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = window->view();
        view->setAnimationClock(clock);
        canvas = window->canvas();
        // What attaching a document would do: the mode's layers, the free
        // candidates of an empty canvas, the view transform.
        window->setPatternMode(PatternMode::shape);
        canvas->updateNeighborModels();
        canvas->updateBorder();
        canvas->updateTransform(false, 1);
    }

    // Widget pixels of a canvas point.
    QPoint widgetPoint(Vertex p) const {
        const Point w = canvas->layers().tiles()->toRoot().apply({p.x, p.y});
        return QPoint(int(std::lround(w.x)), int(std::lround(view->height() - w.y)));
    }
    QColor pixel(QPoint at) const {
        const QImage& image = view->cachedImage();
        const qreal dpr = image.devicePixelRatio();
        return image.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
    }
    void install(std::vector<std::shared_ptr<Shape>> tiles) {
        canvas->setShapes(std::move(tiles));
        canvas->updateBorder();
        canvas->updateTransform(false, 1);
    }
    // Past every animation running: a frame starts those just made, a later one ends them.
    void settle() {
        view->renderNow();
        clock->t += 10;
        view->renderNow();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    std::unique_ptr<WindowController> window;
    View* view = nullptr;
    ViewController* canvas = nullptr;
    HeldScheduler* scheduler = nullptr;
};

std::shared_ptr<Shape> squareOn(int x, int y, const Color& face) {
    auto tile = shapes::makeShape(Shapes::square);
    tile->transformation =
        AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::translation(20.0 * x, 20.0 * y));
    tile->updateLayer();
    tile->setShapeColor(face);
    return tile;
}

TEST_F(ViewTest, PointerHighlightsTheFreeCandidateAndAClickPlacesIt) {
    const QPoint middle(200, 150);
    QTest::mouseMove(view, middle);
    view->renderNow();
    const auto candidate = canvas->hovered();
    ASSERT_TRUE(candidate) << "no candidate under the pointer";
    const QColor highlight = pixel(widgetPoint(candidate->center()));
    EXPECT_GT(highlight.alpha(), 0);
    EXPECT_GT(highlight.blue(), highlight.red() + 50) << "the highlight is blue";

    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, middle);
    ASSERT_EQ(canvas->tiles().size(), 1u);
    EXPECT_EQ(canvas->tiles()[0]->figure().tool, Shapes::decagon);
    settle();  // the view's new fit eases in
    // The placed tile's face: the default shape colour, near white.
    const QColor face = pixel(widgetPoint(canvas->tiles()[0]->center()));
    EXPECT_GT(face.red(), 200);
    EXPECT_GT(face.green(), 200);
}

TEST_F(ViewTest, TilesAreDrawnTheRightWayUp) {
    // Red above blue in canvas coordinates (y up) must be red above blue on screen.
    install({squareOn(0, 1, {1, 0, 0, 1}), squareOn(0, 0, {0, 0, 1, 1})});
    view->renderNow();
    const QPoint upper = widgetPoint({10, 30}), lower = widgetPoint({10, 10});
    ASSERT_LT(upper.y(), lower.y());
    EXPECT_GT(pixel(upper).red(), 200);
    EXPECT_LT(pixel(upper).blue(), 60);
    EXPECT_GT(pixel(lower).blue(), 200);
    EXPECT_LT(pixel(lower).red(), 60);
}

// Two pixels of a picture that differ by more than rounding.
bool differ(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) > 2 || std::abs(a.green() - b.green()) > 2 || std::abs(a.blue() - b.blue()) > 2 ||
           std::abs(a.alpha() - b.alpha()) > 2;
}

// Compares the retained picture with a whole repaint of the same tree; -1
// when the whole repaint has another size.
int pixelsDifferingFromAFullRepaint(View& view) {
    view.renderNow();
    const QImage partial = view.cachedImage().copy();
    view.forgetLayerPictures();
    view.renderNow();
    const QImage& full = view.cachedImage();
    EXPECT_EQ(full.size(), partial.size());
    if (full.size() != partial.size()) return -1;
    int differing = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) differing += differ(full.pixelColor(x, y), partial.pixelColor(x, y));
    return differing;
}

TEST_F(ViewTest, MovingTheHighlightRepaintsASmallAreaThatMatchesAFullRepaint) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) tiles.push_back(squareOn(x, y, {0.9f, 0.8f, float(x) / 6, 0.9f}));
    install(std::move(tiles));
    canvas->selectTools({Shapes::square});
    canvas->clearHover();
    view->renderNow();
    const QImage before = view->cachedImage().copy();

    // The retained picture is painted over with a colour nothing draws: the
    // pixels the next frame repaints lose it, the ones it leaves keep it.
    const QRgb marker = qRgba(3, 251, 7, 255);
    const_cast<QImage&>(view->cachedImage()).fill(marker);

    // Over a placed tile, the tile is highlighted beneath its see-through
    // face: the layers report what changed.
    const QPoint hovered = widgetPoint({30, 30});
    QTest::mouseMove(view, hovered);
    ASSERT_FALSE(canvas->hovered() == nullptr);
    view->renderNow();
    const QImage partial = view->cachedImage().copy();
    view->forgetLayerPictures();
    view->renderNow();
    const QImage full = view->cachedImage().copy();
    ASSERT_EQ(partial.size(), before.size());
    ASSERT_EQ(full.size(), before.size());
    ASSERT_NE(full, before) << "the highlight did not show";

    // What the view shows: the repainted pixels, and the earlier picture elsewhere.
    int repainted = 0, stale = 0;
    for (int y = 0; y < partial.height(); ++y)
        for (int x = 0; x < partial.width(); ++x) {
            const bool painted = partial.pixel(x, y) != marker;
            repainted += painted;
            stale += differ((painted ? partial : before).pixelColor(x, y), full.pixelColor(x, y));
        }
    const qreal dpr = partial.devicePixelRatio();
    EXPECT_NE(partial.pixel(int(hovered.x() * dpr), int(hovered.y() * dpr)), marker) << "the hovered tile was not repainted";
    // A few tiles' worth, not the window.
    EXPECT_LT(repainted, partial.width() * partial.height() / 10);
    EXPECT_EQ(stale, 0) << "the retained picture went stale";
}

TEST_F(ViewTest, ManyTilesStayRightThroughHoverRecolouringAndMoves) {
    // Enough tiles for the painter to find them by area rather than one by one.
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 12; ++y) tiles.push_back(squareOn(x, y, {0.9f, 0.8f, float(x) / 16, 0.9f}));
    ASSERT_GE(tiles.size(), LayerPainter::kIndexedChildren);
    install(tiles);
    view->renderNow();

    // The highlight moves over the tiles.
    for (const Vertex at : {Vertex{30, 30}, Vertex{50, 30}, Vertex{250, 170}, Vertex{10, 10}}) {
        QTest::mouseMove(view, widgetPoint(at));
        EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << at.x << ", " << at.y;
    }

    // The hovered tile changes colour: its change covers exactly the highlight's area.
    const auto hovered = std::dynamic_pointer_cast<Shape>(canvas->hovered());
    ASSERT_TRUE(hovered);
    QTest::mouseMove(view, widgetPoint({12, 12}));
    view->renderNow();
    hovered->setShapeColor({0.1f, 0.7f, 0.2f, 1});
    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "recoloured tile under the highlight";

    // A tile moves to where nothing was: its container's grid must follow.
    // (A hover first, so that the grids the small repaints use exist already.)
    QTest::mouseMove(view, widgetPoint({90, 90}));
    view->renderNow();
    const auto& moved = tiles[5];
    moved->transformation =
        AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::translation(20.0 * 17, 20.0 * 5));
    moved->updateLayer();
    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "moved tile";
    settle();
    EXPECT_GT(pixel(widgetPoint({350, 110})).red(), 200) << "the moved tile shows at its new place";

    // One tile leaves the canvas.
    QTest::mouseMove(view, widgetPoint({130, 90}));
    view->renderNow();
    tiles[7]->layer()->removeFromSuperlayer();
    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "removed tile";
}

TEST_F(ViewTest, PanningZoomedInShiftsThePictureAndMatchesAFullRepaint) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 12; ++y) tiles.push_back(squareOn(x, y, {0.9f, 0.8f, float(x) / 16, 0.9f}));
    install(tiles);
    // Straight and turned: a turned tiling pans by a translation too.
    for (const double rotation : {0.0, 30.0}) {
        SCOPED_TRACE(rotation);
        canvas->setRotation(rotation);
        canvas->setScale(90);
        view->renderNow();
        // Short moves (a strip uncovered), a long one, a diagonal, a move back.
        // The far corner is taken from the view, which the window's toolbar makes smaller than the window.
        const QPoint corner(view->width() - 10, view->height() - 10);
        for (const QPoint at : {QPoint(200, 150), QPoint(203, 150), QPoint(203, 148), QPoint(40, 30), corner,
                                QPoint(201, 149)}) {
            const AffineTransform before = canvas->layers().content()->transform();
            QTest::mouseMove(view, at);
            EXPECT_FALSE(canvas->layers().content()->transform() == before) << "the view pans " << at.x() << ", " << at.y();
            EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << at.x() << ", " << at.y();
        }
        ASSERT_FALSE(canvas->hovered() == nullptr) << "the highlight follows the pointer";
    }
    // A pan and a change of a tile in one frame.
    QTest::mouseMove(view, QPoint(150, 100));
    view->renderNow();
    QTest::mouseMove(view, QPoint(160, 104));
    tiles[40]->setShapeColor({0.1f, 0.7f, 0.2f, 1});
    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "recoloured while panning";
    tiles[41]->setShapeColor({0.1f, 0.2f, 0.7f, 1});
    QTest::mouseMove(view, QPoint(170, 110));
    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "recoloured before panning";
    // A zoom in the same frame as a pan paints everything.
    QTest::mouseMove(view, QPoint(120, 100));
    canvas->setScale(60);
    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "zoomed";
}

// --- Shadows ---------------------------------------------------------------

// The premultiplied channels of a pixel: alpha, red, green, blue.
std::array<int, 4> channels(const QImage& image, int x, int y) {
    const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    return {qAlpha(p), qRed(p), qGreen(p), qBlue(p)};
}

// The weight of a shift of j whole pixels in a blur of deviation sigma moved
// by d, the coverage taken as pixel squares: the Gaussian's mass between two
// unit squares j − d apart, summed by the midpoint rule.
double referenceWeight(double sigma, double d, int j) {
    constexpr int n = 64;
    double sum = 0;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            const double u = j + (a + 0.5) / n - (b + 0.5) / n - d;
            sum += std::exp(-u * u / (2 * sigma * sigma));
        }
    return sum / (n * n) / (sigma * std::sqrt(2 * std::numbers::pi));
}

// An independent drawing of a black shadow: the coverage's alpha blurred by
// sigma, moved down by `down` pixels, times `opacity`, under `picture`.
QImage expectedWithShadow(const QImage& picture, const QImage& coverage, double sigma, double down, double opacity) {
    const int w = coverage.width(), h = coverage.height();
    const int reach = int(std::ceil(3.5 * sigma + std::abs(down) + 2));
    std::vector<double> kx(size_t(2 * reach + 1)), ky(size_t(2 * reach + 1));
    for (int j = -reach; j <= reach; ++j) {
        kx[size_t(j + reach)] = referenceWeight(sigma, 0, j);
        ky[size_t(j + reach)] = referenceWeight(sigma, down, j);
    }
    std::vector<double> across(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int j = -reach; j <= reach; ++j)
                if (x - j >= 0 && x - j < w) s += kx[size_t(j + reach)] * channels(coverage, x - j, y)[0] / 255.0;
            across[size_t(y) * size_t(w) + size_t(x)] = s;
        }
    QImage out = picture.copy();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int j = -reach; j <= reach; ++j)
                if (y - j >= 0 && y - j < h) s += ky[size_t(j + reach)] * across[size_t(y - j) * size_t(w) + size_t(x)];
            const auto c = channels(picture, x, y);
            const double a = c[0] + 255 * s * opacity * (1 - c[0] / 255.0);
            reinterpret_cast<QRgb*>(out.scanLine(y))[x] = qRgba(c[1], c[2], c[3], int(std::lround(a)));
        }
    return out;
}

TEST_F(ViewTest, TheTilesShadowIsTheirBlurredCoverageMovedDownTheScreen) {
    install({squareOn(0, 0, {0.9f, 0.8f, 0.3f, 0.9f}), squareOn(3, 1, {0.3f, 0.8f, 0.9f, 0.9f}),
             squareOn(4, 1, {0.9f, 0.3f, 0.8f, 0.9f})});
    // At the fitted scale the blur is worked out pixel by pixel, zoomed in on
    // the coarser grid; a quarter turn must not turn the shadow.
    const struct {
        double rotation, scale;
        int tolerance;
    } rows[] = {{0, 20, 2}, {90, 20, 2}, {0, 70, 3}, {90, 70, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "rotation " << row.rotation << " scale " << row.scale);
        canvas->setRotation(row.rotation);
        canvas->setScale(row.scale);
        settle();
        const QImage with = view->cachedImage().copy();
        canvas->layers().tiles()->setShadowOpacity(0);
        settle();
        const QImage without = view->cachedImage().copy();
        canvas->layers().borders()->setHidden(true);
        settle();
        const QImage faces = view->cachedImage().copy();  // what the shadow is made from
        canvas->layers().borders()->setHidden(false);
        canvas->layers().tiles()->setShadowOpacity(0.5f);

        // Three points of shadow at the view's scale, down the screen.
        const double k = std::sqrt(std::abs(canvas->layers().tiles()->toRoot().determinant())) * view->devicePixelRatioF();
        const QImage expected = expectedWithShadow(without, faces, 3 * k, 3 * k, 0.5);
        const int margin = int(std::ceil(3.5 * 3 * k + 3 * k + 2));
        int worst = 0, shadowed = 0, changedWithoutShadow = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                const auto a = channels(with, x, y), b = channels(expected, x, y), c = channels(without, x, y);
                // Near the window's edges the shadow of tiles outside it shows,
                // which the drawing from the window's own coverage cannot know.
                if (x >= margin && y >= margin && x < with.width() - margin && y < with.height() - margin)
                    for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
                const bool differs = std::abs(a[0] - c[0]) > 2;
                shadowed += differs;
                // Where the independent drawing has no shadow, nothing changed.
                changedWithoutShadow += differs && std::abs(b[0] - c[0]) == 0 && x >= margin && y >= margin &&
                                        x < with.width() - margin && y < with.height() - margin;
            }
        EXPECT_LE(worst, row.tolerance);
        EXPECT_GT(shadowed, 100) << "the shadow shows";
        EXPECT_EQ(changedWithoutShadow, 0);
        // Below the first tile's lower edge the shadow falls; above its top
        // (beyond the outline's reach), none.
        const QPoint below = widgetPoint(row.rotation == 0 ? Vertex{10, -1.5} : Vertex{-1.5, 10});
        const QPoint above = widgetPoint(row.rotation == 0 ? Vertex{10, 26} : Vertex{26, 10});
        ASSERT_LT(above.y(), below.y());
        if (view->rect().contains(below) && view->rect().contains(above)) {
            EXPECT_GT(channels(with, below.x(), below.y())[0], 20);
            EXPECT_EQ(channels(with, above.x(), above.y())[0], 0);
        }
    }
}

TEST_F(ViewTest, StrapworkAndTileShadowsStayRightThroughHoverPansAndTurns) {
    window->setPatternMode(PatternMode::shapeAndPattern);
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) tiles.push_back(squareOn(x, y, {0.9f, 0.8f, float(x) / 12, 0.9f}));
    install(tiles);
    canvas->updatePatternLayers();
    canvas->selectTools({Shapes::square});
    for (const double rotation : {0.0, 45.0}) {
        SCOPED_TRACE(rotation);
        canvas->setRotation(rotation);
        canvas->setScale(60);
        settle();
        for (const QPoint at : {QPoint(200, 150), QPoint(204, 151), QPoint(60, 40), QPoint(202, 149)}) {
            QTest::mouseMove(view, at);
            EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << at.x() << ", " << at.y();
            settle();
            EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "settled " << at.x() << ", " << at.y();
        }
    }
    // A tile recoloured and one moved under the shadowed containers.
    tiles[30]->setShapeColor({0.1f, 0.7f, 0.2f, 1});
    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "recoloured";
    tiles[31]->layer()->removeFromSuperlayer();
    tiles[31]->patternLayer()->removeFromSuperlayer();
    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "removed";
}

// --- Animations --------------------------------------------------------------

TEST_F(ViewTest, TheHighlightSlidesBetweenTilesFrameByFrameAndEachFrameMatchesAFullRepaint) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int x = 0; x < 4; ++x) tiles.push_back(squareOn(x, 0, {0.9f, 0.9f, 0.9f, 0.9f}));
    install(tiles);
    canvas->selectTools({Shapes::square});
    settle();
    QTest::mouseMove(view, widgetPoint({10, 10}));
    settle();
    const double start = clock->t;
    QTest::mouseMove(view, widgetPoint({30, 10}));
    // With the faces and outlines out of the way, the highlight is what
    // covers a point: a fifth of a tile in from each side, and across.
    canvas->layers().tiles()->setHidden(true);
    canvas->layers().borders()->setHidden(true);
    const auto covered = [&](double x) { return pixel(widgetPoint({x, 10})).alpha() > 100; };
    const struct {
        double after;
        bool at5, at15, at25, at35;
    } frames[] = {
        {0, true, true, false, false},     // still on the first tile
        {0.05, false, true, true, false},  // halfway: over the shared edge
        {0.1, false, false, true, true},   // on the second
    };
    for (const auto& f : frames) {
        clock->t = start + f.after;
        view->renderNow();
        EXPECT_EQ(covered(5), f.at5) << f.after;
        EXPECT_EQ(covered(15), f.at15) << f.after;
        EXPECT_EQ(covered(25), f.at25) << f.after;
        EXPECT_EQ(covered(35), f.at35) << f.after;
        EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << f.after;
    }
}

// A pixel of a frame as the widget shows it.
QColor framePixel(const QImage& frame, QPoint at) {
    const qreal dpr = frame.devicePixelRatio();
    return frame.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
}

TEST_F(ViewTest, TheViewsNewFitIsThePictureMovedOnScreenFrameByFrame) {
    install({squareOn(0, 0, {1, 0, 0, 1})});
    settle();
    const QPoint before = widgetPoint({10, 10});
    const double start = clock->t;
    // A second tile far to the right: the fit, eased over a second, moves the first one left.
    canvas->setShapes({canvas->tiles()[0], squareOn(10, 0, {0, 0, 1, 1})});
    canvas->updateBorder();
    canvas->updateTransform(true, 1);
    const QPoint after = widgetPoint({10, 10});
    ASSERT_GT(std::abs(after.x() - before.x()), 20);
    const struct {
        double at, progress;
    } frames[] = {{0, 0}, {0.5, timingProgress(Timing::ease, 0.5)}, {1, 1}};
    for (const auto& f : frames) {
        clock->t = start + f.at;
        const QImage frame = view->renderFrame();
        const QPoint drawn(int(std::lround(before.x() + (after.x() - before.x()) * f.progress)),
                           int(std::lround(before.y() + (after.y() - before.y()) * f.progress)));
        EXPECT_GT(framePixel(frame, drawn).red(), 200) << f.at << ": the red tile is where the frame puts it";
        // The picture itself holds the tiling where it is.
        EXPECT_GT(pixel(after).red(), 200) << f.at;
        EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << f.at;
    }
}

TEST_F(ViewTest, ZoomingInEasesWithTheStripsThePictureLeavesBarePaintedAsShown) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 12; ++y) tiles.push_back(squareOn(x, y, {0.9f, 0.8f, float(x) / 16, 0.9f}));
    install(tiles);
    settle();
    const QImage before = view->renderFrame();
    const double start = clock->t;
    canvas->setScaleValue(40);  // twice as close, eased over a second
    canvas->updateTransform(true, 1);
    clock->t = start;
    const QImage first = view->renderFrame();
    // The zoomed picture is shrunk by half to where the first frame shows
    // the tiling; around it the frame is painted afresh: the tiling as it was.
    const qreal dpr = first.devicePixelRatio();
    const int w = first.width(), h = first.height();
    const AffineTransform held = canvas->layers().content()->toSuperlayer(), shown = canvas->layers().content()->presentedToSuperlayer();
    ASSERT_FALSE(held == shown);
    const AffineTransform move = AffineTransform::concat(held.inverted(), shown);
    EXPECT_NEAR(move.a, 0.5, 1e-9);
    // The window's rectangle, y up, moved; back in device pixels, y down.
    const Rect moved = move.applyToRect({{0, 0}, {double(view->width()), double(view->height())}});
    const QRectF inDevice(moved.minX() * dpr, (view->height() - moved.maxY()) * dpr, moved.size.width * dpr,
                          moved.size.height * dpr);
    int bareDiffering = 0, bare = 0;
    long long middleDifference = 0, middle = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QColor a = first.pixelColor(x, y), b = before.pixelColor(x, y);
            const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
            const bool outside = !inDevice.adjusted(-2, -2, 2, 2).contains(QPointF(x + 0.5, y + 0.5));
            if (outside) {
                ++bare;
                bareDiffering += d > 2;
            } else {
                ++middle;
                middleDifference += d;
            }
        }
    EXPECT_GT(bare, 0);
    EXPECT_EQ(bareDiffering, 0) << "the bare strips show the tiling as it was";
    EXPECT_LT(double(middleDifference) / double(middle), 25) << "the middle is the picture, resampled";
    // At the end the frame is the picture itself.
    clock->t = start + 1;
    const QImage last = view->renderFrame();
    settle();
    EXPECT_EQ(last, view->renderFrame());
}

TEST_F(ViewTest, ResizingLaysTheCanvasOutAgainAtOnce) {
    install({squareOn(0, 0, {1, 0, 0, 1})});
    const double before = canvas->layout().scaleFactor();
    window->resize(800, 600);
    QTest::qWait(0);
    EXPECT_NE(canvas->layout().scaleFactor(), before);
    view->renderNow();
    EXPECT_EQ(view->cachedImage().size(), view->size() * view->devicePixelRatioF());
    EXPECT_GT(pixel(widgetPoint({10, 10})).red(), 200);
}

// One wheel event as Qt delivers it to the view.
void wheel(View& view, QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::ScrollPhase phase = Qt::NoScrollPhase) {
    const QPointF at(200, 150);
    QWheelEvent event(at, view.mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, phase, false);
    QCoreApplication::sendEvent(&view, &event);
}

TEST_F(ViewTest, WheelZoomsAndTurnsAsTheDesktopRollsIt) {
    // Rolling away from the user zooms in; with Alt it turns by 3 degrees,
    // whichever axis the platform reports the roll on (X turns it sideways).
    const struct Case {
        const char* what;
        std::vector<QPoint> angles, pixels;
        Qt::KeyboardModifiers modifiers;
        double scale, rotation;  // what the canvas has after the events, from 20 and 0
    } cases[] = {
        {"one notch away", {{0, 120}}, {}, Qt::NoModifier, 21, 0},
        {"one notch towards", {{0, -120}}, {}, Qt::NoModifier, 19, 0},
        {"two notches at once", {{0, 240}}, {}, Qt::NoModifier, 22, 0},
        {"sideways without Alt", {{120, 0}}, {}, Qt::NoModifier, 20, 0},
        {"Alt, away, as X delivers it", {{120, 0}}, {}, Qt::AltModifier, 20, 3},
        {"Alt, towards, as X delivers it", {{-120, 0}}, {}, Qt::AltModifier, 20, -3},
        {"Alt, away, vertical", {{0, 120}}, {}, Qt::AltModifier, 20, 3},
        {"a touchpad swipe of small steps", std::vector<QPoint>(15, QPoint(0, 12)), {}, Qt::NoModifier, 21, 0},
        {"small steps back and forth", {{0, 60}, {0, -60}, {0, 60}}, {}, Qt::NoModifier, 20, 0},
        {"a touchpad that gives only pixels", std::vector<QPoint>(12, QPoint()), std::vector<QPoint>(12, QPoint(0, 10)),
         Qt::NoModifier, 22, 0},
    };
    for (const Case& c : cases) {
        canvas->setScaleValue(20);
        canvas->setRotationValue(0);
        // A gesture of its own: what an earlier one left over counts no more.
        wheel(*view, {}, {}, c.modifiers, Qt::ScrollBegin);
        for (size_t i = 0; i < c.angles.size(); ++i)
            wheel(*view, c.angles[i], i < c.pixels.size() ? c.pixels[i] : QPoint(), c.modifiers,
                  c.angles.size() > 1 ? Qt::ScrollUpdate : Qt::NoScrollPhase);
        EXPECT_EQ(canvas->layout().scale(), c.scale) << c.what;
        EXPECT_EQ(canvas->layout().rotation(), c.rotation) << c.what;
    }
}

TEST_F(ViewTest, ReturnPlacesTheHighlightedCandidateAndOtherKeysPassOn) {
    QTest::mouseMove(view, QPoint(200, 150));
    ASSERT_FALSE(canvas->hovered() == nullptr);
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_TRUE(canvas->tiles().empty());
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(canvas->tiles().size(), 1u);
}

}  // namespace
}  // namespace tavrik::qt
