#pragma once

// How a tiling is drawn: which line family over the tiles, and how the tiles
// themselves are shown. Raw values (case index + 1) are what documents store.

#include <array>
#include <cstdint>
#include <optional>

namespace tavrik {

enum class PatternMode {
    shapeAndPattern,
    shapeAndStarPattern,
    pattern,
    starPattern,
    shape,
    shapeNoStarPattern,
    shapeAndPattern2,
    shapeAndStarPattern2,
    pattern2,
    starPattern2,
    shapeNoAngle,
    shapeAndAngle,
    angle,
    angle2,
    shapeAndAngle2,
};

inline constexpr int kPatternModeCount = 15;

// The line family of a pattern mode.
enum class LinesMode { pattern, starPattern, angle };

enum class ShapeMode { polygon, balls, ballsPolygon, ballsLinePolygon, smallerBallsLinePolygon };

inline constexpr int kShapeModeCount = 5;

namespace pattern_mode {

// Bit i of each mask stands for the pattern mode of index i: the modes that
// show the tiles, those that show lines, and those that draw lines double.
inline constexpr uint32_t kTilesMask = 0x4CF3;
inline constexpr uint32_t kLinesMask = 0x7BCF;
inline constexpr uint32_t kDoubleMask = 0x63C0;

constexpr int index(PatternMode m) { return int(m); }
constexpr int rawValue(PatternMode m) { return int(m) + 1; }

constexpr std::optional<PatternMode> fromRawValue(long long raw) {
    if (raw < 1 || raw > kPatternModeCount) return std::nullopt;
    return PatternMode(int(raw - 1));
}

constexpr bool showsTiles(PatternMode m) { return (kTilesMask >> index(m)) & 1; }
constexpr bool showsLines(PatternMode m) { return (kLinesMask >> index(m)) & 1; }
constexpr bool doubleLines(PatternMode m) { return (kDoubleMask >> index(m)) & 1; }

constexpr LinesMode lineFamily(PatternMode m) {
    const int i = index(m);
    if (i >= 10) return LinesMode::angle;
    return i % 2 == 0 ? LinesMode::pattern : LinesMode::starPattern;
}

constexpr PatternMode nextPattern(PatternMode m) {
    constexpr std::array<int, kPatternModeCount> table{2, 3, 8, 9, 0, 1, 4, 5, 6, 7, 11, 12, 13, 14, 10};
    return PatternMode(table[size_t(index(m))]);
}

constexpr PatternMode nextLines(PatternMode m) {
    constexpr std::array<int, kPatternModeCount> table{1, 11, 3, 12, 5, 10, 7, 14, 9, 13, 4, 0, 2, 8, 6};
    return PatternMode(table[size_t(index(m))]);
}

}  // namespace pattern_mode

namespace shape_mode {

constexpr int rawValue(ShapeMode m) { return int(m) + 1; }

constexpr std::optional<ShapeMode> fromRawValue(long long raw) {
    if (raw < 1 || raw > kShapeModeCount) return std::nullopt;
    return ShapeMode(int(raw - 1));
}

}  // namespace shape_mode

}  // namespace tavrik
