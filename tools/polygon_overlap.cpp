/*
 * Computes the common area of two polygons by cutting both into counter-clockwise triangles and
 * summing what each pair shares. The triangles of one simple polygon do not overlap, so no part is
 * counted twice. The sign of cross carries the whole method: it gives the orientation, finds the
 * ears and tells the clipper which side to keep.
 */
#include "polygon_overlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tavrik::tools {

namespace {

using Triangle = std::array<Vertex, 3>;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. For (0,0), (1,0), (0,1) it is 1.
double cross(Vertex o, Vertex a, Vertex b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise order. The unit square gives (0 + 1 + 1 + 0) / 2 =
// 1; an empty list gives 0.
double signedArea(const std::vector<Vertex>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vertex& u = p[i];
        const Vertex& v = p[(i + 1) % p.size()];
        s += u.x * v.y - v.x * u.y;
    }
    return s / 2;
}

// Inside or on the border, with a little room: a corner that lies on a
// diagonal blocks the ear, however the rounding falls.
bool inTriangle(Vertex p, const Triangle& t) {
    constexpr double room = -1e-12;
    return cross(t[0], t[1], p) >= room && cross(t[1], t[2], p) >= room && cross(t[2], t[0], p) >= room;
}

// Ear clipping of a simple polygon, made counter-clockwise first. Corners
// that do not turn are dropped: they add no area.
std::vector<Triangle> triangles(std::span<const Vertex> polygon) {
    std::vector<Vertex> p(polygon.begin(), polygon.end());
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<Triangle> out;
    size_t guard = 0;
    // Each pass removes one corner or leaves the loop, so a polygon of 10 corners needs at most 7
    // passes.
    while (p.size() > 3 && guard < 4 * polygon.size() * polygon.size()) {
        ++guard;
        bool cut = false;
        for (size_t i = 0; i < p.size() && !cut; ++i) {
            const size_t a = (i + p.size() - 1) % p.size(), c = (i + 1) % p.size();
            const double turn = cross(p[a], p[i], p[c]);
            if (std::abs(turn) < 1e-14) {
                p.erase(p.begin() + long(i));
                cut = true;
                break;
            }
            // A corner that turns inward cannot be an ear, as its triangle lies outside the
            // polygon there.
            if (turn < 0) continue;
            const Triangle t{p[a], p[i], p[c]};
            bool empty = true;
            for (size_t j = 0; j < p.size() && empty; ++j) {
                if (j == a || j == i || j == c) continue;
                // A corner repeated at the same coordinates would count as on the border and block
                // the ear, so it is passed over.
                if (p[j] == p[a] || p[j] == p[i] || p[j] == p[c]) continue;
                empty = !inTriangle(p[j], t);
            }
            if (!empty) continue;
            out.push_back(t);
            p.erase(p.begin() + long(i));
            cut = true;
        }
        if (!cut) break;  // not simple: keep what was cut
    }
    if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0) out.push_back({p[0], p[1], p[2]});
    return out;
}

// Clips a convex polygon to the left side of the directed line a→b.
std::vector<Vertex> clip(const std::vector<Vertex>& poly, Vertex a, Vertex b) {
    std::vector<Vertex> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % poly.size()];
        const double sp = cross(a, b, p), sq = cross(a, b, q);
        if (sp >= 0) out.push_back(p);
        if ((sp >= 0) != (sq >= 0)) {
            // The signed distances give the crossing point: sp = 3 and sq = -1 put it at t = 3/4
            // of the way from p to q. The two differ in sign here, so the divisor is not zero.
            // With sp = 0 the point repeats p, which adds no area.
            const double t = sp / (sp - sq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return out;
}

double sharedArea(const Triangle& s, const Triangle& t) {
    std::vector<Vertex> poly(s.begin(), s.end());
    // Keeps the left side of each edge of t in turn, which is its inside only because triangles
    // returns counter-clockwise ones.
    for (int k = 0; k < 3 && !poly.empty(); ++k) poly = clip(poly, t[size_t(k)], t[size_t(k + 1) % 3]);
    return poly.size() < 3 ? 0 : std::abs(signedArea(poly));
}

struct Box {
    double minX, minY, maxX, maxY;
};

Box boxOf(const Triangle& t) {
    return {std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}), std::max({t[0].x, t[1].x, t[2].x}),
            std::max({t[0].y, t[1].y, t[2].y})};
}

}  // namespace

double overlapArea(std::span<const Vertex> a, std::span<const Vertex> b) {
    const auto ta = triangles(a), tb = triangles(b);
    std::vector<Box> boxes;
    boxes.reserve(tb.size());
    for (const auto& t : tb) boxes.push_back(boxOf(t));
    double area = 0;
    for (const auto& s : ta) {
        const Box bs = boxOf(s);
        for (size_t j = 0; j < tb.size(); ++j) {
            const Box& bt = boxes[j];
            // Boxes that merely touch are skipped too, since they can share no more than an edge
            // or a point.
            if (bs.maxX <= bt.minX || bt.maxX <= bs.minX || bs.maxY <= bt.minY || bt.maxY <= bs.minY) continue;
            area += sharedArea(s, tb[j]);
        }
    }
    return area;
}

}  // namespace tavrik::tools
