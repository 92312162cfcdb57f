// Animations of the layer tree through a clock set by hand: what is drawn at
// the start, halfway and the end; a newer animation of a property replacing
// the running one; the layer holding its final value at once; nothing
// easing inside a transaction with actions disabled, on a layer not shown
// yet, or in a tree without a clock. And the shadow's reach in the areas a
// layer paints and damages.

#include "platform/animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/layer.h"
#include "support/manual_clock.h"

namespace tavrik {
namespace {

// The four corners come in a fixed order, so any two squares have the same elements and
// interpolate point by point.
Path square(double x, double y, double side) {
    return PathBuilder().moveTo({x, y}).lineTo({x + side, y}).lineTo({x + side, y + side}).lineTo({x, y + side}).close().build();
}

TEST(Timing, LinearAndTheDesktopEase) {
    const struct {
        Timing timing;
        double fraction, progress;
    } rows[] = {
        {Timing::linear, 0, 0}, {Timing::linear, 0.5, 0.5}, {Timing::linear, 1, 1},
        {Timing::linear, -1, 0}, {Timing::linear, 2, 1},
        // cubic-bezier(0.25, 0.1, 0.25, 1), solved independently.
        {Timing::ease, 0.25, 0.40851059135539586}, {Timing::ease, 0.5, 0.802403387584857},
        {Timing::ease, 0.75, 0.9604589783489741}, {Timing::ease, 0, 0}, {Timing::ease, 1, 1},
    };
    // A fraction outside 0 to 1 is held at the nearer end, as the linear rows for -1 and 2 ask:
    // progress 0 and 1.
    for (const auto& row : rows)
        EXPECT_NEAR(timingProgress(row.timing, row.fraction), row.progress, 1e-9) << int(row.timing) << " " << row.fraction;
}

// The settings are read through static calls that answer for the innermost open transaction. Each
// inner closing brace ends one, so the scopes decide when the values fall back: the duration is
// 0.25, then 1, then 0.25 again.
TEST(Transaction, NestedTransactionsInheritAndGiveBackTheirSettings) {
    EXPECT_FALSE(Transaction::disableActions());
    EXPECT_EQ(Transaction::animationDuration(), 0.25);
    {
        Transaction outer;
        outer.setAnimationDuration(1);
        {
            Transaction inner;
            EXPECT_EQ(Transaction::animationDuration(), 1) << "inherited";
            inner.setDisableActions(true);
            EXPECT_TRUE(Transaction::disableActions());
        }
        EXPECT_FALSE(Transaction::disableActions());
        EXPECT_EQ(Transaction::animationDuration(), 1);
    }
    EXPECT_EQ(Transaction::animationDuration(), 0.25);
}

TEST(Interpolation, PathsColoursAndTransforms) {
    // Same elements: point by point; other elements: the end at once.
    EXPECT_EQ(interpolate(square(0, 0, 10), square(10, 20, 30), 0.5), square(5, 10, 20));
    const Path triangle = PathBuilder().moveTo({0, 0}).lineTo({1, 0}).lineTo({0, 1}).close().build();
    EXPECT_EQ(interpolate(triangle, square(0, 0, 1), 0.5), square(0, 0, 1));
    EXPECT_EQ(interpolate(Path(), square(0, 0, 1), 0.5), square(0, 0, 1));
    // No colour is the other one see-through.
    EXPECT_EQ(interpolate(std::optional<Color>(), std::optional<Color>(Color{1, 0.5f, 0, 1}), 0.5),
              (std::optional<Color>(Color{1, 0.5f, 0, 0.5f})));
    EXPECT_EQ(interpolate(std::optional<Color>(Color{0, 0, 0, 1}), std::optional<Color>(Color{1, 1, 1, 0}), 0.25),
              (std::optional<Color>(Color{0.25f, 0.25f, 0.25f, 0.75f})));
    EXPECT_EQ(interpolate(AffineTransform::identity(), AffineTransform{3, 0, 0, 3, 10, -10}, 0.5),
              (AffineTransform{2, 0, 0, 2, 5, -5}));
}

// A root with a clock and a damage handler, as a view keeps it.
struct Tree {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<Layer> root = Layer::make();
    std::shared_ptr<Layer> container = Layer::make();
    std::shared_ptr<ShapeLayer> tile = ShapeLayer::make();
    std::vector<Rect> damage;
    Tree() {
        root->setAnimationClock(clock);
        // The handler captures this, so a Tree has to stay at the address where it was built;
        // copying or moving it would leave the handler writing to the old one.
        root->setDamageHandler([this](const Rect& r) { damage.push_back(r); });
        // Path and colour are set before the tile joins the tree, so they are its starting state
        // and not changes that ease.
        tile->setPath(square(0, 0, 10));
        tile->setFillColor(Color{1, 0, 0, 1});
        container->addSublayer(tile);
        root->addSublayer(container);
        frame();  // shown once: from now on changes ease
    }
    void frame() { root->advanceAnimations(); }
    // Clears the damage before the frame runs, so that afterwards it holds only what this frame
    // repainted; damage reported by the change itself is dropped.
    void at(double t) {
        clock->t = t;
        damage.clear();
        frame();
    }
    // One reported rectangle must cover the whole area. Two that cover it only together do not
    // count.
    bool damaged(const Rect& area) const {
        for (const Rect& r : damage)
            if (r.minX() <= area.minX() && r.minY() <= area.minY() && r.maxX() >= area.maxX() && r.maxY() >= area.maxY())
                return true;
        return false;
    }
};

TEST(LayerAnimation, AnImplicitChangeEasesWhileTheLayerHoldsTheNewValue) {
    const struct {
        const char* name;
        AnimatedProperty property;
        std::function<void(Tree&)> change;
        std::function<AnimatedValue(Tree&)> drawn;
        AnimatedValue from, to;
    } rows[] = {
        {"fill colour", AnimatedProperty::fillColor, [](Tree& t) { t.tile->setFillColor(Color{0, 0, 1, 1}); },
         [](Tree& t) -> AnimatedValue { return t.tile->presentedFillColor(); }, std::optional<Color>(Color{1, 0, 0, 1}),
         std::optional<Color>(Color{0, 0, 1, 1})},
        {"path", AnimatedProperty::path, [](Tree& t) { t.tile->setPath(square(20, 0, 20)); },
         [](Tree& t) -> AnimatedValue { return t.tile->presentedPath(); }, square(0, 0, 10), square(20, 0, 20)},
        {"transform", AnimatedProperty::transform,
         [](Tree& t) { t.container->setTransform(AffineTransform::scaling(2, 2)); },
         [](Tree& t) -> AnimatedValue { return t.container->presentedTransform(); }, AffineTransform::identity(),
         AffineTransform::scaling(2, 2)},
        {"position", AnimatedProperty::position, [](Tree& t) { t.container->setPosition({40, -8}); },
         [](Tree& t) -> AnimatedValue { return t.container->presentedPosition(); }, Point{0, 0}, Point{40, -8}},
        {"opacity", AnimatedProperty::opacity, [](Tree& t) { t.tile->setOpacity(0.2f); },
         [](Tree& t) -> AnimatedValue { return t.tile->presentedOpacity(); }, 1.0f, 0.2f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Tree t;
        t.clock->t = 10;
        // The row decides which layer changes: the container for transform and position, the tile
        // for the rest, which is why the check below asks both.
        row.change(t);
        // Held at once, drawn from where it was.
        EXPECT_TRUE(t.tile->isAnimating(row.property) || t.container->isAnimating(row.property));
        EXPECT_EQ(row.drawn(t), row.from) << "before the first frame";
        // The frame at 10 starts the run, so with a duration of 0.25 the next times are fractions
        // 0.5 and 1. Halfway in time is progress 0.8024 in this easing: the position is then about
        // (32.1, -6.4) on its way to (40, -8). These times are exact in binary, which lets the
        // values be compared without a tolerance.
        t.at(10);
        EXPECT_EQ(row.drawn(t), row.from) << "at the start";
        t.at(10 + 0.125);
        EXPECT_EQ(row.drawn(t), interpolate(row.from, row.to, timingProgress(Timing::ease, 0.5))) << "halfway";
        EXPECT_FALSE(t.damage.empty()) << "a frame in the middle repaints";
        t.at(10 + 0.25);
        EXPECT_EQ(row.drawn(t), row.to) << "at the end";
        EXPECT_FALSE(t.root->hasRunningAnimations());
        t.at(11);
        EXPECT_TRUE(t.damage.empty()) << "nothing repaints once it is over";
    }
}

// The run is timed from the first frame, at 12, and not from the change at 10. Counted from the
// change, the 0.25 would be over before anything was drawn; so 12.125 is halfway.
TEST(LayerAnimation, TimeStartsAtTheFirstFrameAfterTheChange) {
    Tree t;
    t.clock->t = 10;
    t.tile->setFillColor(Color{0, 0, 1, 1});
    // The rest of the event takes a long while: the first frame still shows the start.
    t.at(12);
    EXPECT_EQ(t.tile->presentedFillColor(), (std::optional<Color>(Color{1, 0, 0, 1})));
    t.at(12.125);
    EXPECT_EQ(t.tile->presentedFillColor(), interpolate(std::optional<Color>(Color{1, 0, 0, 1}),
                                                        std::optional<Color>(Color{0, 0, 1, 1}), timingProgress(Timing::ease, 0.5)));
}

// Getters such as path() give the held value, the presented ones what is drawn. No frame runs
// after the changes, so the presented path is still the old one in full.
TEST(LayerAnimation, TheModelIsFinalAtOnce) {
    Tree t;
    t.tile->setPath(square(5, 5, 30));
    t.container->setTransform(AffineTransform::translation(100, 0));
    EXPECT_EQ(t.tile->path(), square(5, 5, 30));
    EXPECT_TRUE(t.container->transform() == AffineTransform::translation(100, 0));
    EXPECT_EQ(t.tile->toRoot().apply({0, 0}), (Point{100, 0})) << "hit tests read the held placement";
    EXPECT_EQ(t.tile->presentedPath(), square(0, 0, 10)) << "while the first frame still shows the old one";
}

TEST(LayerAnimation, ANewerAnimationOfThePropertyReplacesTheRunningOne) {
    Tree t;
    t.clock->t = 0;
    // The animation is added before the property is set: it takes the shown value as its start,
    // and setPath supplies the end. The change then follows it in place of the implicit ease, so
    // half the time is half the way, x = 50.
    t.tile->addAnimation(AnimatedProperty::path, 0.25);  // explicit: even progress
    t.tile->setPath(square(100, 0, 10));
    t.at(0);
    t.at(0.125);
    EXPECT_EQ(t.tile->presentedPath(), square(50, 0, 10));
    // A second one from the middle to a third place, over its own time.
    t.tile->addAnimation(AnimatedProperty::path, 0.5);
    t.tile->setPath(square(50, 100, 10));
    EXPECT_EQ(t.tile->presentedPath(), square(50, 0, 10)) << "starts where the first one was";
    // The second run starts with the frame at 0.125, so 0.375 is half of its 0.5 and 0.625 its
    // end: y goes 0, 50, 100 while x stays at 50.
    t.at(0.125);
    t.at(0.375);
    EXPECT_EQ(t.tile->presentedPath(), square(50, 50, 10));
    t.at(0.625);
    EXPECT_EQ(t.tile->presentedPath(), square(50, 100, 10));
    EXPECT_FALSE(t.tile->isAnimating());
    // An implicit change while an animation runs starts from what is shown.
    t.tile->setFillColor(Color{0, 0, 0, 1});
    t.at(0.625);
    t.at(0.625 + 0.125);
    // The clock stands at 0.75, halfway through the ease from red to black, so the red component
    // is about 0.198 when the new change starts from there. Its own time begins with the next
    // frame, again at 0.75, and ends at 1.
    t.tile->setFillColor(Color{0, 1, 0, 1});
    const double shown = timingProgress(Timing::ease, 0.5);
    EXPECT_EQ(t.tile->presentedFillColor(), interpolate(std::optional<Color>(Color{1, 0, 0, 1}),
                                                        std::optional<Color>(Color{0, 0, 0, 1}), shown));
    t.at(0.75);
    t.at(0.75 + 0.25);
    EXPECT_EQ(t.tile->presentedFillColor(), (std::optional<Color>(Color{0, 1, 0, 1})));
}

// Each row must leave the new colour drawn at once: both checks come straight after the change,
// with no frame between. The transactions in the rows end with their lambda, before the checks.
TEST(LayerAnimation, NothingEasesWhereChangesMustShowAtOnce) {
    const struct {
        const char* name;
        std::function<void(Tree&)> change;
    } rows[] = {
        {"actions disabled",
         [](Tree& t) {
             Transaction off;
             off.setDisableActions(true);
             t.tile->setFillColor(Color{0, 0, 1, 1});
         }},
        {"nested inside actions disabled",
         [](Tree& t) {
             Transaction off;
             off.setDisableActions(true);
             // Opening a transaction with its own duration does not turn actions on again; the
             // disabled setting is inherited.
             Transaction inner;
             inner.setAnimationDuration(1);
             t.tile->setFillColor(Color{0, 0, 1, 1});
         }},
        {"a layer that joined the tree this frame",
         [](Tree& t) {
             auto fresh = ShapeLayer::make();
             t.container->addSublayer(fresh);
             fresh->setFillColor(Color{0, 0, 1, 1});
             t.tile = fresh;
         }},
        {"under a hidden layer",
         [](Tree& t) {
             // The tile's own hidden flag is not touched; hiding the container is enough to put it
             // out of view.
             t.container->setHidden(true);
             t.tile->setFillColor(Color{0, 0, 1, 1});
         }},
        {"a tree without a clock",
         [](Tree& t) {
             t.root->setAnimationClock(nullptr);
             t.tile->setFillColor(Color{0, 0, 1, 1});
         }},
        {"a zero duration",
         [](Tree& t) {
             Transaction now;
             now.setAnimationDuration(0);
             t.tile->setFillColor(Color{0, 0, 1, 1});
         }},
    };
    for (const auto& row : rows) {
        Tree t;
        row.change(t);
        EXPECT_FALSE(t.tile->isAnimating()) << row.name;
        EXPECT_EQ(t.tile->presentedFillColor(), (std::optional<Color>(Color{0, 0, 1, 1}))) << row.name;
    }
}

// The marks' outline gains or loses whole tiles: the new path is drawn from
// the first frame, and the frames after it repaint nothing.
TEST(LayerAnimation, APathWithOtherElementsShowsAtTheFirstFrameAndEnds) {
    Tree t;
    t.clock->t = 0;
    // Two squares have more elements than one, so the points cannot be paired and the end is shown
    // at once. at(0) drops the damage of setPath itself, so the frame has to report the new piece.
    const Path two = PathBuilder().addPath(square(0, 0, 10)).addPath(square(30, 0, 10)).build();
    t.tile->setPath(two);
    t.at(0);
    EXPECT_EQ(t.tile->presentedPath(), two);
    EXPECT_TRUE(t.damaged(Rect{{30, 0}, {10, 10}})) << "the first frame shows the new piece";
    EXPECT_FALSE(t.tile->isAnimating());
    EXPECT_FALSE(t.root->hasRunningAnimations());
    t.at(0.1);
    EXPECT_TRUE(t.damage.empty()) << "a later frame repainted the whole way again";
}

TEST(LayerAnimation, AnAnimationRunningWhenActionsAreDisabledGoesOnToTheNewValue) {
    Tree t;
    t.clock->t = 0;
    t.container->setPosition({100, 0});
    t.at(0);
    {
        Transaction off;
        off.setDisableActions(true);
        // Starts no animation of its own and does not stop the running one; it moves the end. At
        // 0.25 the run that began towards 100 finishes at 200.
        t.container->setPosition({200, 0});
    }
    t.at(0.25);
    EXPECT_EQ(t.container->presentedPosition(), (Point{200, 0}));
}

TEST(LayerAnimation, TheWholeWayIsPaintedAndDamaged) {
    Tree t;
    t.clock->t = 0;
    // The square is 10 wide and goes from x = 0 to 100, so the way covers 0 to 110.
    t.container->setPosition({100, 0});
    // The area between the ends is in the painted bounds, and every frame damages it.
    EXPECT_EQ(t.root->paintedBounds(), (Rect{{0, 0}, {110, 10}}));
    t.at(0);
    t.at(0.1);
    EXPECT_TRUE(t.damaged(Rect{{0, 0}, {110, 10}}));
    t.at(0.3);
    EXPECT_EQ(t.root->paintedBounds(), (Rect{{100, 0}, {10, 10}})) << "the end only, once over";
    // A path animation grows its layer's own area the same way.
    t.tile->setPath(square(0, 50, 10));
    // The container now rests at x = 100, and the path covers y from 0 to 10 at its start and from
    // 50 to 60 at its end, which together give a height of 60.
    EXPECT_EQ(t.root->paintedBounds(), (Rect{{100, 0}, {10, 60}}));
}

TEST(LayerAnimation, LeavingTheTreeOrLosingTheClockEndsTheAnimations) {
    Tree t;
    t.tile->setFillColor(Color{0, 0, 1, 1});
    t.tile->removeFromSuperlayer();
    t.frame();
    EXPECT_FALSE(t.tile->isAnimating());
    EXPECT_FALSE(t.root->hasRunningAnimations());

    Tree u;
    u.tile->setFillColor(Color{0, 0, 1, 1});
    // Taking the clock away ends the run at once, without a frame, whereas the removed tile above
    // is checked after one.
    u.root->setAnimationClock(nullptr);
    EXPECT_FALSE(u.tile->isAnimating());
    EXPECT_EQ(u.tile->presentedFillColor(), (std::optional<Color>(Color{0, 0, 1, 1})));

    // A root freed with animations running leaves its tiles' layers whole.
    auto kept = std::make_shared<Tree>();
    // This second owner keeps the tile alive when the tree goes; the root is freed while the tile
    // is still animating.
    auto tile = kept->tile;
    tile->setFillColor(Color{0, 0, 1, 1});
    kept.reset();
    EXPECT_FALSE(tile->isAnimating());
    tile->setFillColor(Color{0, 1, 0, 1});
    EXPECT_EQ(tile->presentedFillColor(), tile->fillColor());
}

TEST(LayerShadow, DefaultsCostNothingAndTheShadowGrowsWhatIsPaintedAndDamaged) {
    const auto plain = Layer::make();
    EXPECT_EQ(plain->shadowColor(), Color::black());
    EXPECT_EQ(plain->shadowOpacity(), 0);
    EXPECT_EQ(plain->shadowOffset(), (Point{0, -3}));
    EXPECT_EQ(plain->shadowRadius(), 3);
    EXPECT_FALSE(plain->hasShadow());

    const auto root = Layer::make();
    const auto container = Layer::make();
    auto tile = ShapeLayer::make();
    tile->setPath(square(0, 0, 10));
    container->addSublayer(tile);
    root->addSublayer(container);
    EXPECT_EQ(root->paintedBounds(), (Rect{{0, 0}, {10, 10}}));
    container->setShadowOpacity(0.5f);
    container->setShadowOffset({2, -3});
    // Three radii of 1 widen the 10 by 10 square to 16 by 16, and its corner goes to (0 + 2 - 3, 0
    // - 3 - 3) = (-1, -6). That reaches to (15, 10), so the shadow's area holds the square too.
    container->setShadowRadius(1);
    // Moved by the offset and spread by three radii.
    EXPECT_EQ(container->paintedBounds(), (Rect{{-1, -6}, {16, 16}}));

    // A change under the shadowed container damages its shadow too.
    std::vector<Rect> damage;
    root->setDamageHandler([&](const Rect& r) { damage.push_back(r); });
    auto other = ShapeLayer::make();
    other->setPath(square(100, 100, 10));
    container->addSublayer(other);
    ASSERT_FALSE(damage.empty());
    EXPECT_EQ(damage.back(), (Rect{{100, 100}, {10, 10}}).united(Rect{{99, 94}, {16, 16}}));
    EXPECT_EQ(other->rootAreaOf(other->paintedBounds()), damage.back()) << "what a view compares damage with";

    // The shadow's own settings repaint it.
    damage.clear();
    container->setShadowOffset({-2, -3});
    EXPECT_FALSE(damage.empty());
}

}  // namespace
}  // namespace tavrik
