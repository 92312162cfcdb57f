#pragma once

// Crossing marks: where two bands of a tile's strapwork cross, and where a
// line meets a neighbouring tile's edge and bends back, the two border lines
// of the band on top, cut to the rhombus in which the bands overlap. Results
// are move/line pairs in figure units.

#include <optional>
#include <vector>

#include "tiling/geometry.h"
#include "tiling/pattern.h"

namespace tavrik {

class Shape;

// The straight segments of an element list; the closing one has `end` set.
std::vector<CrossingLine> crossingLines(const std::vector<PathElement>& elements);
// One corner at every vertex of each closed chain.
std::vector<Corner> corners(const std::vector<CrossingLine>& lines);
// Where two segments cross strictly inside both (more than 2⁻⁹ from their ends).
std::optional<Vertex> segmentIntersection(const CrossingLine& a, const CrossingLine& b);
// Every crossing, with the band on top first; over and under alternate along each chain.
std::vector<Crossing> crossings(const std::vector<CrossingLine>& lines);

// The marks of one tile for one pattern: edge marks in edge order, then crossing marks.
std::vector<PathElement> anglePatternPoints(Shape& tile, const Pattern& pattern);
// Appends the two border lines of the crossing's rhombus, unless it would reach beyond a segment.
void appendAngleCornerElements(Shape& tile, std::vector<PathElement>& elements, const Crossing& crossing);

}  // namespace tavrik
