/*
 * Checks the display modes as a small state machine: the properties of each mode and the two steps
 * that lead from one mode to the next. One test fixes the raw values, one spells out each mode in
 * a table, and the last walks the cycles from every mode. The table catches a wrong single step,
 * the walk a cycle that fails to close.
 */
#include "tiling/modes.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

using namespace pattern_mode;

TEST(PatternMode, RawValues) {
    EXPECT_FALSE(fromRawValue(0));
    EXPECT_FALSE(fromRawValue(16));
    EXPECT_FALSE(fromRawValue(-1));
    EXPECT_EQ(fromRawValue(5), PatternMode::shape);
    EXPECT_EQ(fromRawValue(15), PatternMode::shapeAndAngle2);
    // Raw values start at 1 while the enumerators start at 0, so the loop covers 1 to 15 and
    // checks the round trip.
    for (int i = 0; i < kPatternModeCount; ++i) EXPECT_EQ(rawValue(*fromRawValue(i + 1)), i + 1);
    EXPECT_FALSE(shape_mode::fromRawValue(6));
    EXPECT_FALSE(shape_mode::fromRawValue(0));
    EXPECT_EQ(shape_mode::fromRawValue(1), ShapeMode::polygon);
    EXPECT_EQ(shape_mode::fromRawValue(5), ShapeMode::smallerBallsLinePolygon);
}

TEST(PatternMode, TableOfProperties) {
    struct Row {
        PatternMode mode;
        bool tiles, lines;
        // Set even for modes that show no lines, since it decides which lines the next step brings
        // in: shapeNoAngle goes to shapeAndAngle, shape to shapeAndPattern.
        LinesMode family;
        bool doubled;
        PatternMode nextPattern, nextLines;
    };
    using P = PatternMode;
    using L = LinesMode;
    const Row rows[] = {
        {P::shapeAndPattern, true, true, L::pattern, false, P::pattern, P::shapeAndStarPattern},
        {P::shapeAndStarPattern, true, true, L::starPattern, false, P::starPattern, P::shapeAndAngle},
        {P::pattern, false, true, L::pattern, false, P::pattern2, P::starPattern},
        {P::starPattern, false, true, L::starPattern, false, P::starPattern2, P::angle},
        {P::shape, true, false, L::pattern, false, P::shapeAndPattern, P::shapeNoStarPattern},
        {P::shapeNoStarPattern, true, false, L::starPattern, false, P::shapeAndStarPattern, P::shapeNoAngle},
        {P::shapeAndPattern2, true, true, L::pattern, true, P::shape, P::shapeAndStarPattern2},
        {P::shapeAndStarPattern2, true, true, L::starPattern, true, P::shapeNoStarPattern, P::shapeAndAngle2},
        {P::pattern2, false, true, L::pattern, true, P::shapeAndPattern2, P::starPattern2},
        {P::starPattern2, false, true, L::starPattern, true, P::shapeAndStarPattern2, P::angle2},
        {P::shapeNoAngle, true, false, L::angle, false, P::shapeAndAngle, P::shape},
        {P::shapeAndAngle, true, true, L::angle, false, P::angle, P::shapeAndPattern},
        {P::angle, false, true, L::angle, false, P::angle2, P::pattern},
        {P::angle2, false, true, L::angle, true, P::shapeAndAngle2, P::pattern2},
        {P::shapeAndAngle2, true, true, L::angle, true, P::shapeNoAngle, P::shapeAndPattern2},
    };
    for (const Row& r : rows) {
        // Adds the mode's raw value to a failure message, which would otherwise not tell the rows
        // apart.
        SCOPED_TRACE(rawValue(r.mode));
        EXPECT_EQ(showsTiles(r.mode), r.tiles);
        EXPECT_EQ(showsLines(r.mode), r.lines);
        EXPECT_EQ(lineFamily(r.mode), r.family);
        EXPECT_EQ(doubleLines(r.mode), r.doubled);
        EXPECT_EQ(nextPattern(r.mode), r.nextPattern);
        EXPECT_EQ(nextLines(r.mode), r.nextLines);
    }
}

TEST(PatternMode, CyclesReturnAndKeepTheirFamilyOrPosition) {
    for (int i = 0; i < kPatternModeCount; ++i) {
        const PatternMode m = PatternMode(i);
        PatternMode p = m, l = m;
        // The 15 modes form a grid of three families by five positions. Pattern steps move along
        // the positions, for example shape, shapeAndPattern, pattern, pattern2, shapeAndPattern2
        // and back to shape; line steps move along the families.
        for (int k = 0; k < 5; ++k) {
            p = nextPattern(p);
            EXPECT_EQ(lineFamily(p), lineFamily(m)) << "next pattern stays in the family";
        }
        for (int k = 0; k < 3; ++k) {
            l = nextLines(l);
            EXPECT_EQ(showsTiles(l), showsTiles(m)) << "next lines keeps the position";
            EXPECT_EQ(doubleLines(l), doubleLines(m));
        }
        // A mode that stepped to itself would also pass here; the table above rules that out.
        EXPECT_EQ(p, m);
        EXPECT_EQ(l, m);
    }
}

}  // namespace
}  // namespace tavrik
