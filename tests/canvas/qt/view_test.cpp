// The canvas view: Qt input turned into the canvas's event values, and the
// layer tree painted the right way up with a retained picture that repaints
// only damaged areas yet always equals a full repaint.

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "canvas/held_scheduler.h"
#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "tiling/catalogue.h"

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

// The time, set by hand.
class ManualClock : public AnimationClock {
public:
    double now() const override { return t; }
    double t = 1000;
};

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
        const Point w = canvas->shapesLayer->toRoot().apply({p.x, p.y});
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
    // Past every animation running.
    void settle() {
        clock->t += 10;
        view->renderNow();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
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
    const auto candidate = canvas->selectedShape.lock();
    ASSERT_TRUE(candidate) << "no candidate under the pointer";
    const QColor highlight = pixel(widgetPoint(candidate->center()));
    EXPECT_GT(highlight.alpha(), 0);
    EXPECT_GT(highlight.blue(), highlight.red() + 50) << "the highlight is blue";

    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, middle);
    ASSERT_EQ(canvas->shapes.size(), 1u);
    EXPECT_EQ(canvas->shapes[0]->figure().tool, Shapes::decagon);
    settle();  // the view's new fit eases in
    // The placed tile's face: the default shape colour, near white.
    const QColor face = pixel(widgetPoint(canvas->shapes[0]->center()));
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

// Compares the retained picture with a whole repaint of the same tree; -1
// when the whole repaint has another size.
int pixelsDifferingFromAFullRepaint(View& view) {
    view.renderNow();
    const QImage partial = view.cachedImage().copy();
    view.invalidateCache();
    view.renderNow();
    const QImage& full = view.cachedImage();
    EXPECT_EQ(full.size(), partial.size());
    if (full.size() != partial.size()) return -1;
    int differing = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const QColor a = full.pixelColor(x, y), b = partial.pixelColor(x, y);
            differing += std::abs(a.red() - b.red()) > 2 || std::abs(a.green() - b.green()) > 2 ||
                         std::abs(a.blue() - b.blue()) > 2 || std::abs(a.alpha() - b.alpha()) > 2;
        }
    return differing;
}

TEST_F(ViewTest, MovingTheHighlightRepaintsASmallAreaThatMatchesAFullRepaint) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) tiles.push_back(squareOn(x, y, {0.9f, 0.8f, float(x) / 6, 0.9f}));
    install(std::move(tiles));
    canvas->selectedTools = {Shapes::square};
    view->renderNow();
    const QImage before = view->cachedImage().copy();

    // Over a placed tile, the tile is highlighted beneath its see-through
    // face: the layers report what changed.
    QTest::mouseMove(view, widgetPoint({30, 30}));
    ASSERT_FALSE(canvas->selectedShape.expired());
    view->renderNow();
    const QImage partial = view->cachedImage().copy();
    ASSERT_NE(partial, before) << "the highlight did not show";

    // How much changed: a few tiles' worth, not the window.
    int changed = 0;
    for (int y = 0; y < partial.height(); ++y)
        for (int x = 0; x < partial.width(); ++x) changed += partial.pixel(x, y) != before.pixel(x, y);
    EXPECT_LT(changed, partial.width() * partial.height() / 10);

    EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << "the retained picture went stale";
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
    const auto hovered = std::dynamic_pointer_cast<Shape>(canvas->selectedShape.lock());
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
            const AffineTransform before = canvas->layer->transform();
            QTest::mouseMove(view, at);
            EXPECT_FALSE(canvas->layer->transform() == before) << "the view pans " << at.x() << ", " << at.y();
            EXPECT_EQ(pixelsDifferingFromAFullRepaint(*view), 0) << at.x() << ", " << at.y();
        }
        ASSERT_FALSE(canvas->selectedShape.expired()) << "the highlight follows the pointer";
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

TEST_F(ViewTest, ResizingLaysTheCanvasOutAgainAtOnce) {
    install({squareOn(0, 0, {1, 0, 0, 1})});
    const double before = canvas->scaleFactor;
    window->resize(800, 600);
    QTest::qWait(0);
    EXPECT_NE(canvas->scaleFactor, before);
    view->renderNow();
    EXPECT_EQ(view->cachedImage().size(), view->size() * view->devicePixelRatioF());
    EXPECT_GT(pixel(widgetPoint({10, 10})).red(), 200);
}

TEST_F(ViewTest, ReturnPlacesTheHighlightedCandidateAndOtherKeysPassOn) {
    QTest::mouseMove(view, QPoint(200, 150));
    ASSERT_FALSE(canvas->selectedShape.expired());
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_TRUE(canvas->shapes.empty());
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(canvas->shapes.size(), 1u);
}

}  // namespace
}  // namespace tavrik::qt
