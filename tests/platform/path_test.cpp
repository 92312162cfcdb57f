/*
 * Checks how paths are built, compared, measured, hit-tested and moved. PathBuilder gathers
 * elements and build turns them into a Path; copies share one element list, so sameAs asks about
 * identity where == asks about contents. A path is moved either by transformed or by placed, which
 * takes a shared placement, and the randomised test runs both side by side and expects the same
 * answers.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tavrik {
namespace {

// Each call builds a new element list, so two squares are equal without being the same.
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
    // Origin and size: x runs from -1 to 3 and y from 3 to 5, so the centre is (1, 4) and the half
    // axes are 2 and 1.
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
    // The square ended with close, so this moveTo starts a second ring, turning the same way as
    // the first.
    b.moveTo({0.5, 0.5}).lineTo({1.5, 0.5}).lineTo({1.5, 1.5}).lineTo({0.5, 1.5}).close();
    const Path p = b.build();
    // Both rings surround (1, 1), giving a winding number of 2: not zero, hence inside, but even,
    // hence outside by the other rule. At (0.25, 1) only the outer ring counts.
    EXPECT_TRUE(p.contains({1, 1}, FillRule::nonZero));
    EXPECT_FALSE(p.contains({1, 1}, FillRule::evenOdd));
    EXPECT_TRUE(p.contains({0.25, 1}, FillRule::evenOdd));
    EXPECT_FALSE(p.contains({3, 1}, FillRule::nonZero));
}

TEST(Path, OpenSubpathIsClosedForContainment) {
    const Path open = PathBuilder().moveTo({0, 0}).lineTo({2, 0}).lineTo({0, 2}).build();
    // The edge supplied is the one from (0, 2) back to (0, 0); the point lies inside that
    // triangle.
    EXPECT_TRUE(open.contains({0.5, 0.5}));
}

TEST(Path, TransformedCopyMapsEveryPointAndLeavesTheOriginal) {
    const Path a = PathBuilder().moveTo({1, 0}).cubicTo({1, 1}, {2, 1}, {2, 0}).close().build();
    const Path b = a.transformed(AffineTransform::translation(10, 20));
    ASSERT_EQ(b.elements().size(), 3u);
    EXPECT_EQ(b.elements()[0].points[0], (Point{11, 20}));
    // Element 1 is the curve and its points[1] the second control point, (2, 1) before the move.
    EXPECT_EQ(b.elements()[1].points[1], (Point{12, 21}));
    EXPECT_EQ(a.elements()[0].points[0], (Point{1, 0}));
    // With heights 0, 1, 1, 0 the curve peaks halfway at 3/8 + 3/8 = 0.75, moved up by 20.
    EXPECT_NEAR(b.boundingBox().maxY(), 20.75, 1e-12);  // the curve's top, below its control points
}

// A placed path against the same elements transformed: the same points,
// box, containment, copies and continuations, on random paths and
// transforms; paths placed by one placement share it, and nothing else.
TEST(Path, PlacedLiesWhereTransformedLies) {
    // A fixed seed repeats the same rounds on each run with the same library, so a failing round
    // number can be looked up again.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    const auto point = [&] { return Point{coordinate(random), coordinate(random)}; };
    for (int round = 0; round < 200; ++round) {
        PathBuilder b;
        const int elements = 1 + int(random() % 9);
        // Gives the first random element a current point. Later ones may follow a close directly,
        // without a new moveTo.
        b.moveTo(point());
        for (int k = 0; k < elements; ++k) {
            switch (random() % 4) {
            case 0: b.lineTo(point()); break;
            case 1: b.cubicTo(point(), point(), point()); break;
            case 2: b.close(); break;
            case 3: b.moveTo(point()); break;
            }
        }
        const Path source = b.build();
        // The scale lies between 1 and 4, so the transform never collapses the path to a point or
        // a line.
        const double angle = coordinate(random), scale = 1 + std::abs(coordinate(random));
        const AffineTransform t{scale * std::cos(angle), scale * std::sin(angle), -scale * std::sin(angle),
                                scale * std::cos(angle), coordinate(random) * 100, coordinate(random) * 100};
        const auto placement = std::make_shared<const PathPlacement>(t);
        const Path placed = source.placed(placement), transformed = source.transformed(t);
        EXPECT_TRUE(placed == transformed) << "round " << round;
        EXPECT_TRUE(transformed == placed) << "round " << round;
        EXPECT_EQ(placed.size(), transformed.size());
        EXPECT_EQ(placed.boundingBox(), transformed.boundingBox()) << "round " << round;
        for (int k = 0; k < 20; ++k) {
            // Drawn in the source's coordinates and then mapped, so that it lands near the moved
            // path; an unmapped point would mostly miss one shifted by up to 300 units.
            const Point p = t.apply(point());
            for (FillRule rule : {FillRule::nonZero, FillRule::evenOdd})
                EXPECT_EQ(placed.contains(p, rule), transformed.contains(p, rule)) << "round " << round;
        }
        const AffineTransform u = AffineTransform::translation(0.5, -2);
        EXPECT_TRUE(placed.transformed(u) == transformed.transformed(u)) << "round " << round;
        // Building on from a placed path must start from the points where it lies, not from those
        // of its source.
        EXPECT_TRUE(PathBuilder(placed).build() == transformed) << "round " << round;
        EXPECT_TRUE(PathBuilder().addPath(placed, u).build() == transformed.transformed(u)) << "round " << round;
        ASSERT_EQ(placed.elements().size(), transformed.elements().size());
        for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed.elements()[i], transformed.elements()[i]) << "round " << round;
        EXPECT_TRUE(placed.sameAs(source.placed(placement)));
        // An equal transform in another placement object is not enough: sameAs goes by the shared
        // placement itself, not by its value.
        EXPECT_FALSE(placed.sameAs(source.placed(std::make_shared<const PathPlacement>(t))));
        EXPECT_FALSE(placed.sameAs(source));
        EXPECT_TRUE(source.elements().data() != placed.elements().data()) << "the source keeps its own points";
    }
}

}  // namespace
}  // namespace tavrik
