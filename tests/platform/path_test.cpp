#include "platform/path.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

Path square() { return PathBuilder().moveTo({0, 0}).lineTo({2, 0}).lineTo({2, 2}).lineTo({0, 2}).close().build(); }

TEST(Path, CopiesShareOneElementList) {
    const Path a = square();
    const Path b = a;
    EXPECT_TRUE(a.sameAs(b));
    EXPECT_FALSE(a.sameAs(square()));
    EXPECT_EQ(a, square());
    EXPECT_TRUE(Path().isEmpty());
    EXPECT_TRUE(Path().boundingBox().isNull());
}

TEST(Path, EllipseBoundingBoxIsItsRectangle) {
    const Rect r{{-1, 3}, {4, 2}};
    const Path e = PathBuilder().addEllipse(r).build();
    const Rect box = e.boundingBox();
    EXPECT_NEAR(box.minX(), r.minX(), 1e-12);
    EXPECT_NEAR(box.maxX(), r.maxX(), 1e-12);
    EXPECT_NEAR(box.minY(), r.minY(), 1e-12);
    EXPECT_NEAR(box.maxY(), r.maxY(), 1e-12);
    EXPECT_TRUE(e.contains({1, 4}));
    EXPECT_FALSE(e.contains({-0.9, 3.1}));  // inside the box corner, outside the ellipse
}

TEST(Path, FillRulesDifferForNestedSameDirectionRings) {
    // Two rings turning the same way: the inner one is a hole only by even-odd.
    PathBuilder b;
    b.addPath(square());
    b.moveTo({0.5, 0.5}).lineTo({1.5, 0.5}).lineTo({1.5, 1.5}).lineTo({0.5, 1.5}).close();
    const Path p = b.build();
    EXPECT_TRUE(p.contains({1, 1}, FillRule::nonZero));
    EXPECT_FALSE(p.contains({1, 1}, FillRule::evenOdd));
    EXPECT_TRUE(p.contains({0.25, 1}, FillRule::evenOdd));
    EXPECT_FALSE(p.contains({3, 1}, FillRule::nonZero));
}

TEST(Path, OpenSubpathIsClosedForContainment) {
    const Path open = PathBuilder().moveTo({0, 0}).lineTo({2, 0}).lineTo({0, 2}).build();
    EXPECT_TRUE(open.contains({0.5, 0.5}));
}

TEST(Path, TransformedCopyMapsEveryPointAndLeavesTheOriginal) {
    const Path a = PathBuilder().moveTo({1, 0}).cubicTo({1, 1}, {2, 1}, {2, 0}).close().build();
    const Path b = a.transformed(AffineTransform::translation(10, 20));
    ASSERT_EQ(b.elements().size(), 3u);
    EXPECT_EQ(b.elements()[0].points[0], (Point{11, 20}));
    EXPECT_EQ(b.elements()[1].points[1], (Point{12, 21}));
    EXPECT_EQ(a.elements()[0].points[0], (Point{1, 0}));
    EXPECT_NEAR(b.boundingBox().maxY(), 20.75, 1e-12);  // the curve's top, below its control points
}

}  // namespace
}  // namespace tavrik
