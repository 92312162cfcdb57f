/*
 * Answers small geometric questions: which way three points turn, whether a polygon holds a point,
 * where an axis meets the outline, and which grid cell holds a coordinate. The functions keep no
 * state, so they can be called in any order. Indices are checked before a vertex is read.
 */
#include "tiling/geometry.h"

#include <cmath>

#include "platform/check.h"

namespace tavrik {

namespace {

// distance < ε, decided on the squared distance except within a hair of ε,
// where the square root settles it exactly as the plain test would.
bool samePoint(Vertex p, Vertex q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    const double s = dx * dx + dy * dy;
    // This is 2⁻¹⁸, the square of the distance limit; kSamePointSquaredDistance is 2⁻⁹ and not
    // interchangeable with it.
    constexpr double e2 = kSamePointDistance * kSamePointDistance;
    if (s >= e2) return false;
    if (s < e2 * 0.999999) return true;
    return std::sqrt(s) < kSamePointDistance;
}

}  // namespace

Orientation orientation(Vertex a, Vertex b, Vertex c) {
    if (samePoint(a, b) || samePoint(a, c) || samePoint(b, c)) return Orientation::colinear;
    // Positive means a right turn: (0,0), (1,0), (0,1) gives 0·0 − 1·1 = −1, so left.
    const double d = (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
    if (d > kCollinear) return Orientation::right;
    if (d < -kCollinear) return Orientation::left;
    return Orientation::colinear;  // also not-a-number
}

bool polygonContains(std::span<const Vertex> vertices, double x, double y) {
    bool inside = false;
    const size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const Vertex& vi = vertices[i];
        const Vertex& vj = vertices[(i + 1) % n];
        // Counting one end only makes a ray through a shared vertex cross consistently, and skips
        // horizontal edges, which would divide by zero below.
        if ((vi.y > y) != (vj.y > y)) {
            const double x0 = (y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y) + vi.x;
            if (x0 > x) inside = !inside;
        }
    }
    return inside;
}

Vertex edgeMidpoint(std::span<const Vertex> vertices, int i) {
    const int n = int(vertices.size());
    TAVRIK_CHECK(n > 0 && i >= 0 && i < n, "edge index out of range");
    const Vertex& a = vertices[size_t(i)];
    const Vertex& b = vertices[size_t((i + 1) % n)];
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

Vertex axisPoint(std::span<const Vertex> vertices, Axis axis) {
    if (axis.kind == Axis::Kind::edge) return edgeMidpoint(vertices, axis.index);
    TAVRIK_CHECK(axis.index >= 0 && size_t(axis.index) < vertices.size(), "vertex index out of range");
    return vertices[size_t(axis.index)];
}

long long gridCell(double coordinate, double cellSize) {
    constexpr double kOutermost = 4.0e18;  // well inside long long, with room for neighbours
    // Floor, not truncation, keeps cells equal in width across zero: −0.1 with size 0.25 falls in
    // cell −1, not 0.
    const double cell = std::floor(coordinate / cellSize);
    if (!(cell > -kOutermost)) return -(long long)kOutermost;  // NaN too
    if (!(cell < kOutermost)) return (long long)kOutermost;
    return (long long)cell;
}

}  // namespace tavrik
