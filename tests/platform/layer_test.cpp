/*
 * Tests the layer tree: who contains whom, in what order layers draw, what area they paint and
 * what damage a change reports. Areas are worked out from the sublayers up, through each layer's
 * transform, while damage travels up to a handler set on the root, in root coordinates. Batch
 * calls that add, move or remove many layers are held against the same work done one layer at a
 * time. Most damage checks clear the recorded list first, so that they see the reports of one step
 * and not those of the set-up.
 */
#include "platform/layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace tavrik {
namespace {

// A closed square with its corner of least x and y at the given point, so its fill area is known
// exactly.
Path square(double x, double y, double side) {
    return PathBuilder().moveTo({x, y}).lineTo({x + side, y}).lineTo({x + side, y + side}).lineTo({x, y + side}).close().build();
}

TEST(ShapeLayer, DefaultsAreTheOnesTheDrawingReliesOn) {
    const auto l = ShapeLayer::make();
    EXPECT_EQ(l->fillColor(), Color::black());
    EXPECT_FALSE(l->strokeColor());
    EXPECT_EQ(l->lineWidth(), 1);
    EXPECT_EQ(l->lineJoin(), LineJoin::miter);
    EXPECT_EQ(l->lineCap(), LineCap::butt);
    EXPECT_EQ(l->miterLimit(), 10);
    EXPECT_EQ(l->fillRule(), FillRule::nonZero);
    EXPECT_TRUE(l->path().isEmpty());
    EXPECT_FALSE(l->hidden());
    EXPECT_EQ(l->opacity(), 1);
}

TEST(Layer, ReparentingMovesTheLayer) {
    const auto a = Layer::make(), b = Layer::make();
    auto child = ShapeLayer::make();
    a->addSublayer(child);
    // No explicit removal from the first container is needed: adding takes the layer out of its
    // old one, so it never sits in two lists.
    b->addSublayer(child);
    EXPECT_TRUE(a->sublayers().empty());
    ASSERT_EQ(b->sublayers().size(), 1u);
    EXPECT_EQ(child->superlayer(), b.get());
    child->removeFromSuperlayer();
    EXPECT_EQ(child->superlayer(), nullptr);
    EXPECT_TRUE(b->sublayers().empty());
}

TEST(Layer, DrawingOrderFollowsZThenInsertion) {
    const auto root = Layer::make();
    auto first = Layer::make(), second = Layer::make(), top = Layer::make();
    root->addSublayer(top);
    root->addSublayer(first);
    // The list is now top, first, second. Raising top's z moves it behind the others in drawing
    // order but not in the list; first and second tie at 0 and keep their list order.
    root->insertSublayer(second, 2);
    top->setZPosition(1);
    const auto order = root->drawingOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], first.get());
    EXPECT_EQ(order[1], second.get());
    EXPECT_EQ(order[2], top.get());
}

TEST(LayerDeathTest, ALayerCannotContainItsAncestor) {
    const auto root = Layer::make();
    const auto child = Layer::make();
    root->addSublayer(child);
    // Linking the root below its own child would close a loop, and walks up or down the tree would
    // not end.
    EXPECT_DEATH(child->addSublayer(root), "ancestor");
    const auto grandchild = Layer::make();
    child->addSublayer(grandchild);
    // The root's list holds child, and grandchild lies inside child, so handing the list over
    // would put child inside itself.
    EXPECT_DEATH(root->moveSublayersTo(*grandchild), "into one of them");
}

TEST(Layer, PaintedBoundsFollowTransformsStrokesAndVisibility) {
    const auto root = Layer::make();
    const auto container = Layer::make();
    container->setPosition({100, 0});
    root->addSublayer(container);
    auto tile = ShapeLayer::make();
    tile->setPath(square(0, 0, 10));
    container->addSublayer(tile);
    EXPECT_EQ(root->paintedBounds(), (Rect{{100, 0}, {10, 10}}));
    tile->setStrokeColor(Color::black());
    tile->setLineWidth(2);
    tile->setLineJoin(LineJoin::round);
    // The stroke reaches 1.5 beyond the path on each side, half the line width of 2 and 0.5 more:
    // 100 - 1.5 = 98.5, and 10 + 3 = 13.
    const Rect stroked{{98.5, -1.5}, {13, 13}};
    EXPECT_EQ(root->paintedBounds(), stroked);
    // Whether there is a stroke moves the area; the colours of the stroke and
    // the fill do not, and leave the container's sublayers stamp as it was.
    const uint64_t stamp = container->sublayersStamp();
    tile->setFillColor(Color{0.2f, 0.4f, 0.6f, 1});
    tile->setStrokeColor(Color{1, 0, 0, 1});
    EXPECT_EQ(root->paintedBounds(), stroked);
    EXPECT_EQ(container->sublayersStamp(), stamp);
    // Taking the stroke away shrinks the area, so unlike the colour changes above this must renew
    // the stamp.
    tile->setStrokeColor(std::nullopt);
    EXPECT_EQ(root->paintedBounds(), (Rect{{100, 0}, {10, 10}}));
    EXPECT_NE(container->sublayersStamp(), stamp);
    tile->setStrokeColor(Color::black());
    EXPECT_EQ(root->paintedBounds(), stroked);
    container->setHidden(true);
    EXPECT_TRUE(root->paintedBounds().isNull());
}

// A container of thousands of tiles works its area out on several threads:
// it must be the area joined child by child, in order, to the last bit.
TEST(Layer, PaintedBoundsOfManySublayersAreTheOneByOneUnion) {
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-500, 500), side(0.1, 9);
    const auto container = Layer::make();
    // With a shadow the container's area is more than the union of its tiles, which also puts the
    // last joining step under test.
    container->setShadowOpacity(0.5f);
    std::vector<std::shared_ptr<Layer>> subs;
    for (int i = 0; i < 9000; ++i) {
        auto tile = ShapeLayer::make();
        tile->setPath(square(at(random) / 7, at(random) / 3, side(random)));
        tile->setPosition({at(random) / 1.3, at(random) / 0.7});
        if (i % 5 == 0) tile->setTransform(AffineTransform::rotation(at(random)));
        if (i % 7 == 0) tile->setStrokeColor(Color::black()), tile->setLineWidth(side(random));
        if (i % 11 == 0) tile->addSublayer(ShapeLayer::make());  // a subtree of its own
        tile->setHidden(i % 13 == 0);
        subs.push_back(tile);
    }
    container->addSublayers(subs);
    // Must stay ahead of the loop below, which asks each child for its area; after that loop the
    // children's areas would already have been worked out.
    const Rect got = container->paintedBounds();  // the children's own areas are not known yet either
    Rect expected = Rect::null();
    // Hidden tiles are left out, and the order is that of insertion, which is the order the result
    // must match.
    for (const auto& sub : subs)
        if (!sub->hidden()) expected = expected.united(sub->areaInSuperlayer(sub->paintedBounds()));
    // The shadow is derived from the finished union of the tiles, so it is joined last.
    expected = expected.united(container->shadowArea(expected));
    EXPECT_EQ(got, expected);
    // Comparing with == takes 0.0 and -0.0 for equal; comparing the bytes does not.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
}

TEST(Layer, ChangesReportTheirDamageInRootCoordinates) {
    const auto root = Layer::make();
    std::vector<Rect> damage;
    root->setDamageHandler([&](const Rect& r) { damage.push_back(r); });
    const auto container = Layer::make();
    container->setTransform(AffineTransform::scaling(2, 2));
    root->addSublayer(container);
    auto tile = ShapeLayer::make();
    container->addSublayer(tile);
    damage.clear();
    tile->setPath(square(1, 1, 1));
    ASSERT_FALSE(damage.empty());
    // The container doubles everything: the unit square at (1, 1) covers (2, 2) to (4, 4) in the
    // root.
    EXPECT_EQ(damage.back(), (Rect{{2, 2}, {2, 2}}));
    damage.clear();
    tile->setPath(square(5, 5, 1));  // the old area and the new one
    ASSERT_EQ(damage.size(), 2u);
    EXPECT_EQ(damage[0], (Rect{{2, 2}, {2, 2}}));
    EXPECT_EQ(damage[1], (Rect{{10, 10}, {2, 2}}));
    damage.clear();
    // Black is the fill a shape layer starts with, so this sets the value it already has.
    tile->setFillColor(Color::black());  // unchanged: nothing to repaint
    EXPECT_TRUE(damage.empty());
    container->setHidden(true);
    // Hiding the container may itself report the area that disappears; that is not what is
    // measured here.
    damage.clear();
    tile->setPath(square(0, 0, 1));
    EXPECT_TRUE(damage.empty()) << "changes inside a hidden container show nothing";
}

// Removals and insertions in many orders against a plain list of what must
// remain: the order of the rest, each layer's superlayer, the drawing order,
// the painted area and the damage each removal reports.
TEST(Layer, RemovalsInAnyOrderKeepTheRestInOrderAndReportTheirDamage) {
    // The numbers in removed are places in the order of creation and keep their meaning as the
    // container's list shrinks.
    struct Case {
        const char* name;
        std::vector<int> removed;  // positions among the ten first made, in removal order
        bool clearAtEnd;
        bool pickAtEnd = false;  // then the even ones taken out in one pass, and one more alone
    };
    const Case cases[] = {
        {"first to last", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"last to first", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, false},
        {"from the middle out", {4, 5, 3, 6, 2}, false},
        {"some, then all at once", {1, 3, 5}, true},
        {"none, then all at once", {}, true},
        {"some, then picked in one pass", {2, 7}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = Layer::make();
        std::vector<Rect> damage;
        root->setDamageHandler([&](const Rect& r) { damage.push_back(r); });
        const auto container = Layer::make();
        // The offset tells the two coordinate systems apart: a report in the container's own
        // coordinates would have y 0 instead of 100.
        container->setPosition({0, 100});
        root->addSublayer(container);
        std::vector<std::shared_ptr<ShapeLayer>> layers;
        std::vector<Layer*> expected;
        for (int i = 0; i < 10; ++i) {
            layers.push_back(ShapeLayer::make());
            // Five wide and ten apart, the squares never touch, so each report can be traced to
            // one layer.
            layers.back()->setPath(square(10.0 * i, 0, 5));
            container->addSublayer(layers.back());
            expected.push_back(layers.back().get());
        }
        // Compares the container with the plain list. The layers share one z, so drawing order
        // equals list order, and they have no position or transform of their own, so their areas
        // can be joined without conversion.
        const auto check = [&] {
            std::vector<Layer*> now;
            for (const auto& l : container->sublayers()) now.push_back(l.get());
            EXPECT_EQ(now, expected);
            std::vector<const Layer*> order(expected.begin(), expected.end());
            EXPECT_EQ(container->drawingOrder(), order);
            Rect area = Rect::null();
            for (Layer* l : expected) area = area.united(l->paintedBounds());
            EXPECT_EQ(container->paintedBounds(), area);
        };
        for (size_t k = 0; k < c.removed.size(); ++k) {
            const int i = c.removed[k];
            damage.clear();
            layers[size_t(i)]->removeFromSuperlayer();
            EXPECT_EQ(layers[size_t(i)]->superlayer(), nullptr);
            ASSERT_EQ(damage.size(), 1u);
            // Layer 4, for example, reports x 40 and y 100: its own place moved by the container's
            // offset.
            EXPECT_EQ(damage[0], (Rect{{10.0 * i, 100}, {5, 5}}));
            std::erase(expected, layers[size_t(i)].get());
            // Reading after every second removal covers both a removal that follows a read and one
            // that follows another removal with no read between.
            if (k % 2) check();  // reading between removals, and not
            // A layer put back goes last; one inserted at a position lands there.
            if (k == 1) {
                // At this point two layers are out; the one just removed comes back at the end,
                // whatever place it had before, and is taken out again so that the sequence goes
                // on as listed.
                container->addSublayer(layers[size_t(i)]);
                expected.push_back(layers[size_t(i)].get());
                check();
                layers[size_t(i)]->removeFromSuperlayer();
                std::erase(expected, layers[size_t(i)].get());
            }
            // The size test makes sure that position 1 lies inside the list and is not its end.
            if (k == 2 && expected.size() > 2) {
                container->insertSublayer(layers[size_t(i)], 1);
                expected.insert(expected.begin() + 1, layers[size_t(i)].get());
                check();
                layers[size_t(i)]->removeFromSuperlayer();
                std::erase(expected, layers[size_t(i)].get());
            }
        }
        check();
        if (c.pickAtEnd) {
            // Goes by the place in which a layer was made, not by its present index, which the
            // earlier removals have shifted.
            const auto even = [&](const Layer& l) {
                for (size_t i = 0; i < layers.size(); ++i)
                    if (layers[i].get() == &l) return i % 2 == 0;
                return false;
            };
            // Worked out before the removal, while the layers still count as the container's. With
            // 2 and 7 gone, the even ones are 0, 4, 6 and 8, so the report spans x 0 to 85.
            Rect leaving = Rect::null();
            for (Layer* l : expected)
                if (even(*l)) leaving = leaving.united(container->toSuperlayer().applyToRect(l->paintedBounds()));
            damage.clear();
            container->removeSublayersIf(even);
            EXPECT_EQ(damage, std::vector<Rect>{leaving}) << "one report covering every layer that left";
            std::erase_if(expected, [&](Layer* l) { return even(*l); });
            check();
            // A single removal after the one-pass removal shows that the entries left behind can
            // still be found and taken out.
            expected.front()->removeFromSuperlayer();
            expected.erase(expected.begin());
            check();
        }
        if (c.clearAtEnd) {
            damage.clear();
            // Collected beforehand, since expected is emptied below; with nothing removed earlier
            // it holds ten areas, from x 90 down to x 0.
            std::vector<Rect> last;  // the rest report last to first
            for (auto it = expected.rbegin(); it != expected.rend(); ++it)
                last.push_back(container->toSuperlayer().applyToRect((*it)->paintedBounds()));
            container->removeAllSublayers();
            EXPECT_EQ(damage, last);
            expected.clear();
            check();
            for (const auto& l : layers) EXPECT_EQ(l->superlayer(), nullptr);
        }
        // Moving a layer within its container keeps one entry of it.
        container->removeAllSublayers();
        for (int i : {0, 1, 2}) container->addSublayer(layers[size_t(i)]);
        // The list goes from 0, 1, 2 to 1, 2, 0, the position 5 being clamped to the end, and then
        // to 2, 1, 0.
        container->insertSublayer(layers[0], 5);
        container->insertSublayer(layers[2], 0);
        expected = {layers[2].get(), layers[1].get(), layers[0].get()};
        check();
    }
}

// Adding many layers at once, or handing a container's whole list to
// another, against adding them one after the other on a copy of the same
// tree: the same lists, drawing order, superlayers and painted areas, and
// damage over the same area.
TEST(Layer, AddingManyAtOnceDrawsAndDamagesAsAddingThemInTurn) {
    // Layers 0-3 start in container `from`, 4-5 in `into`, 6-8 nowhere.
    struct Case {
        const char* name;
        std::vector<int> added;  // into `into`, in this order
        // Numbers of the layers hidden while the tree is built, before anything is added to the
        // container under test.
        std::vector<int> hidden = {};
        bool intoHidden = false;
        bool fromSublayers = false;  // the list is `from`'s own sublayers
        bool intoEmpty = false;      // 4-5 start nowhere
        bool moved = false;          // `from` hands its whole list over
    };
    // Taking {4, 6, 4, 1} as an example: `into` starts as 4, 5 and ends as 5, 6, 4, 1, because a
    // layer already there moves to the end each time it is named. Layer 6 has the higher z, so the
    // drawing order is 5, 4, 1, 6.
    const Case cases[] = {
        {"new layers", {6, 7, 8}},
        {"from another container, out of order", {3, 0, 2}},
        {"already there, and twice in the list", {4, 6, 4, 1}},
        {"some hidden", {6, 1, 7}, {1, 7}},
        {"into a hidden container", {6, 0}, {}, true},
        {"another container's whole list", {}, {}, false, true},
        {"nothing", {}},
        {"into an empty container", {6, 2, 0, 7}, {7}, false, false, true},
        {"another container's whole list, into an empty one", {}, {}, false, true, true},
        {"a whole list handed over to an empty container", {}, {2}, false, true, true, true},
        {"a whole list handed over to a container with sublayers", {}, {}, false, true, false, true},
        {"a whole list handed over to a hidden container", {}, {}, true, true, true, true},
    };
    // Each way of adding works on its own tree built from the same case. The layers are then
    // different objects, so the two trees are compared by the numbers of their layers and not by
    // pointer.
    struct Tree {
        std::shared_ptr<Layer> root = Layer::make(), from = Layer::make(), into = Layer::make();
        std::vector<std::shared_ptr<Layer>> layers;
        std::vector<Rect> damage;
        explicit Tree(const Case& c) {
            root->addSublayer(from);
            root->addSublayer(into);
            from->setPosition({0, 50});
            into->setPosition({100, 0});
            for (int i = 0; i < 9; ++i) {
                auto l = ShapeLayer::make();
                l->setPath(square(10.0 * i, 0, 5));
                l->setZPosition(i % 3 == 0 ? 1 : 0);  // some draw above the rest
                if (std::find(c.hidden.begin(), c.hidden.end(), i) != c.hidden.end()) l->setHidden(true);
                if (i < 4) from->addSublayer(l);
                else if (i < 6 && !c.intoEmpty) into->addSublayer(l);
                layers.push_back(l);
            }
            into->setHidden(c.intoHidden);
            // Set last, so that building the tree leaves no damage behind. The handler keeps a
            // pointer to this tree, which therefore must not be copied or moved once built.
            root->setDamageHandler([this](const Rect& r) { damage.push_back(r); });
        }
        std::vector<std::shared_ptr<Layer>> list(const Case& c) const {
            // Returned by value: adding these layers to `into` empties `from`'s own list while the
            // caller is still walking through the result.
            if (c.fromSublayers) return from->sublayers();
            std::vector<std::shared_ptr<Layer>> out;
            for (int i : c.added) out.push_back(layers[size_t(i)]);
            return out;
        }
        // A layer that is not among the nine gives -1, which shows up as a mismatch in the
        // comparison.
        int indexOf(const Layer* l) const {
            for (size_t i = 0; i < layers.size(); ++i)
                if (layers[i].get() == l) return int(i);
            return -1;
        }
        std::vector<int> indices(const std::vector<const Layer*>& ls) const {
            std::vector<int> out;
            for (const Layer* l : ls) out.push_back(indexOf(l));
            return out;
        }
        std::vector<int> listed(const Layer& container) const {
            std::vector<const Layer*> ls;
            for (const auto& l : container.sublayers()) ls.push_back(l.get());
            return indices(ls);
        }
        // Joins the reports into one area, since the two trees may split the same damage into
        // different numbers of reports.
        Rect damaged() const {
            Rect r = Rect::null();
            for (const Rect& d : damage) r = r.united(d);
            return r;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree inTurn(c), atOnce(c);
        for (const auto& l : inTurn.list(c)) inTurn.into->addSublayer(l);
        // The list handed over is the whole of `from`, which is the list the other tree adds layer
        // by layer.
        if (c.moved)
            atOnce.from->moveSublayersTo(*atOnce.into);
        else
            atOnce.into->addSublayers(atOnce.list(c));
        for (const Tree* t : {&inTurn, &atOnce}) {
            for (const Layer* container : {t->from.get(), t->into.get()})
                for (const auto& l : container->sublayers()) EXPECT_EQ(l->superlayer(), container);
        }
        EXPECT_EQ(atOnce.listed(*atOnce.into), inTurn.listed(*inTurn.into));
        EXPECT_EQ(atOnce.listed(*atOnce.from), inTurn.listed(*inTurn.from));
        EXPECT_EQ(atOnce.indices(atOnce.into->drawingOrder()), inTurn.indices(inTurn.into->drawingOrder()));
        EXPECT_EQ(atOnce.into->paintedBounds(), inTurn.into->paintedBounds());
        EXPECT_EQ(atOnce.root->paintedBounds(), inTurn.root->paintedBounds());
        EXPECT_EQ(atOnce.damaged(), inTurn.damaged());
        // A batch may merge reports, but must not send more of them than the single additions do.
        EXPECT_LE(atOnce.damage.size(), inTurn.damage.size());
        // And all of them out again, one by one or in one pass.
        inTurn.damage.clear();
        atOnce.damage.clear();
        // Walks a copy, because each removal changes the list being emptied.
        for (const auto& l : std::vector(inTurn.into->sublayers())) l->removeFromSuperlayer();
        atOnce.into->removeSublayersIf([](const Layer&) { return true; });
        EXPECT_TRUE(atOnce.into->sublayers().empty());
        EXPECT_EQ(atOnce.damaged(), inTurn.damaged());
        // None at all is allowed too, as when the container is hidden and its layers showed
        // nothing.
        EXPECT_LE(atOnce.damage.size(), 1u);
    }
}

TEST(Layer, AListeningRootHearsItsSublayersMoveInsteadOfTheirDamage) {
    const auto root = Layer::make();
    std::vector<Rect> damage;
    std::vector<std::pair<const Layer*, AffineTransform>> moves;
    root->setDamageHandler([&](const Rect& r) { damage.push_back(r); });
    const auto tiling = Layer::make();
    root->addSublayer(tiling);
    const auto tile = ShapeLayer::make();
    tile->setPath(square(0, 0, 10));
    tiling->addSublayer(tile);
    // From here on the records belong to the move alone, not to building the tree.
    damage.clear();
    tiling->setPosition({5, 5});
    EXPECT_EQ(damage, (std::vector<Rect>{{{0, 0}, {10, 10}}, {{5, 5}, {10, 10}}})) << "without a listener: old and new areas";

    // Once this is set, a move of the root's direct sublayer arrives here, with the transform it
    // had before, in place of two damaged areas.
    root->setMoveHandler([&](const Layer& l, const AffineTransform& before) { moves.push_back({&l, before}); });
    damage.clear();
    tiling->setTransform(AffineTransform::translation(7, 0));
    tiling->setPosition({6, 5});
    EXPECT_TRUE(damage.empty());
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].first, tiling.get());
    // The transform before the first change is the position (5, 5) alone; before the second it
    // also has the shift by 7, giving (12, 5). Moving to (6, 5) then puts the area at 7 + 6 = 13.
    EXPECT_EQ(moves[0].second, AffineTransform::translation(5, 5));
    EXPECT_EQ(moves[1].second, AffineTransform::translation(12, 5));
    EXPECT_EQ(root->paintedBounds(), (Rect{{13, 5}, {10, 10}})) << "the area follows the move";
    // Deeper layers still report damage.
    moves.clear();
    // This tile sits one level below the root's sublayers, so its move is reported as damage: the
    // area it left and the one it now covers.
    tile->setPosition({1, 0});
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(damage.size(), 2u);
}

}  // namespace
}  // namespace tavrik
