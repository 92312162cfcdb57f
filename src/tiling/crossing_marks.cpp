/*
 * Turns a pattern's element list into the short border strokes that show which band lies on top.
 * The elements become lines, and the lines give both the corners, used where a tile's edge is
 * joined to a neighbour, and the crossings inside the tile. Both kinds of mark are sides of a
 * rhombus computed in one place. Which band is on top is not stored but follows from the order of
 * the lines, so reordering a pattern's elements changes the marks. Edges must be linked
 * beforehand, since an edge without a join gets no mark.
 */
#include "tiling/crossing_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tiling/shape.h"

namespace tavrik {

std::vector<CrossingLine> crossingLines(const std::vector<PathElement>& elements) {
    std::vector<CrossingLine> out;
    // A chain has to open with a move; a line before any move would start from the origin.
    Vertex current{0, 0}, start{0, 0};
    for (const PathElement& e : elements) {
        switch (e.kind) {
        case PathElement::Kind::move:
            start = current = e.vertex();
            break;
        case PathElement::Kind::line:
            out.push_back({current, e.vertex(), false});
            current = e.vertex();
            break;
        case PathElement::Kind::close:
            out.push_back({current, start, true});
            break;
        }
    }
    return out;
}

// Each line after a chain's first gives the corner at its own start, and the closing line also
// gives the one at the chain's start. A triangle A, B, C thus yields corners B, C, A in that
// order. Without a closing line, the next chain would be read as a continuation of this one.
std::vector<Corner> corners(const std::vector<CrossingLine>& lines) {
    std::vector<Corner> out;
    bool chainStart = true;
    CrossingLine first{}, previous{};
    for (const CrossingLine& l : lines) {
        if (chainStart) {
            first = l;
            if (l.end) {
                out.push_back({l.vertex0, l.vertex0, l.vertex1});
            } else {
                chainStart = false;
            }
        } else {
            out.push_back({previous.vertex0, l.vertex0, l.vertex1});
            if (l.end) {
                out.push_back({l.vertex0, first.vertex0, first.vertex1});
                chainStart = true;
            }
        }
        previous = l;
    }
    return out;
}

namespace {

// Tells whether c lies between s and t, in either order, and at least the tolerance away from
// both.
bool inRange(double s, double t, double c) {
    constexpr double e = kTolerance;
    if (s < t - e) return s + e <= c && c <= t - e;
    // A horizontal segment has no interval in y to lie inside, so this axis accepts any value and
    // the other one decides.
    if (t >= s - e) return true;  // flat on this axis
    return t + e <= c && c <= s - e;
}

}  // namespace

std::optional<Vertex> segmentIntersection(const CrossingLine& a, const CrossingLine& b) {
    const Vertex a0 = a.vertex0, a1 = a.vertex1, b0 = b.vertex0, b1 = b.vertex1;
    const double det = (a1.x - a0.x) * (b1.y - b0.y) - (a1.y - a0.y) * (b1.x - b0.x);
    // The determinant is the cross product of the two directions, so near zero they are parallel
    // or very short, and the division below would be meaningless.
    if (det > -kTolerance && det < kTolerance) return std::nullopt;
    const double ca = a0.y * a1.x - a0.x * a1.y;
    const double cb = b0.y * b1.x - b0.x * b1.y;
    // For (0,0)-(2,2) and (0,2)-(2,0), det is -8, ca is 0 and cb is 4, which gives the point
    // (1,1).
    const Vertex x{((b1.x - b0.x) * ca - cb * (a1.x - a0.x)) / det, (cb * (a0.y - a1.y) - (b0.y - b1.y) * ca) / det};
    if (inRange(a0.x, a1.x, x.x) && inRange(a0.y, a1.y, x.y) && inRange(b0.x, b1.x, x.x) && inRange(b0.y, b1.y, x.y)) return x;
    return std::nullopt;
}

// Tests each pair of lines once, the later against the earlier. p is the side on which line i
// starts: it alternates from line to line and returns to false after a closing line.
std::vector<Crossing> crossings(const std::vector<CrossingLine>& s) {
    std::vector<Crossing> out;
    bool p = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0) {
            bool q = p;
            for (size_t j = 0; j < i; ++j) {
                const auto x = segmentIntersection(s[i], s[j]);
                if (!x) continue;
                out.push_back(q ? Crossing{*x, s[i], s[j]} : Crossing{*x, s[j], s[i]});
                // Changes only after a real crossing: if q starts false and line i meets two lines
                // that do not close a chain, the first lies over it and the second under it.
                q = !(q || s[j].end);
            }
        }
        p = !(p || s[i].end);
    }
    return out;
}

namespace {

double meanWidth(Shape& tile) { return (tile.patternLayer()->lineWidth() + tile.patternLayer2()->lineWidth()) * 0.5; }

struct Rhombus {
    double h;
    Vertex y, d;
};

// U and V lie along u and v, each w / (40 sin θ) long for the angle θ between them, so the sides
// run w / 40 from the centre lines. For u = (1,0), v = (0,1), w = 2, h is -40, y is (-0.05,-0.05)
// and d is (0.05,-0.05). The sign of h can turn y and d to the opposite corners; parallel arms
// make h zero.
Rhombus rhombus(Vertex u, Vertex v, double w) {
    const double h = (u.y * v.x - v.y * u.x) * 40;
    const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    const Vertex U{lv * w / h * u.x, lv * w / h * u.y};
    const Vertex V{lu * w / h * v.x, lu * w / h * v.y};
    return {h, {U.x + V.x, U.y + V.y}, {V.x - U.x, V.y - U.y}};
}

double squaredLength(Vertex v) { return v.x * v.x + v.y * v.y; }

}  // namespace

void appendAngleCornerElements(Shape& tile, std::vector<PathElement>& elements, const Crossing& c) {
    const Vertex o = c.vertex;
    const Vertex u{c.line0.vertex0.x - o.x, c.line0.vertex0.y - o.y};
    const Vertex v{c.line1.vertex0.x - o.x, c.line1.vertex0.y - o.y};
    const Rhombus r = rhombus(u, v, meanWidth(tile));
    // The arms run from the crossing to the start of each line; a rhombus whose half diagonal is
    // longer than the shorter arm is dropped.
    const double limit = std::min(squaredLength(u), squaredLength(v));
    // Also skips a degenerate rhombus, whose corners are not numbers.
    if (!(squaredLength(r.y) <= limit) || !(squaredLength(r.d) <= limit)) return;
    // y to d differs by -2U, so both strokes run parallel to line0, the band on top.
    elements.push_back(PathElement::move(o.x + r.y.x, o.y + r.y.y));
    elements.push_back(PathElement::line(o.x + r.d.x, o.y + r.d.y));
    elements.push_back(PathElement::move(o.x - r.y.x, o.y - r.y.y));
    elements.push_back(PathElement::line(o.x - r.d.x, o.y - r.d.y));
}

std::vector<PathElement> anglePatternPoints(Shape& tile, const Pattern& pattern) {
    std::vector<PathElement> result;
    if (pattern.angle == 0) return result;
    const double w = meanWidth(tile);
    // The cosine equals sin(2 · angle), so only the sign matters here: a quarter of π passes with
    // a positive width, while three quarters of π or a zero width gives no marks.
    if (w * 0.05 / std::cos(2 * pattern.angle - std::numbers::pi / 2) <= 0) return result;
    const auto lines = crossingLines(pattern.pathElements);
    const auto cornerList = corners(lines);

    for (const auto& e : tile.edges()) {
        if (e->join.expired()) continue;
        const auto next = e->next.lock();
        if (!next) continue;
        const Vertex m{(e->vertex.x + next->vertex.x) * 0.5, (e->vertex.y + next->vertex.y) * 0.5};
        // An edge gets a mark only if the strapwork has a corner at its midpoint.
        const auto corner = std::find_if(cornerList.begin(), cornerList.end(), [&](const Corner& k) {
            return squaredLength({k.vertex1.x - m.x, k.vertex1.y - m.y}) < kSamePointSquaredDistance;
        });
        if (corner == cornerList.end()) continue;
        const Vertex u{corner->vertex0.x - m.x, corner->vertex0.y - m.y};
        const Vertex v{corner->vertex2.x - m.x, corner->vertex2.y - m.y};
        const Rhombus r = rhombus(u, v, meanWidth(tile));
        const double limit = std::min(squaredLength(u), squaredLength(v));
        // h is tested first because the comparisons after it are false for values that are not
        // numbers and would let a degenerate rhombus through.
        if (r.h == 0 || squaredLength(r.y) > limit || squaredLength(r.d) > limit) continue;
        const Vertex plus{m.x + r.y.x, m.y + r.y.y};
        // Starts from whichever of the opposite corners y and -y lies inside the tile. Both are
        // next to -d, so the stroke is a side of the rhombus either way: parallel to v from y,
        // parallel to u from -y.
        if (polygonContains(tile.figure().vertices, plus.x, plus.y)) {
            result.push_back(PathElement::move(plus));
        } else {
            result.push_back(PathElement::move(m.x - r.y.x, m.y - r.y.y));
        }
        result.push_back(PathElement::line(m.x - r.d.x, m.y - r.d.y));
    }
    for (const Crossing& c : crossings(lines)) appendAngleCornerElements(tile, result, c);
    return result;
}

}  // namespace tavrik
