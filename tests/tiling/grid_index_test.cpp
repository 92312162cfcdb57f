/*
 * Checks the grid that files items under square cells and hands back those whose cells a query
 * reaches. Items go in by box, landing in every cell the box covers, or by a single cell; they
 * come out through a box query or a search around one cell. Results are compared with a
 * brute-force pass over the inputs. The grid narrows candidates by cell only, so a caller still
 * has to test the real distance or overlap.
 */
#include "tiling/grid_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace tavrik {
namespace {

// Inclusive on every side, so boxes that merely share an edge or corner overlap.
bool overlaps(const Box& a, const Box& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y &&
           a.max.y >= b.min.y;
}

// Boxes on and across cell lines, on both sides of zero, one far beyond the
// range of the cells.
const std::vector<Box> kBoxes = {
    {{0, 0}, {1, 1}},          {{0.5, 0.5}, {0.9, 0.9}}, {{-1, -1}, {-0.001, -0.001}}, {{-2.5, 0.2}, {0.1, 0.3}},
    {{3, 3}, {3, 3}},          {{2.99, 2.99}, {3.01, 3.01}}, {{-0.5, 4}, {5.5, 4.5}},   {{1e300, 1e300}, {2e300, 2e300}},
    {{10, -10}, {12, -8}},
};

TEST(GridIndex, BoxQueriesFindEveryOverlapAndOnlySharedCells) {
    for (const double size : {1.0, 0.7, 2.5}) {
        GridIndex<size_t> grid(size);
        for (size_t i = 0; i < kBoxes.size(); ++i) grid.insert(kBoxes[i], i);
        const Box queries[] = {
            {{0, 0}, {0, 0}},   {{0.95, 0.95}, {3.2, 3.2}}, {{-3, -3}, {-1.5, 0.25}}, {{4, 4.2}, {4.1, 4.3}},
            {{20, 20}, {21, 21}}, {{1.5e300, 1.5e300}, {1.5e300, 1.5e300}}, {{11, -9}, {11, -9}},
        };
        for (const Box& q : queries) {
            // A set, because a box spanning several cells is reported once for each cell it shares
            // with the query.
            std::set<size_t> found;
            grid.forEachIn(q, [&](size_t i) { found.insert(i); });
            for (size_t i = 0; i < kBoxes.size(); ++i) {
                const Box& b = kBoxes[i];
                if (overlaps(b, q)) {
                    EXPECT_TRUE(found.count(i)) << "size " << size << ", box " << i << " overlaps";
                }
                // A box comes back only if it shares a cell with the query.
                const auto cell = [&](double v) { return gridCell(v, size); };
                const bool shares = cell(b.min.x) <= cell(q.max.x) && cell(b.max.x) >= cell(q.min.x) &&
                                    cell(b.min.y) <= cell(q.max.y) && cell(b.max.y) >= cell(q.min.y);
                // Sharing a cell is weaker than overlapping: at size 1, box 1 ends at 0.9 and the
                // second query starts at 0.95, yet both reach cell 0, so the box must be reported.
                EXPECT_EQ(found.count(i) == 1, shares) << "size " << size << ", box " << i;
            }
        }
    }
}

TEST(GridIndex, CellsComeColumnByColumnAndItemsInInsertionOrder) {
    GridIndex<char> grid(1);
    grid.insert(grid.cellOf(1.5, 0.5), 'd');
    grid.insert(grid.cellOf(0.5, 1.5), 'b');
    grid.insert(grid.cellOf(0.5, 0.5), 'a');
    grid.insert(grid.cellOf(1.5, 1.5), 'e');
    grid.insert(grid.cellOf(0.2, 1.2), 'c');
    std::string order;
    grid.forEachIn(Box{{0, 0}, {1.9, 1.9}}, [&](char c) { order += c; });
    // Column 0 gives a, then b and c from cell (0, 1) as inserted; column 1 gives d, then e.
    EXPECT_EQ(order, "abcde");
    // An item put in every cell of its box comes once per cell it shares with the query.
    GridIndex<char> spread(1);
    spread.insert(Box{{0, 0}, {2.5, 0.5}}, 'x');
    int count = 0;
    spread.forEachIn(Box{{1, 0}, {5, 0}}, [&](char) { ++count; });
    // The item fills columns 0 to 2 and the query columns 1 to 5, so columns 1 and 2 each report
    // it.
    EXPECT_EQ(count, 2);
}

TEST(GridIndex, NearFindsEveryPointWithinACell) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Vertex> points = {{0, 0},     {0.24, 0},  {0.26, 0.01}, {-0.1, -0.1}, {0.49, 0.49},
                                        {5, 5},     {5.2, 4.9}, {-3, 2},      {1e300, 0},   {2e300, 0},
                                        {inf, nan}, {nan, nan}};
    constexpr double kSize = 0.25;
    GridIndex<size_t> grid(kSize);
    for (size_t i = 0; i < points.size(); ++i) grid.insert(grid.cellOf(points[i]), i);
    for (const Vertex& p : points) {
        std::multiset<size_t> found;
        grid.forEachNear(grid.cellOf(p), [&](size_t i) { found.insert(i); });
        for (size_t i = 0; i < points.size(); ++i) {
            const double d = std::hypot(points[i].x - p.x, points[i].y - p.y);
            EXPECT_LE(found.count(i), 1u);
            // Points less than a cell apart differ by at most one cell per axis: 0.24 and 0.26 lie
            // in cells 0 and 1. Distances that are infinite or not a number fail this test,
            // leaving only the at-most-once check.
            if (d < kSize) {
                EXPECT_EQ(found.count(i), 1u) << p.x << "," << p.y << " misses " << i;
            }
        }
    }
    // Points no cell reaches share the outermost cells and still find each other.
    std::multiset<size_t> far;
    grid.forEachNear(grid.cellOf(1e300, 0), [&](size_t i) { far.insert(i); });
    // Point 10 is also infinitely far right, but its y is not a number and falls in the lowest
    // row, away from row 0.
    EXPECT_EQ(far, (std::multiset<size_t>{8, 9}));
}

}  // namespace
}  // namespace tavrik
