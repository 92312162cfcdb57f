/*
 * Pins down the plane geometry under the tiling: turn direction, point in polygon, edge midpoints,
 * headings, boxes and grid cells. The tests share no state, so their order does not matter.
 * Several loop over a table whose rows carry a text or value that is printed on failure. The rows
 * sit on borderline values: a point exactly on an edge, a cross product equal to the tolerance, a
 * coordinate that is not a number.
 */
#include "tiling/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavrik {
namespace {

struct OrientationCase {
    Vertex a, b, c;
    Orientation expected;
    const char* why;
};

// Nearly equal points are colinear whatever the cross product says: with b = (3, 3) and c =
// (3.001, 3) it is 3*3 - 3*3.001 = -0.003, beyond the tolerance of 1/512 (about 0.00195). 1/512 is
// exact in binary, so its row really tests that the comparison is inclusive.
TEST(Orientation, Table) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const OrientationCase cases[] = {
        {{0, 0}, {1, 0}, {0.5, 0.001}, Orientation::colinear, "cross product within the tolerance"},
        {{0, 0}, {1, 0}, {0.5, 0.01}, Orientation::left, "counter-clockwise turn"},
        {{0, 0}, {1, 0}, {0.5, -0.01}, Orientation::right, "clockwise turn"},
        {{0, 0}, {0.001, 0}, {0, 5}, Orientation::colinear, "a and b are the same point"},
        {{0, 0}, {3, 3}, {0.001, 0.001}, Orientation::colinear, "a and c are the same point"},
        {{0, 0}, {3, 3}, {3.001, 3}, Orientation::colinear, "b and c are the same point"},
        {{0, 0}, {1, 0}, {0.5, 1.0 / 512}, Orientation::colinear, "exactly the tolerance is still collinear"},
        {{0, 0}, {1, 0}, {nan, 1}, Orientation::colinear, "not a number"},
    };
    for (const auto& c : cases) EXPECT_EQ(orientation(c.a, c.b, c.c), c.expected) << c.why;
}

// Left and bottom edges belong to the square, right and top edges do not. Squares side by side
// therefore claim a shared edge point once: (1, 0.5) is outside this one but inside its right-hand
// neighbour.
TEST(PolygonContains, UnitSquareTable) {
    const std::vector<Vertex> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        double x, y;
        bool inside;
        const char* why;
    };
    const Case cases[] = {
        {0.5, 0.5, true, "centre"},
        {0.5, 1.5, false, "above"},
        {1.5, 0.5, false, "right"},
        {0, 0.5, true, "left edge: the crossing lies strictly to the right"},
        {1, 0.5, false, "right edge: no crossing strictly to the right"},
        {0.5, 0, true, "bottom edge: the sides reach strictly above"},
        {0.5, 1, false, "top edge: no end strictly above"},
    };
    for (const auto& c : cases) EXPECT_EQ(polygonContains(square, c.x, c.y), c.inside) << c.why;
    EXPECT_FALSE(polygonContains({}, 0, 0));
}

TEST(PolygonContains, ConcaveOutline) {
    // A U shape: the notch between the arms is outside.
    const std::vector<Vertex> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // At y = 2 the upright sides are x = 0, 1, 2 and 3. From x = 0.5 three lie to the right, from
    // 2.5 one, from 1.5 two, and an even count means outside.
    EXPECT_TRUE(polygonContains(u, 0.5, 2));
    EXPECT_TRUE(polygonContains(u, 2.5, 2));
    EXPECT_FALSE(polygonContains(u, 1.5, 2));
    EXPECT_TRUE(polygonContains(u, 1.5, 0.5));
}

TEST(EdgeMidpoint, LastEdgeClosesToVertexZero) {
    const std::vector<Vertex> triangle{{0, 0}, {1, 0}, {0.5, 1}};
    EXPECT_EQ(edgeMidpoint(triangle, 0), (Vertex{0.5, 0}));
    // Edge 2 runs from (0.5, 1) back to (0, 0), hence (0.25, 0.5).
    EXPECT_EQ(edgeMidpoint(triangle, 2), (Vertex{0.25, 0.5}));
}

TEST(EdgeMidpointDeathTest, BadIndexStops) {
    const std::vector<Vertex> triangle{{0, 0}, {1, 0}, {0.5, 1}};
    // The index equals the vertex count here, the first value out of range; an empty outline has
    // no valid index, so even 0 stops.
    EXPECT_DEATH(edgeMidpoint(triangle, 3), "edge index");
    EXPECT_DEATH(edgeMidpoint(triangle, -1), "edge index");
    EXPECT_DEATH(edgeMidpoint({}, 0), "edge index");
}

TEST(Vertex, EqualityIsExact) {
    const Vertex a{0.1, 2};
    EXPECT_EQ(a, (Vertex{0.1, 2}));
    // The very next double after 0.1 already differs: equality has no tolerance, unlike
    // orientation.
    EXPECT_NE(a, (Vertex{std::nextafter(0.1, 1.0), 2}));
    const Vertex n{std::numeric_limits<double>::quiet_NaN(), 0};
    EXPECT_NE(n, n);
}

// Angles are radians counter-clockwise from east and run on past pi instead of turning negative:
// southWest is 5/4 pi, southEast 7/4 pi.
TEST(Heading, DrawingAngles) {
    EXPECT_DOUBLE_EQ(drawingAngle(Heading::east), 0);
    EXPECT_DOUBLE_EQ(drawingAngle(Heading::north), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(drawingAngle(Heading::west), 3.141592653589793);
    EXPECT_DOUBLE_EQ(drawingAngle(Heading::southWest), 3.9269908169872414);
    EXPECT_DOUBLE_EQ(drawingAngle(Heading::south), 4.71238898038469);
    EXPECT_DOUBLE_EQ(drawingAngle(Heading::southEast), 5.497787143782138);
}

// Edges count as shared for touching, not for holding a point; a coordinate
// that is not a number answers no to both.
TEST(Box, TouchingHoldingAndFiniteness) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Box unit{{0, 0}, {1, 1}};
    const struct {
        Box other;
        bool touches;
        const char* why;
    } pairs[] = {
        {{{0.5, 0.5}, {2, 2}}, true, "overlapping"},
        {{{1, 0}, {2, 1}}, true, "sharing an edge"},
        {{{1, 1}, {2, 2}}, true, "sharing a corner"},
        {{{1.0001, 0}, {2, 1}}, false, "apart in x"},
        {{{0, -2}, {1, -0.5}}, false, "apart in y"},
        {{{0.2, 0.2}, {0.3, 0.3}}, true, "inside"},
        {{{nan, 0}, {2, 1}}, false, "not a number"},
        {{{-inf, -inf}, {inf, inf}}, true, "the whole plane"},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(unit.touches(p.other), p.touches) << p.why;
        // Touching must be symmetric, also when the box that is not a number is the one asked.
        EXPECT_EQ(p.other.touches(unit), p.touches) << p.why << ", the other way";
    }
    EXPECT_TRUE(unit.strictlyContains({0.5, 0.5}));
    for (const Vertex v : {Vertex{0, 0.5}, Vertex{1, 0.5}, Vertex{0.5, 1}, Vertex{nan, 0.5}, Vertex{2, 2}})
        EXPECT_FALSE(unit.strictlyContains(v)) << v.x << "," << v.y;
    EXPECT_TRUE(unit.finite());
    EXPECT_FALSE((Box{{0, 0}, {inf, 1}}.finite()));
    EXPECT_FALSE((Box{{nan, 0}, {1, 1}}.finite()));
}

// Cells round down, so -0.5 falls in cell -1, not 0. Quotients too large for a cell number are
// clamped to 4e18 either way, which fits a long long; converting 1e300 directly would be
// undefined. Not a number goes to the low end.
TEST(Geometry, GridCellsOfUnreachableCoordinates) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double coordinate;
        long long cell;
    } cases[] = {{2.5, 2}, {-0.5, -1}, {std::numeric_limits<double>::quiet_NaN(), -4000000000000000000},
                 {inf, 4000000000000000000}, {-inf, -4000000000000000000}, {1e300, 4000000000000000000}, {-1e300, -4000000000000000000}};
    for (const auto& c : cases) EXPECT_EQ(gridCell(c.coordinate, 1), c.cell) << c.coordinate;
}

}  // namespace
}  // namespace tavrik
