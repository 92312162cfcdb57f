/*
 * Checks that a picture reads back as one colour per pixel and that, as a layer's contents, it
 * fills the layer's bounds and reports its old and new areas when they move.
 */
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/layer.h"

namespace tavrik {
namespace {

TEST(Bitmap, ColoursByColumnAndRowNoneOutside) {
    // 2 by 1: red then half-transparent blue.
    const Bitmap b(2, 1, {255, 0, 0, 255, 0, 0, 255, 51});
    EXPECT_EQ(b.colorAt(0, 0), (Color{1, 0, 0, 1}));
    // Bytes become 0 to 1 by dividing by 255, so the alpha 51 reads as 0.2.
    EXPECT_EQ(b.colorAt(1, 0), (Color{0, 0, 1, 0.2f}));
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 1}, {0, -1}}) EXPECT_FALSE(b.colorAt(x, y)) << x << "," << y;
    // Two by two pixels at four bytes each need 16 bytes; four are given.
    const Bitmap wrong(2, 2, {0, 0, 0, 255});
    EXPECT_EQ(wrong.pixelsWide(), 0) << "a buffer of the wrong size gives an empty bitmap";
    EXPECT_FALSE(wrong.colorAt(0, 0));
}

TEST(LayerContents, APictureFillsTheBoundsAndItsChangesAreDamage) {
    auto root = Layer::make();
    auto layer = ShapeLayer::make();
    root->addSublayer(layer);
    std::vector<Rect> damage;
    root->setDamageHandler([&](const Rect& r) { damage.push_back(r); });
    layer->setBounds(Rect{{0, 0}, {10, 5}});
    EXPECT_TRUE(layer->paintedBounds().isNull()) << "bounds alone draw nothing";
    layer->setContents(std::make_shared<Bitmap>(1, 1, std::vector<uint8_t>{1, 2, 3, 255}));
    EXPECT_EQ(layer->paintedBounds(), (Rect{{0, 0}, {10, 5}}));
    ASSERT_FALSE(damage.empty());
    // Drops what setting the picture reported, so the count below covers the move of the bounds
    // alone.
    damage.clear();
    layer->setBounds(Rect{{-10, 0}, {10, 5}});
    ASSERT_EQ(damage.size(), 2u) << "where it was and where it is";
    EXPECT_EQ(damage[0], (Rect{{0, 0}, {10, 5}}));
    EXPECT_EQ(damage[1], (Rect{{-10, 0}, {10, 5}}));
}

}  // namespace
}  // namespace tavrik
