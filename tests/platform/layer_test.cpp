#include "platform/layer.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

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
    EXPECT_DEATH(child->addSublayer(root), "ancestor");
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
    EXPECT_EQ(root->paintedBounds(), (Rect{{98.5, -1.5}, {13, 13}}));
    container->setHidden(true);
    EXPECT_TRUE(root->paintedBounds().isNull());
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
    EXPECT_EQ(damage.back(), (Rect{{2, 2}, {2, 2}}));
    damage.clear();
    tile->setPath(square(5, 5, 1));  // the old area and the new one
    ASSERT_EQ(damage.size(), 2u);
    EXPECT_EQ(damage[0], (Rect{{2, 2}, {2, 2}}));
    EXPECT_EQ(damage[1], (Rect{{10, 10}, {2, 2}}));
    damage.clear();
    tile->setFillColor(Color::black());  // unchanged: nothing to repaint
    EXPECT_TRUE(damage.empty());
    container->setHidden(true);
    damage.clear();
    tile->setPath(square(0, 0, 1));
    EXPECT_TRUE(damage.empty()) << "changes inside a hidden container show nothing";
}

}  // namespace
}  // namespace tavrik
