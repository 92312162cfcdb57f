#include "tiling/outline_overlap.h"

#include <algorithm>
#include <cmath>

namespace tavrik {

namespace {

constexpr double kOn = kSamePointDistance;  // a point this near a line lies on it
constexpr size_t kMaxBands = 1 << 16;

double cross(Vertex a, Vertex b) { return a.x * b.y - a.y * b.x; }
double dot(Vertex a, Vertex b) { return a.x * b.x + a.y * b.y; }
Vertex minus(Vertex a, Vertex b) { return {a.x - b.x, a.y - b.y}; }

bool finite(const Line& l) {
    return std::isfinite(l.vertex0.x) && std::isfinite(l.vertex0.y) && std::isfinite(l.vertex1.x) && std::isfinite(l.vertex1.y);
}

// Where along a→b the point's foot lies, clamped to the segment (0 at a, 1 at b).
double footOn(Vertex p, Vertex a, Vertex b) {
    const Vertex d = minus(b, a);
    const double l2 = dot(d, d);
    if (!(l2 > 0)) return 0;
    return std::clamp(dot(minus(p, a), d) / l2, 0.0, 1.0);
}

double distanceToSegment(Vertex p, Vertex a, Vertex b) {
    const double t = footOn(p, a, b);
    return std::hypot(p.x - (a.x + t * (b.x - a.x)), p.y - (a.y + t * (b.y - a.y)));
}

double signedArea(std::span<const Vertex> p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) s += cross(p[i], p[(i + 1) % p.size()]);
    return s / 2;
}

}  // namespace

BorderIndex::BorderIndex(std::span<const Line> border) : lines_(border.begin(), border.end()) {
    double lo = INFINITY, hi = -INFINITY, length = 0;
    size_t counted = 0;
    for (const Line& l : lines_) {
        if (!finite(l)) continue;
        lo = std::min({lo, l.vertex0.y, l.vertex1.y});
        hi = std::max({hi, l.vertex0.y, l.vertex1.y});
        length += std::hypot(l.vertex1.x - l.vertex0.x, l.vertex1.y - l.vertex0.y);
        ++counted;
    }
    if (counted == 0) return;
    // Bands about one line high: a ray or a short query meets few lines.
    minY_ = lo - kOn;
    const double span = hi + kOn - minY_;
    bandHeight_ = std::max(length / double(counted), 1.0);
    if (span / bandHeight_ >= double(kMaxBands - 1)) bandHeight_ = span / double(kMaxBands - 1);
    bands_.resize(size_t(span / bandHeight_) + 1);
    firstBand_.assign(lines_.size(), 0);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (!finite(l)) continue;  // a line without a place bounds nothing
        const size_t first = bandOf(std::min(l.vertex0.y, l.vertex1.y) - kOn);
        const size_t last = bandOf(std::max(l.vertex0.y, l.vertex1.y) + kOn);
        firstBand_[i] = uint32_t(first);
        for (size_t k = first; k <= last; ++k) bands_[k].lines.push_back(uint32_t(i));
    }
}

size_t BorderIndex::bandOf(double y) const {
    const double k = (y - minY_) / bandHeight_;
    if (!(k > 0)) return 0;  // below, or not a number
    return std::min(bands_.size() - 1, size_t(std::min(k, double(kMaxBands))));
}

// Every line whose box, widened by the tolerance, meets the box; each once.
template <typename Each>
void BorderIndex::forEachNear(double minX, double minY, double maxX, double maxY, Each&& each) const {
    if (bands_.empty()) return;
    const size_t first = bandOf(minY - kOn), last = bandOf(maxY + kOn);
    for (size_t k = first; k <= last; ++k) {
        for (uint32_t i : bands_[k].lines) {
            const Line& l = lines_[i];
            // A line sits in a run of bands: take it in the first of them the query reaches.
            if (k != std::max(first, size_t(firstBand_[i]))) continue;
            if (std::max(l.vertex0.x, l.vertex1.x) + kOn < minX || std::min(l.vertex0.x, l.vertex1.x) - kOn > maxX) continue;
            if (std::max(l.vertex0.y, l.vertex1.y) + kOn < minY || std::min(l.vertex0.y, l.vertex1.y) - kOn > maxY) continue;
            each(l);
        }
    }
}

bool BorderIndex::inside(Vertex p) const {
    if (bands_.empty()) return false;
    bool in = false;
    for (uint32_t i : bands_[bandOf(p.y)].lines) {
        const Vertex& a = lines_[i].vertex0;
        const Vertex& b = lines_[i].vertex1;
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
            if (x > p.x) in = !in;
        }
    }
    return in;
}

bool BorderIndex::wellInside(Vertex p) const {
    bool sameWay = false;
    return inside(p) && !nearLine(p, {0, 0}, sameWay);
}

// Whether the point lies on a line; `sameWay` tells whether one such line
// runs the way of `direction` (the insides of both then lie on its left).
bool BorderIndex::nearLine(Vertex p, Vertex direction, bool& sameWay) const {
    bool near = false;
    sameWay = false;
    forEachNear(p.x, p.y, p.x, p.y, [&](const Line& l) {
        if (distanceToSegment(p, l.vertex0, l.vertex1) >= kOn) return;
        near = true;
        if (dot(direction, minus(l.vertex1, l.vertex0)) > 0) sameWay = true;
    });
    return near;
}

namespace {

// Whether some of the segment s lies inside the region bounded by the index's
// lines: the segment is cut wherever a line meets it or ends on it, and the
// middle of each piece is tested. A piece on a line overlaps only when it
// runs the same way (both insides on its left); a piece shorter than twice
// the tolerance is a sliver and not tested.
template <typename Index>
bool runsInside(const Line& s, const Index& other) {
    const Vertex p0 = s.vertex0, d = minus(s.vertex1, s.vertex0);
    const double length = std::hypot(d.x, d.y);
    if (!(length > 2 * kOn)) return false;
    std::vector<double> cuts{0, 1};
    other.near(std::min(p0.x, s.vertex1.x), std::min(p0.y, s.vertex1.y), std::max(p0.x, s.vertex1.x),
               std::max(p0.y, s.vertex1.y), [&](const Line& l) {
                   const Vertex e = minus(l.vertex1, l.vertex0);
                   const double den = cross(d, e);
                   const double le = std::hypot(e.x, e.y);
                   if (std::abs(den) > 1e-12 * length * le) {
                       const Vertex w = minus(l.vertex0, p0);
                       const double t = cross(w, e) / den, u = cross(w, d) / den;
                       const double slackT = kOn / length, slackU = le > 0 ? kOn / le : INFINITY;
                       if (t >= -slackT && t <= 1 + slackT && u >= -slackU && u <= 1 + slackU) cuts.push_back(std::clamp(t, 0.0, 1.0));
                   }
                   for (const Vertex& end : {l.vertex0, l.vertex1})
                       if (distanceToSegment(end, p0, s.vertex1) < kOn) cuts.push_back(footOn(end, p0, s.vertex1));
               });
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (!((cuts[i + 1] - cuts[i]) * length > 2 * kOn)) continue;
        const double t = (cuts[i] + cuts[i + 1]) / 2;
        const Vertex m{p0.x + t * d.x, p0.y + t * d.y};
        bool sameWay = false;
        if (other.onLine(m, d, sameWay)) {
            if (sameWay) return true;
            continue;
        }
        if (other.inside(m)) return true;
    }
    return false;
}

}  // namespace

// What runsInside needs of an index, without widening the class's interface.
struct BorderIndexView {
    const BorderIndex& index;
    template <typename Each>
    void near(double minX, double minY, double maxX, double maxY, Each&& each) const {
        index.forEachNear(minX, minY, maxX, maxY, each);
    }
    bool onLine(Vertex p, Vertex direction, bool& sameWay) const { return index.nearLine(p, direction, sameWay); }
    bool inside(Vertex p) const { return index.inside(p); }
};

bool BorderIndex::overlaps(std::span<const Vertex> polygon) const {
    const size_t n = polygon.size();
    if (n < 3 || bands_.empty()) return false;
    std::vector<Vertex> q(polygon.begin(), polygon.end());
    if (signedArea(q) < 0) std::reverse(q.begin(), q.end());
    const BorderIndexView tiling{*this};

    // A corner well inside a tile settles it at once, as it does for most
    // candidates that overlap.
    for (const Vertex& v : q)
        if (wellInside(v)) return true;
    // The polygon's sides inside the tiling.
    std::vector<Line> sides;
    sides.reserve(n);
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        sides.push_back({q[i], q[(i + 1) % n]});
        minX = std::min(minX, q[i].x), maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y), maxY = std::max(maxY, q[i].y);
    }
    for (const Line& s : sides)
        if (runsInside(s, tiling)) return true;
    // The tiling's lines inside the polygon: a tile may lie within it.
    const BorderIndex outline(sides);
    const BorderIndexView candidate{outline};
    bool found = false;
    forEachNear(minX, minY, maxX, maxY, [&](const Line& l) { found = found || runsInside(l, candidate); });
    return found;
}

}  // namespace tavrik
