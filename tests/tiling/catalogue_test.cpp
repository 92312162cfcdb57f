/*
 * Checks the catalogue of shape kinds from its enum values up to the finished figures. The first
 * tests pin raw values, the order of kinds and their display names. The next read the shared table
 * returned by figures() and compare sample entries with values worked out by hand. Two tests start
 * threads: one checks that they all get the same table, the other that they read equal derived
 * values from it. The last covers makePatterns(), which builds new objects on each call where
 * figures() hands out one table.
 */
#include "tiling/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace tavrik {
namespace {

// Raw values run from 1 to 334 without a gap, one above the enum's own index, so 0, 335 and
// negative numbers yield no kind. Inserting a kind in the middle would shift the later raw values
// and fail here.
TEST(Shapes, RawValues) {
    EXPECT_EQ(shapes::fromRawValue(1), Shapes::decagon);
    EXPECT_EQ(shapes::fromRawValue(333), Shapes::compass524);
    EXPECT_EQ(shapes::fromRawValue(334), Shapes::multi);
    EXPECT_FALSE(shapes::fromRawValue(0));
    EXPECT_FALSE(shapes::fromRawValue(335));
    EXPECT_FALSE(shapes::fromRawValue(-5));
    for (int i = 0; i < kShapesCount; ++i) EXPECT_EQ(shapes::fromRawValue(shapes::rawValue(Shapes(i))), Shapes(i));
}

// multi has a raw value but is not a real kind, so all() stops at the 333 before it.
TEST(Shapes, AllListsTheRealKindsInCaseOrder) {
    const auto& all = shapes::all();
    ASSERT_EQ(all.size(), 333u);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], Shapes(int(i)));
    EXPECT_EQ(std::count(all.begin(), all.end(), Shapes::multi), 0);
}

TEST(Shapes, DisplayNamesAreExactAndUnique) {
    std::set<std::string_view> names;
    int noBreak = 0;
    std::vector<int> withNoBreak;
    for (int i = 0; i < kShapesCount; ++i) {
        const auto name = shapes::displayName(Shapes(i));
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        // Searches for the UTF-8 bytes of the no-break space. The list of indices below pins which
        // names hold one, so swapping in an ordinary space by accident fails even though the two
        // look alike on screen.
        if (name.find("\u00a0") != std::string_view::npos) {
            ++noBreak;
            withNoBreak.push_back(i);
        }
        EXPECT_EQ(figures()[Shapes(i)].name, name);
    }
    EXPECT_EQ(withNoBreak, (std::vector<int>{3, 87, 88, 103, 120, 134, 147, 174, 184, 190, 192, 193, 201, 218, 219, 220, 254, 270,
                                             272, 299, 301}));
    EXPECT_EQ(shapes::displayName(Shapes::bowtie), "Bow\u00a0Tie");
    EXPECT_NE(shapes::displayName(Shapes::bowtie), "Bow Tie");
    EXPECT_EQ(shapes::displayName(Shapes::rhombus314), "Rhombus \u00b3\u2044\u2081\u2084");
    EXPECT_EQ(shapes::displayName(Shapes::hourglass736), "Hourglass \u2075\u2044\u2083\u2086");
    EXPECT_EQ(shapes::displayName(Shapes::reverseS), "\u01a7");
    EXPECT_EQ(shapes::displayName(Shapes::reverseN), "\u0418");
    EXPECT_EQ(shapes::displayName(Shapes::multi), "Multi");
}

TEST(FigureTable, EntriesBelongToTheirKinds) {
    const FigureTable& table = figures();
    ASSERT_EQ(table.size(), size_t(kShapesCount));
    for (int i = 0; i < kShapesCount; ++i) EXPECT_EQ(table[Shapes(i)].tool, Shapes(i));
    // Compares addresses, not contents: a table rebuilt on the second call would hold equal
    // figures at another place.
    EXPECT_EQ(&figures()[Shapes::square], &table[Shapes::square]) << "built once, shared";
}

TEST(FigureTable, KindsTheTableBuildsItself) {
    const Figure& t = figures()[Shapes::tetracontadigon];
    EXPECT_EQ(t.vertices.size(), 42u);
    EXPECT_EQ(t.dividends, std::vector<int>(42, 1));
    EXPECT_EQ(t.variantCount, 1);
    EXPECT_EQ(t.axis, Axis::edge(0));

    const Figure& tri = figures()[Shapes::tristar112];
    EXPECT_EQ(tri.dividends, (std::vector<int>{7, 1, 7, 1, 7, 1}));
    EXPECT_EQ(tri.heading, Heading::north);
    EXPECT_EQ(tri.variantCount, 2);
    // Weight 1 is the lowest present and occurs three times, and a kite takes five elements (a
    // move, three lines, a close), hence 15.
    EXPECT_EQ(tri.pattern->pathElements.size(), 15u) << "three kites from the sharpest corners";

    const Figure& h = figures()[Shapes::hexagon239];
    // The weights repeat after three, so there are three variants. Read backwards they give 2, 4,
    // 3, which is no rotation of 3, 4, 2, so the figure has no mirror axis.
    EXPECT_EQ(h.dividends, (std::vector<int>{3, 4, 2, 3, 4, 2}));
    EXPECT_EQ(h.heading, Heading::west);
    EXPECT_EQ(h.variantCount, 3);
    EXPECT_EQ(shapes::axisCount(Shapes::hexagon239), 0);

    EXPECT_EQ(figures()[Shapes::decagon].vertices.size(), 10u);
    EXPECT_EQ(figures()[Shapes::decagon].heading, Heading::south);
}

TEST(FigureTable, Lookups) {
    EXPECT_NEAR(shapes::angle(Shapes::octagon), 135, 1e-9);
    EXPECT_NEAR(shapes::area(Shapes::octagon), 2 * (1 + std::sqrt(2.0)), 1e-9);
    EXPECT_NEAR(shapes::minimumDistance(Shapes::dodecagon), 1, 1e-9);
    // Mirror lines are counted once each, not once per end: a regular twelve-sided figure has six
    // through opposite corners and six through opposite edges.
    EXPECT_EQ(shapes::axisCount(Shapes::dodecagon), 12);
    EXPECT_EQ(shapes::axisCount(Shapes::heptagon), 7);
}

TEST(FigureTable, ConcurrentFirstAccessBuildsOneTable) {
    // The table may already exist in this process; either way every thread sees the same one.
    std::vector<const FigureTable*> seen(8);
    std::vector<std::thread> threads;
    // The vector already has its full size and each thread writes only its own slot, so no lock is
    // needed; i is captured by value because the loop goes on changing it.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &figures(); });
    for (auto& t : threads) t.join();
    for (const FigureTable* t : seen) EXPECT_EQ(t, seen[0]);
}

// Every derived value of every figure, folded into numbers to compare.
std::vector<double> derivedValues(const Figure& f) {
    std::vector<double> out{f.center().x, f.center().y, f.middle().x, f.middle().y, f.radius(), f.area(), f.minimumDistance(),
                            f.angle(), double(f.concave()), double(f.angles().size()), double(f.vertexAxes().size()),
                            double(f.edgeAxes().size()), f.path().boundingBox().maxX(), f.ballsPath().boundingBox().maxX(),
                            f.ballsPath2().boundingBox().maxY(), f.ballsPath3().boundingBox().minX(), f.bezierPath().boundingBox().minY(),
                            f.pattern->path().boundingBox().maxX(), f.starPattern->path2().boundingBox().minY(),
                            f.image().size.width, f.toolbarImage().size.height};
    for (const Vertex& p : f.points()) out.push_back(p.x + p.y);
    return out;
}

// Catalogue figures are finished before any thread sees them: threads that
// read every value of every kind at once write nothing (the thread sanitizer
// would see it) and all agree.
TEST(FigureTable, FiguresAreReadFromAnyThreadWithoutWrites) {
    const FigureTable& table = figures();
    std::vector<std::vector<std::vector<double>>> seen(6);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            // Each thread starts 57 kinds after the one before it, so that different figures are
            // read at the same moment.
            for (int i = 0; i < kShapesCount; ++i) seen[t].push_back(derivedValues(table[Shapes((i + int(t) * 57) % kShapesCount)]));
            // Puts kind 0 back in front so that the lists can be compared. Thread 1 began at kind
            // 57, so kind 0 sits at kShapesCount - 57, and that is the shift; the outer remainder
            // makes thread 0's shift zero.
            std::rotate(seen[t].begin(), seen[t].begin() + long((kShapesCount - int(t) * 57 % kShapesCount) % kShapesCount), seen[t].end());
        });
    for (auto& t : threads) t.join();
    // Exact equality of doubles is meant, as every thread reads the same stored values. A NaN
    // among them would fail too, since it does not equal itself.
    for (size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
    for (int i = 0; i < kShapesCount; ++i) EXPECT_TRUE(table[Shapes(i)].isFinished()) << shapes::caseName(Shapes(i));
}

TEST(AnglePatterns, OneEmptyPatternPerRealKind) {
    const auto patterns = makePatterns();
    ASSERT_EQ(patterns.size(), 333u);
    for (const auto& p : patterns) {
        EXPECT_EQ(p->angle, 0);
        EXPECT_EQ(p->angle2, 0);
        EXPECT_TRUE(p->pathElements.empty());
        EXPECT_TRUE(p->pathElements2.empty());
    }
    // The first list is still alive, so its address cannot have been reused and a different
    // pointer does mean a different object.
    EXPECT_NE(makePatterns()[332].get(), patterns[332].get()) << "new objects every call";
}

}  // namespace
}  // namespace tavrik
