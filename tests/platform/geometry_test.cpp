/*
 * Checks the affine transform and rectangle arithmetic by following points through it: order of
 * concatenation, inversion, the singular case, unions with the null rectangle and bounds after a
 * rotation. Results that pass through a rotation are compared with a tolerance, the others
 * exactly.
 */
#include "platform/geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tavrik {
namespace {

// Sine and cosine round, so a quarter turn does not land on whole numbers; exact comparison would
// fail on results that are right.
void expectNear(Point p, Point q) {
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
}

TEST(AffineTransform, ConcatAppliesFirstThenSecond) {
    const auto move = AffineTransform::translation(3, 0);
    const auto turn = AffineTransform::rotation(std::numbers::pi / 2);
    // Move then turn: (1,0) -> (4,0) -> (0,4).
    expectNear(AffineTransform::concat(move, turn).apply({1, 0}), {0, 4});
    // Turn then move: (1,0) -> (0,1) -> (3,1).
    expectNear(AffineTransform::concat(turn, move).apply({1, 0}), {3, 1});
}

TEST(AffineTransform, InverseUndoesTheTransform) {
    // Flips, scales unevenly, turns and moves, so that an inverse that got one part or their order
    // wrong shows up.
    const auto t = AffineTransform::concat(AffineTransform::concat(AffineTransform::scaling(20, -20), AffineTransform::rotation(0.7)),
                                           AffineTransform::translation(-5, 12));
    const auto inv = t.inverted();
    for (Point p : {Point{0, 0}, Point{1, 0}, Point{-3.5, 8.25}}) expectNear(inv.apply(t.apply(p)), p);
    const auto both = AffineTransform::concat(t, inv);
    expectNear({both.a, both.b}, {1, 0});
    expectNear({both.c, both.d}, {0, 1});
    expectNear({both.tx, both.ty}, {0, 0});
}

TEST(AffineTransform, SingularTransformIsNotInverted) {
    // The determinant is 1 * 4 - 2 * 2 = 0: the plane collapses onto a line, and inverted() hands
    // the transform back unchanged.
    const AffineTransform flat{1, 2, 2, 4, 5, 6};
    EXPECT_FALSE(flat.isInvertible());
    EXPECT_EQ(flat.inverted(), flat);
}

TEST(Rect, UnionIgnoresTheNullRectangle) {
    const Rect r{{1, 2}, {3, 4}};
    EXPECT_EQ(Rect::null().united(r), r);
    EXPECT_EQ(r.united(Rect::null()), r);
    const Rect u = r.united({{-1, 5}, {1, 10}});
    // x runs from -1 to 1 + 3 = 4 and y from 2 to 5 + 10 = 15, hence 5 by 13.
    EXPECT_EQ(u, (Rect{{-1, 2}, {5, 13}}));
    EXPECT_FALSE(Rect::null().intersects(r));
}

TEST(AffineTransform, RectIsBoundedAfterRotation) {
    // The corners land at (0, 0), (0.707, 0.707), (0, 1.414) and (-0.707, 0.707); the result is
    // the upright box around them.
    const Rect r = AffineTransform::rotation(std::numbers::pi / 4).applyToRect({{0, 0}, {1, 1}});
    EXPECT_NEAR(r.minX(), -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(r.maxX(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(r.minY(), 0, 1e-12);
    EXPECT_NEAR(r.maxY(), std::sqrt(2.0), 1e-12);
}

}  // namespace
}  // namespace tavrik
