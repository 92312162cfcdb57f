// The canvas's shadows and timed changes: the shadows its containers get
// and how their offsets turn against the rotation; which changes ease and
// for how long (the view's new fit, the hover highlight, the drag zones'
// look, the page outline's reset), which show at once (what follows the
// pointer, the tiles' installation), and that the canvas itself always
// holds the final values.

#include <cmath>
#include <numbers>

#include "document_canvas_fixture.h"
#include "support/manual_clock.h"

namespace tavrik::canvas_testing {
namespace {

// Whether two paths have the same elements with points within 1e-6.
bool near(const Path& a, const Path& b) {
    const auto x = a.elements(), y = b.elements();
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].kind != y[i].kind) return false;
        for (int k = 0; k < 3; ++k)
            if (std::abs(x[i].points[k].x - y[i].points[k].x) > 1e-6 || std::abs(x[i].points[k].y - y[i].points[k].y) > 1e-6)
                return false;
    }
    return true;
}

class CanvasAnimation : public SquareCanvasTest {
protected:
    void SetUp() override {
        SquareCanvasTest::SetUp();
        canvas->rootLayer()->setAnimationClock(clock);
        frame();
    }
    // One frame at the clock's time, as the view paints it.
    void frame() { canvas->rootLayer()->advanceAnimations(); }
    void at(double t) {
        clock->t = t;
        frame();
    }
    // Every layer of the canvas's tree that is animating something.
    std::vector<const Layer*> animating() const {
        std::vector<const Layer*> out;
        std::vector<const Layer*> stack{canvas->rootLayer().get()};
        while (!stack.empty()) {
            const Layer* l = stack.back();
            stack.pop_back();
            if (l->isAnimating()) out.push_back(l);
            for (const auto& sub : l->sublayers()) stack.push_back(sub.get());
        }
        return out;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(50);
};

TEST_F(CanvasAnimation, ContainersCastTheirShadowsDownTheScreenAtEveryRotation) {
    placeAt(0, 0);
    const Color selection = canvas->layers().marks()->shadowColor();
    const Color lines = canvas->layers().pattern()->shadowColor();
    EXPECT_EQ(lines, (Color{49.f / 255, 2.f / 255, 23.f / 255, 1})) << "the document's shadow colour";
    for (const double degrees : {0.0, 90.0, 30.0, -135.0}) {
        SCOPED_TRACE(degrees);
        canvas->setRotation(degrees);
        const double r = degrees * std::numbers::pi / 180;
        const Point down{-std::sin(r), -std::cos(r)};
        const struct {
            const char* name;
            const Layer& layer;
            float opacity;
            Color color;
            double radius;
            Point offset;
        } rows[] = {
            {"tiles", *canvas->layers().tiles(), 0.5f, Color::black(), 3, down * 3},
            {"dragged tiles", *canvas->layers().move(), 1, Color::black(), 3, down * 3},
            {"marks", *canvas->layers().marks(), 1, selection, 1, down * 0.5},
            {"strapwork", *canvas->layers().pattern(), 1, lines, 1, down * 0.5},
            {"star pattern", *canvas->layers().star(), 1, lines, 1, down * 0.5},
            {"angle pattern", *canvas->layers().angle(), 1, lines, 1, down * 0.5},
            {"hinge", *canvas->layers().hinges(), 1, Color::black(), 1, down * 0.5},
            {"rubber band", *canvas->layers().rubberband(), 0.5f, canvas->layers().rubberband()->strokeColor().value(), 3, down},
            {"page", *canvas->layers().page(), 1, Color::black(), 0.5, Point{0, -0.5}},
            {"outlines", *canvas->layers().borders(), 0, Color::black(), 3, Point{0, -3}},
        };
        for (const auto& row : rows) {
            EXPECT_EQ(row.layer.shadowOpacity(), row.opacity) << row.name;
            EXPECT_EQ(row.layer.shadowColor(), row.color) << row.name;
            EXPECT_EQ(row.layer.shadowRadius(), row.radius) << row.name;
            EXPECT_NEAR(row.layer.shadowOffset().x, row.offset.x, 1e-12) << row.name;
            EXPECT_NEAR(row.layer.shadowOffset().y, row.offset.y, 1e-12) << row.name;
            // Through the tiling's turn, the offset points down the window.
            const Point onScreen = row.layer.toRoot().applyToVector(row.layer.shadowOffset());
            if (row.opacity > 0 && row.layer.superlayer() && &row.layer != canvas->layers().page().get()) {
                EXPECT_NEAR(onScreen.x, 0, 1e-9) << row.name;
                EXPECT_LT(onScreen.y, 0) << row.name << " falls down";
            }
        }
        EXPECT_FALSE(canvas->layers().tiles()->isAnimating()) << "the offsets change at once";
    }
    // No tile layer casts a shadow of its own.
    EXPECT_FALSE(canvas->tiles()[0]->layer()->hasShadow());
    EXPECT_FALSE(canvas->tiles()[0]->patternLayer()->hasShadow());
    // The document's shadow colour reaches the pattern containers.
    document.setShadowColor(Color{0, 0.5f, 0, 1});
    for (const Layer* l : {canvas->layers().pattern().get(), canvas->layers().star().get(), canvas->layers().angle().get()})
        EXPECT_EQ(l->shadowColor(), (Color{0, 0.5f, 0, 1}));
}

TEST_F(CanvasAnimation, TheViewsNewFitEasesOverTheSecondItIsGivenWhileTheCanvasHoldsItAtOnce) {
    placeAt(0, 0);
    at(100);  // everything before is over
    const AffineTransform before = canvas->layers().content()->transform();
    clock->t = 200;
    placeAt(1, 0);  // a click adds a tile and refits the view
    const AffineTransform after = canvas->layers().content()->transform();
    ASSERT_FALSE(after == before);
    EXPECT_TRUE(canvas->layers().content()->isAnimating(AnimatedProperty::transform));
    // Hit tests read the new fit: a point of the new tile is where it is now.
    EXPECT_TRUE(canvas->layers().tiles()->toRoot() == after);
    at(200);
    EXPECT_TRUE(canvas->layers().content()->presentedTransform() == before);
    at(200.5);
    EXPECT_TRUE(canvas->layers().content()->presentedTransform() == interpolate(before, after, timingProgress(Timing::ease, 0.5)));
    at(201);
    EXPECT_TRUE(canvas->layers().content()->presentedTransform() == after);
    EXPECT_FALSE(canvas->layers().content()->isAnimating());
}

TEST_F(CanvasAnimation, TheHighlightSlidesInATenthOfASecondAndNothingElseFollowingThePointerEases) {
    for (int x = 0; x < 3; ++x) placeAt(x, 0);
    at(100);
    clock->t = 300;
    moveTo(windowPoint(centre(0, 0)));
    const Path first = canvas->layers().hover()->path();
    at(300.5);
    moveTo(windowPoint(centre(1, 0)));
    const Path second = canvas->layers().hover()->path();
    ASSERT_FALSE(first == second);
    // Only the highlight's two layers animate, and only their paths.
    for (const Layer* l : animating()) {
        EXPECT_TRUE(l == canvas->layers().hover().get() || l == canvas->layers().hoverStroke().get());
        for (const AnimatedProperty p : {AnimatedProperty::transform, AnimatedProperty::position, AnimatedProperty::opacity,
                                         AnimatedProperty::fillColor, AnimatedProperty::strokeColor})
            EXPECT_FALSE(l->isAnimating(p));
    }
    EXPECT_TRUE(canvas->layers().hover()->isAnimating(AnimatedProperty::path));
    const struct {
        double t;
        double progress;
    } frames[] = {{300.5, 0}, {300.525, 0.25}, {300.55, 0.5}, {300.6, 1}};
    for (const auto& f : frames) {
        at(f.t);
        EXPECT_TRUE(near(canvas->layers().hover()->presentedPath(), interpolate(first, second, f.progress))) << f.t;
    }
    at(300.7);
    EXPECT_FALSE(canvas->layers().hover()->isAnimating());
}

TEST_F(CanvasAnimation, ADraggedTileFollowsThePointerAtOnceWhileTheZonesLookEasesIn) {
    placeAt(0, 0);
    at(100);
    clock->t = 400;
    const Vertex from = centre(0, 0);
    moveTo(windowPoint(from));
    canvas->mouseDown(MouseEvent{windowPoint(from), 0, 1, host.id});
    // 40 points away: the copy zone, whose look is the tiles grown by half.
    const Vertex to{from.x + 40, from.y};
    canvas->mouseDragged(MouseEvent{windowPoint(to), 0, 1, host.id});
    at(400);
    ASSERT_EQ(canvas->dragAction(), DragAction::copy);
    EXPECT_FALSE(canvas->layers().move()->isAnimating(AnimatedProperty::position));
    EXPECT_NEAR(canvas->layers().move()->presentedPosition().x, 40, 1e-9);
    EXPECT_TRUE(canvas->layers().move()->isAnimating(AnimatedProperty::transform));
    const AffineTransform look = canvas->layers().move()->transform();
    EXPECT_NEAR(look.a, 1.5, 1e-12);
    at(400.125);
    EXPECT_TRUE(canvas->layers().move()->presentedTransform() ==
                interpolate(AffineTransform::identity(), look, timingProgress(Timing::ease, 0.5)));
    at(400.25);
    EXPECT_TRUE(canvas->layers().move()->presentedTransform() == look);
    canvas->mouseUp(MouseEvent{windowPoint(from), 0, 1, host.id});
}

TEST_F(CanvasAnimation, TheResetPageOutlineMovesInAFifthOfASecond) {
    placeAt(0, 0);
    placeAt(1, 0);
    at(100);
    canvas->layers().page()->setHidden(false);
    // A page of the user's own, then the double click that resets it.
    {
        Transaction now;
        now.setDisableActions(true);
        document.setPageBounds(Rect{{-50, -50}, {200, 150}});
        canvas->setManualPageBounds(Rect{{-50, -50}, {200, 150}});
        canvas->setSnappedPageBounds(canvas->layout().manualPageBounds());
    }
    const Path manual = canvas->layers().page()->path();
    clock->t = 500;
    canvas->resetPageBounds();
    const Path automatic = canvas->layers().page()->path();
    ASSERT_FALSE(manual == automatic);
    EXPECT_TRUE(canvas->layers().page()->isAnimating(AnimatedProperty::path));
    at(500);
    at(500.1);
    EXPECT_TRUE(near(canvas->layers().page()->presentedPath(), interpolate(manual, automatic, 0.5)));
    at(500.2);
    EXPECT_TRUE(near(canvas->layers().page()->presentedPath(), automatic));
    at(500.3);
    EXPECT_FALSE(canvas->layers().page()->isAnimating());
}

TEST_F(CanvasAnimation, InstallingADocumentsTilesShowsThemAtOnce) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int x = 0; x < 4; ++x) tiles.push_back(squareOn(x, 0));
    at(100);
    install(tiles);
    // Restyling them afterwards in the same frame shows at once too: they have not been shown yet.
    for (auto& t : tiles) t->setShapeColor(Color{0, 1, 0, 1});
    EXPECT_TRUE(animating().empty());
    // Once shown, a recolouring of a tile eases.
    at(101);
    tiles[0]->setShapeColor(Color{1, 0, 0, 1});
    EXPECT_TRUE(tiles[0]->layer()->isAnimating(AnimatedProperty::fillColor));
    EXPECT_EQ(tiles[0]->layer()->fillColor(), (Color{1, 0, 0, 1})) << "held at once";
}

}  // namespace
}  // namespace tavrik::canvas_testing
