/*
 * Checks how the canvas places its content in the window and which layers it shows. The view tests
 * give the host a window size, pointer and modifier keys, run a layout, then compare the fit
 * factor, pan offset and mapped points with hand-worked numbers. Window and pointer must be set
 * before the call that lays out, since that call reads them. The other tests cover page bounds and
 * snapping, layer visibility per mode, the layer order, starting values, tile counts and the shape
 * of the image rectangle. Many numbers lean on the default scale of 20, at which the fit factor
 * applies unchanged, so 40 doubles it.
 */
#include <cmath>
#include <numbers>

#include "canvas_fixture.h"

namespace tavrik::canvas_testing {
namespace {

// One window and content size with the fit factor expected from them. The layout helper doesn't
// read the factor; only the test that loops over rows compares it, and single-row callers fill it
// in for the reader.
struct FitRow {
    double windowWidth, windowHeight;
    double tileSide;  // one square tile of this side at the origin; 0 for an empty canvas
    double fit;
};

// Lays out a given window and a single square tile. For a side of 0 nothing is installed and
// nothing is removed, so an empty canvas has to be empty beforehand.
class ViewTransform : public CanvasTest {
protected:
    void layOut(const FitRow& row) {
        host.content = Rect{{0, 0}, {row.windowWidth, row.windowHeight}};
        if (row.tileSide > 0)
            install({tileAt(Shapes::square, AffineTransform::scaling(row.tileSide, row.tileSide))});
        // Needed even when no tile was installed, so that the new window size reaches the layout.
        canvas->updateTransform(false, 1);
    }
};

TEST_F(ViewTransform, FitFactorKeepsAMarginOf40AndNeverShowsLessThan400Units) {
    // The expected factor is the smallest of three: 0.0025 times the smaller window side, width /
    // (content + 80) and height / (content + 80). For 800x600 with a tile of 1000 these are 1.5,
    // 0.741 and 0.556, so 600/1080 wins. With a tile of 20 the height would allow 600/100 = 6, so
    // the cap of 1.5 holds, which leaves 400 units across the smaller side.
    const FitRow rows[] = {
        {800, 600, 0, 600 * 0.0025},                        // empty: 0.0025 × the smaller side
        {800, 600, 20, 600 * 0.0025},                       // small content: the cap
        {800, 600, 1000, 600.0 / 1080},                     // height binds
        {2000, 600, 1000, 600.0 / 1080},                    // still the height
        {600, 2000, 1000, 600.0 / 1080},                    // the width binds
        {1080, 1080, 1000, 1.0},                            // exactly the content plus 80
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.windowWidth << "x" << row.windowHeight << " tile " << row.tileSide);
        reset();
        layOut(row);
        EXPECT_NEAR(canvas->layout().scaleFactor(), row.fit, 1e-12);
        // The content's centre sits at the window's centre.
        const double side = row.tileSide;
        // For the empty canvas the side is 0, so this asks that the origin itself lands in the
        // middle of the window.
        const Point centre = windowPoint({side / 2, side / 2});
        EXPECT_NEAR(centre.x, row.windowWidth / 2, 1e-9);
        EXPECT_NEAR(centre.y, row.windowHeight / 2, 1e-9);
    }
}

TEST_F(ViewTransform, MapsThroughScaleRotationAndOffsets) {
    layOut({1080, 1080, 1000, 1.0});
    // Content 0…1000 fits 1080 with 40 to spare on each side.
    EXPECT_NEAR(windowPoint({0, 0}).x, 40, 1e-9);
    EXPECT_NEAR(windowPoint({1000, 1000}).y, 1040, 1e-9);
    // A quarter turn counter-clockwise about the content's centre (y up).
    canvas->setRotation(90);
    // The point lies 500 right of the centre (500, 500). After the turn it lies 500 above it, and
    // at factor 1 that is 540 + 500 = 1040 in the window.
    const Point p = windowPoint({1000, 500});  // right middle turns to the top middle
    EXPECT_NEAR(p.x, 540, 1e-9);
    EXPECT_NEAR(p.y, 1040, 1e-9);
    // Double scale doubles distances from the centre.
    canvas->setRotation(0);
    // Twice the default 20, so the left middle, 500 units from the centre, ends up 1000 window
    // points away from it.
    canvas->setScale(40);
    host.mouse = {540, 540};  // centre: the pan does not move anything
    canvas->updateTransform(false, 1);
    EXPECT_NEAR(windowPoint({0, 500}).x, 540 - 1000, 1e-9);
}

TEST_F(ViewTransform, PointerPansLargeContentWithTheClampAtTheWindowEdges) {
    // Content of 1000 at factor 1 makes the resting offset minus half the content, -500 on both
    // axes.
    layOut({1080, 1080, 1000, 1.0});
    // At the default scale the content just fits: no pan wherever the pointer is.
    host.mouse = {0, 0};
    canvas->updateTransform(false, 1);
    EXPECT_DOUBLE_EQ(canvas->layout().offset().x, -500);
    canvas->setScale(40);
    // At scale 40 the offset runs linearly from 0 with the pointer at one window edge to -1000 at
    // the opposite edge, passing -500 in the middle. The axes are clamped separately: (5000,
    // -5000) counts as (1080, 0) and gives -1000 and 0.
    const struct {
        Point mouse;
        double offsetX, offsetY;
    } rows[] = {
        {{540, 540}, -500, -500},
        {{0, 540}, 0, -500},        // left edge: the left end comes into view
        {{-300, 540}, 0, -500},     // beyond the edge: clamped
        {{1080, 1080}, -1000, -1000},
        {{5000, -5000}, -1000, 0},
    };
    for (const auto& row : rows) {
        host.mouse = row.mouse;
        canvas->updateTransform(false, 1);
        EXPECT_DOUBLE_EQ(canvas->layout().offset().x, row.offsetX) << row.mouse.x;
        EXPECT_DOUBLE_EQ(canvas->layout().offset().y, row.offsetY) << row.mouse.y;
    }
}

TEST_F(ViewTransform, ControlHeldLeavesTheViewAsItWas) {
    layOut({800, 600, 1000, 600.0 / 1080});
    const auto before = canvas->layers().content()->transform();
    host.modifiers = modifier::control;
    // Three times the default scale, so a layout that disregarded the modifier would yield a
    // different transform. Only the transform is compared here, not the stored scale.
    canvas->setScale(60);
    EXPECT_EQ(canvas->layers().content()->transform(), before);
}

TEST_F(ViewTransform, ZeroSizedOrNonFiniteWindowsKeepTheLastLayout) {
    layOut({800, 600, 1000, 600.0 / 1080});
    const auto before = canvas->layers().content()->transform();
    const double fit = canvas->layout().scaleFactor();
    const double nan = std::nan("");
    // NaN needs a case of its own because any ordered comparison with it is false, so a test such
    // as width <= 0 doesn't catch it. Infinity passes such a test too.
    const Rect windows[] = {{{0, 0}, {0, 0}}, {{0, 0}, {800, 0}}, {{0, 0}, {nan, 600}},
                            {{0, 0}, {INFINITY, 600}}, {{0, 0}, {-5, 600}}};
    for (const Rect& w : windows) {
        host.content = w;
        host.mouse = {nan, nan};
        // The scale changes in each round, so a layout that did go through would show up as a
        // changed transform instead of repeating the old one.
        canvas->setScale(canvas->layout().scale() + 1);
        EXPECT_EQ(canvas->layout().scaleFactor(), fit);
        EXPECT_EQ(canvas->layers().content()->transform(), before);
    }
    // A pointer location that is not finite pans nothing.
    host.content = Rect{{0, 0}, {800, 600}};
    // The pointer is still NaN from the loop while the window is valid again. At scale 200 the
    // content is far larger than the window, so panning applies and a NaN pointer would otherwise
    // spread into the offset.
    canvas->setScale(200);
    EXPECT_TRUE(std::isfinite(canvas->layout().offset().x) && std::isfinite(canvas->layout().offset().y));
}

TEST_F(ViewTransform, ScrollWheelStepsTheScaleButNeverBelowOne) {
    canvas->setScale(2);
    // A positive delta lowers the scale by one: 2 becomes 1, and the two further steps stay at 1.
    // A negative delta raises it, and a delta of 0 changes nothing.
    for (int i = 0; i < 3; ++i) canvas->scrollWheel(ScrollEvent{{}, 0, 1, host.id});
    EXPECT_EQ(canvas->layout().scale(), 1);
    canvas->scrollWheel(ScrollEvent{{}, 0, -1, host.id});
    EXPECT_EQ(canvas->layout().scale(), 2);
    canvas->scrollWheel(ScrollEvent{{}, 0, 0, host.id});
    EXPECT_EQ(canvas->layout().scale(), 2);
    // With Alt the wheel turns by 3 degrees instead.
    canvas->scrollWheel(ScrollEvent{{}, modifier::option, 1, host.id});
    EXPECT_EQ(canvas->layout().rotation(), -3);
    EXPECT_EQ(canvas->layout().scale(), 2);
}

TEST_F(CanvasTest, AutomaticPageIsTheContentBoxGrownBy20) {
    install({squareOn(0, 0), squareOn(1, 0)});
    canvas->updateContentLayout();
    // The page bounds keep the bare content box; the margin appears only in the snapped bounds,
    // once the page layer has been updated. Rectangles are origin and size, so 20 on each side
    // turns 40x20 into 80x60 starting at (-20, -20).
    EXPECT_EQ(canvas->layout().pageBounds(), (Rect{{0, 0}, {40, 20}}));
    canvas->updatePageBoundsLayer();
    EXPECT_EQ(canvas->layout().snappedPageBounds(), (Rect{{-20, -20}, {80, 60}}));
    EXPECT_EQ(canvas->layers().page()->path().boundingBox(), canvas->layout().snappedPageBounds());
}

TEST_F(CanvasTest, SnappedPageMovesEachSideToTheNearestVertexOrMidpoint) {
    install({squareOn(0, 0), squareOn(1, 0)});
    // Each side snaps by itself, so the size can change. The second rectangle spans x 9 to 21 and
    // y -3 to 12; with edges and midpoints at multiples of 10 these become 10 to 20 and 0 to 10, a
    // 10x10 page.
    const struct {
        Rect in, out;
    } rows[] = {
        {{{1, 2}, {37, 15}}, {{0, 0}, {40, 20}}},
        {{{9, -3}, {12, 15}}, {{10, 0}, {10, 10}}},  // midpoints count too
    };
    for (const auto& row : rows) EXPECT_EQ(canvas->snapPageBounds(row.in), row.out);
    host.modifiers = modifier::option;  // Alt: no snapping
    EXPECT_EQ(canvas->snapPageBounds(rows[0].in), rows[0].in);
}

// Which pattern containers each of the 15 modes shows, and whether tiles show.
TEST_F(CanvasTest, PatternContainersFollowTheModeOverAllFifteenModes) {
    struct Row {
        PatternMode mode;
        bool p1, p2, s1, s2, a1, a2, tiles;
    };
    using M = PatternMode;
    // In each row at most one of the families pattern, star and angle shows, and a second
    // container shows only together with its first.
    const Row rows[] = {
        {M::shapeAndPattern, 1, 0, 0, 0, 0, 0, 1},      {M::shapeAndStarPattern, 0, 0, 1, 0, 0, 0, 1},
        {M::pattern, 1, 0, 0, 0, 0, 0, 0},              {M::starPattern, 0, 0, 1, 0, 0, 0, 0},
        {M::shape, 0, 0, 0, 0, 0, 0, 1},                {M::shapeNoStarPattern, 0, 0, 0, 0, 0, 0, 1},
        {M::shapeAndPattern2, 1, 1, 0, 0, 0, 0, 1},     {M::shapeAndStarPattern2, 0, 0, 1, 1, 0, 0, 1},
        {M::pattern2, 1, 1, 0, 0, 0, 0, 0},             {M::starPattern2, 0, 0, 1, 1, 0, 0, 0},
        {M::shapeNoAngle, 0, 0, 0, 0, 0, 0, 1},         {M::shapeAndAngle, 0, 0, 0, 0, 1, 0, 1},
        {M::angle, 0, 0, 0, 0, 1, 0, 0},                {M::angle2, 0, 0, 0, 0, 1, 1, 0},
        {M::shapeAndAngle2, 0, 0, 0, 0, 1, 1, 1},
    };
    // Stops the test when a mode is added without a row for it.
    ASSERT_EQ(std::size(rows), size_t(kPatternModeCount));
    // This shape mode shows both faces and balls, so whatever hides them in the loop comes from
    // the pattern mode alone.
    canvas->setShapeMode(ShapeMode::ballsPolygon);
    for (const auto& row : rows) {
        SCOPED_TRACE(pattern_mode::index(row.mode));
        canvas->setPatternMode(row.mode);
        const auto& c = *canvas;
        // Each container is paired with its counterpart for moved tiles, in the same order as the
        // flags in shown, because the loop joins the two arrays by index.
        const std::pair<const Layer*, const Layer*> twins[] = {
            {c.layers().pattern().get(), c.layers().movePattern().get()},         {c.layers().pattern2().get(), c.layers().movePattern2().get()},
            {c.layers().star().get(), c.layers().moveStar().get()}, {c.layers().star2().get(), c.layers().moveStar2().get()},
            {c.layers().angle().get(), c.layers().moveAngle().get()},             {c.layers().angle2().get(), c.layers().moveAngle2().get()},
        };
        const bool shown[] = {row.p1, row.p2, row.s1, row.s2, row.a1, row.a2};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(!twins[i].first->hidden(), shown[i]) << "container " << i;
            EXPECT_EQ(twins[i].second->hidden(), twins[i].first->hidden()) << "move twin " << i;
        }
        // Crossings follow the first container of their family; the second container has no
        // influence on them.
        EXPECT_EQ(c.layers().crossings()->hidden(), c.layers().pattern()->hidden());
        EXPECT_EQ(c.layers().starCrossings()->hidden(), c.layers().star()->hidden());
        EXPECT_EQ(c.layers().angleCrossings()->hidden(), c.layers().angle()->hidden());
        EXPECT_EQ(!c.layers().tiles()->hidden(), row.tiles);
        EXPECT_EQ(!c.layers().balls()->hidden(), row.tiles);
        // The outer line is widened by both inner lines in the double-line modes.
        EXPECT_EQ(c.totalLineWidth(), pattern_mode::doubleLines(row.mode) ? 3.0 : 2.0);
    }
}

TEST_F(CanvasTest, ShapeModeShowsFacesOrBallsAndRebuildsBallsOnlyWhenTheirKindChanges) {
    // The default pattern mode shows the tiles, so here the visibility of faces and balls depends
    // on the shape mode alone.
    const struct {
        ShapeMode mode;
        bool faces, balls;
    } rows[] = {{ShapeMode::polygon, 1, 0},
                {ShapeMode::balls, 0, 1},
                {ShapeMode::ballsPolygon, 1, 1},
                {ShapeMode::ballsLinePolygon, 1, 1},
                {ShapeMode::smallerBallsLinePolygon, 1, 1}};
    for (const auto& row : rows) {
        canvas->setShapeMode(row.mode);
        EXPECT_EQ(!canvas->layers().tiles()->hidden(), row.faces);
        EXPECT_EQ(!canvas->layers().borders()->hidden(), row.faces);
        EXPECT_EQ(!canvas->layers().balls()->hidden(), row.balls);
    }
    install({squareOn(0, 0)});
    const auto& balls = canvas->tiles()[0]->ballsLayer();
    canvas->setShapeMode(ShapeMode::balls);
    // Held by value to keep the earlier path for comparison, while balls goes on referring to the
    // tile's live layer.
    const Path before = balls->path();
    canvas->setShapeMode(ShapeMode::ballsPolygon);
    EXPECT_TRUE(balls->path().sameAs(before));  // no rebuild among the plain ball modes
    canvas->setShapeMode(ShapeMode::ballsLinePolygon);
    EXPECT_FALSE(balls->path().sameAs(before));
}

TEST_F(CanvasTest, LayerTreeOrder) {
    const auto& c = *canvas;
    // Asserted rather than expected, because the next lines index into the list and would read
    // past a shorter one.
    ASSERT_EQ(canvas->rootLayer()->sublayers().size(), 2u);
    EXPECT_EQ(canvas->rootLayer()->sublayers()[0].get(), c.layers().page().get());
    EXPECT_EQ(canvas->rootLayer()->sublayers()[1].get(), c.layers().content().get());
    // The page outline draws above the tiling.
    EXPECT_EQ(canvas->rootLayer()->drawingOrder().back(), c.layers().page().get());
    // The required order of the content's sublayers, from hover first to marks last. A new layer
    // needs an entry at its place here, or the size check stops the test.
    const Layer* expected[] = {c.layers().hover().get(),      c.layers().tiles().get(),       c.layers().borders().get(),
                               c.layers().balls().get(),         c.layers().hinges().get(),        c.layers().pattern().get(),
                               c.layers().pattern2().get(),      c.layers().star().get(),  c.layers().star2().get(),
                               c.layers().angle().get(),         c.layers().angle2().get(),       c.layers().move().get(),
                               c.layers().crossings().get(),      c.layers().starCrossings().get(), c.layers().angleCrossings().get(),
                               c.layers().marks().get()};
    ASSERT_EQ(c.layers().content()->sublayers().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(c.layers().content()->sublayers()[i].get(), expected[i]) << i;
    EXPECT_EQ(c.layers().move()->sublayers().size(), 9u);
    EXPECT_TRUE(c.layers().page()->hidden());
}

TEST_F(CanvasTest, FreshControllerState) {
    const auto& c = *canvas;
    // Before a layout this is the bare 0.0025, not yet multiplied by a window side.
    EXPECT_EQ(c.layout().scaleFactor(), 0.0025);
    EXPECT_EQ(c.layout().scale(), 20);
    EXPECT_EQ(c.style().patternMode, PatternMode::shape);
    EXPECT_TRUE(c.tiles().empty());
    EXPECT_EQ(c.selectedTools(), std::set<Shapes>{Shapes::decagon});
    EXPECT_EQ(c.placed().counts().size(), 334u);
    EXPECT_EQ(c.dragAction(), DragAction::ignore);
    EXPECT_EQ(c.style().fillColor, (Color{0, 0.6666667f, 0.6666667f, 1}));
    EXPECT_EQ(c.style().shapeColor, (Color{1, 1, 1, 0.9f}));
    // With the inner width of 0.5 below, this gives the total of 3 expected in the double-line
    // modes: 2 + 2 × 0.5.
    EXPECT_EQ(c.style().lineWidth, 2);
    EXPECT_EQ(c.style().lineWidth2, 0.5);
    EXPECT_EQ(c.style().borderWidth, 2);
}

TEST_F(CanvasTest, ToolStripItemOnlyForItsIdentifier) {
    // The refusal is checked first, while the window holds no item, so the next line can show that
    // nothing was stored.
    EXPECT_EQ(canvas->touchBarMakeItem("something.else"), nullptr);
    EXPECT_FALSE(window.touchBarItem.has_value());
    const auto item = canvas->touchBarMakeItem(TouchBarItem::identifier());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->customizationLabel, "Tools");
    // The delegate is a weak reference that has to be locked, so the item kept by the window
    // doesn't keep the canvas alive.
    EXPECT_EQ(item->delegate.lock(), canvas);
    // The cast throws unless the window stored exactly this shared pointer type.
    EXPECT_EQ(std::any_cast<std::shared_ptr<TouchBarItem>>(window.touchBarItem), item);
}

TEST_F(CanvasTest, CountsPerKindAndToolbarLabels) {
    install({squareOn(0, 0), squareOn(1, 0), tileAt(Shapes::decagon, AffineTransform::scaling(20, 20))});
    canvas->updateCounts();
    EXPECT_EQ(canvas->placed().count(Shapes::square), 2);
    EXPECT_EQ(canvas->placed().count(Shapes::decagon), 1);
    EXPECT_EQ(canvas->placed().counts()[0], 0);
    EXPECT_EQ(window.countTitle, "3");
    // A kind that is placed has its count as label, and one that isn't has its display name. The
    // group kind gets no label at all; it is looked up with count because indexing a standard map
    // would insert the key.
    EXPECT_EQ(window.labels[Shapes::square], "2");
    EXPECT_EQ(window.labels[Shapes::pentagon], std::string(shapes::displayName(Shapes::pentagon)));
    EXPECT_EQ(window.labels.count(Shapes::multi), 0u);
}

}  // namespace
}  // namespace tavrik::canvas_testing

namespace tavrik::canvas_testing {
namespace {

TEST_F(CanvasTest, ImageRectangleTakesTheBitmapsAspectAroundItsCentre) {
    canvas->setImageLayer(ShapeLayer::make(), nullptr);
    canvas->setImageSize(PageLayout::ImageSize{200, 100});
    // Fitting the height keeps the width: a 2:1 bitmap in 100x100 gets height 50 and moves up by
    // 25 to keep its centre. Fitting the width keeps the height: width 200, starting at -50. In
    // the last row the height is off by only 0.000001 and stays untouched.
    const struct {
        bool byHeight;
        Rect in, out;
    } rows[] = {
        {true, {{0, 0}, {100, 100}}, {{0, 25}, {100, 50}}},
        {false, {{0, 0}, {100, 100}}, {{-50, 0}, {200, 100}}},
        {true, {{10, 10}, {100, 50.000001}}, {{10, 10}, {100, 50.000001}}},  // within the tolerance: left alone
    };
    for (const auto& row : rows) {
        canvas->layers().image()->setBounds(row.in);
        row.byHeight ? canvas->fitImageHeight() : canvas->fitImageWidth();
        EXPECT_EQ(canvas->layers().image()->bounds(), row.out);
    }
    // A bitmap without pixels gives nothing to divide by.
    canvas->setImageSize(PageLayout::ImageSize{0, 0});
    canvas->layers().image()->setBounds({{0, 0}, {100, 100}});
    canvas->fitImageWidth();
    // Each method meets a size whose divisor is zero: the width fit divides by the bitmap's
    // height, the height fit by its width. The rectangle must come through both unchanged.
    canvas->setImageSize(PageLayout::ImageSize{0, 50});
    canvas->fitImageHeight();
    EXPECT_EQ(canvas->layers().image()->bounds(), (Rect{{0, 0}, {100, 100}}));
}

}  // namespace
}  // namespace tavrik::canvas_testing
