/*
 * Draws line chains inside a polygon: two rays leave the midpoint of each edge, and where rays of
 * different edges meet, a chain bends from one midpoint to another. Pattern::update turns the
 * vertices into EdgeRays, asks intersectionBetween about every ordered pair of edges, sorts the
 * crossings found for each edge, then walks from edge to edge and keeps the walks that return to
 * their start. The kept chains become pathElements, which makePath turns into the cached path.
 * Last, updateInner builds a second outline from neighbouring edges into pathElements2; it reads
 * the angle2 member, so update stores the angles first.
 */
#include "tiling/pattern.h"

#include <algorithm>
#include <cmath>

#include "tiling/figure.h"

namespace tavrik {

namespace {

// A displacement, kept apart from Vertex, which is a position: sub of two vertices gives a Vec,
// and add moves a vertex by one.
struct Vec {
    double x, y;
};

Vec sub(Vertex a, Vertex b) { return {a.x - b.x, a.y - b.y}; }
Vertex add(Vertex a, Vec v) { return {a.x + v.x, a.y + v.y}; }
// Holds the cosine and sine of an angle in radians, so one pair of trigonometric calls serves the
// rays of all edges.
struct Turn {
    double c, s;
    explicit Turn(double t) : c(std::cos(t)), s(std::sin(t)) {}
};
Vec rotate(Vec v, const Turn& t) { return {v.x * t.c - v.y * t.s, v.x * t.s + v.y * t.c}; }
Vec rotate(Vec v, double t) { return rotate(v, Turn(t)); }
double distance(Vertex a, Vertex b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// |a − b| > limit, on squares where that is safe, exactly as the plain test.
bool fartherThan(Vertex a, Vertex b, double limit) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    const double s = dx * dx + dy * dy;
    const double l2 = limit * limit;
    // The square root is taken only when the two squares agree to about one part in a million,
    // where rounding could tip the result. With limit 1, a squared distance of 4 is settled at
    // once and 1.0000005 goes on to the root.
    if (s <= l2) return false;
    if (s > l2 * 1.000001) return true;
    return std::sqrt(s) > limit;
}

// sqrt(a) > sqrt(b) for squared lengths, exactly as comparing the lengths.
bool longer(double a, double b) {
    if (a <= b) return false;
    if (a > b * 1.000001) return true;
    return std::sqrt(a) > std::sqrt(b);
}

double squaredDistance(Vertex a, Vertex b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The turns of the a-ray (α − β) and of the b-ray (−(α + β)), computed once per construction.
struct RayTurns {
    // The first angle opens the two rays symmetrically about the edge's perpendicular, and the
    // second turns the pair together. With 60° and 10°, a stands at 60 − 10 = 50° from the edge
    // direction, and b, which starts from the reversed edge, at 180 − 70 = 110°; with 0° as the
    // second angle they stand at 60° and 120°.
    Turn a, b;
    RayTurns(double angle, double angle2) : a(angle - angle2), b(-(angle + angle2)) {}
};
Vertex midpoint(Vertex a, Vertex b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }
bool colinear(Vertex a, Vertex b, Vertex c) { return orientation(a, b, c) == Orientation::colinear; }

// polygonContains over one polygon for many points: the same even-odd test,
// edge for edge, but only over the edges that span the point's height. Edge
// (i, j) counts for height y exactly when min(yi, yj) ≤ y < max(yi, yj), so
// between two consecutive vertex heights the counted set is fixed.
class PolygonIndex {
public:
    // Band k covers the heights from heights_[k] up to, but not including, heights_[k + 1].
    // Horizontal edges enter no band, and the topmost band stays empty. The index keeps only a
    // span, so the vertices must outlive it and stay unchanged.
    explicit PolygonIndex(std::span<const Vertex> v) : v_(v) {
        const size_t n = v.size();
        for (const Vertex& p : v) heights_.push_back(p.y);
        std::sort(heights_.begin(), heights_.end());
        heights_.erase(std::unique(heights_.begin(), heights_.end()), heights_.end());
        bands_.resize(heights_.size());
        for (size_t i = 0; i < n; ++i) {
            const double a = v[i].y, b = v[(i + 1) % n].y;
            if (!(std::isfinite(a) && std::isfinite(b))) {
                fallback_ = true;
                return;
            }
            const double lo = std::min(a, b), hi = std::max(a, b);
            for (size_t k = 0; k < heights_.size(); ++k)
                if (lo <= heights_[k] && hi > heights_[k]) bands_[k].push_back(i);
        }
    }

    bool contains(double x, double y) const {
        if (fallback_ || !std::isfinite(y)) return polygonContains(v_, x, y);
        // The band is the one whose lower height is the last not above y. For the square (0,0),
        // (1,0), (1,1), (0,1) the heights are 0 and 1: y = 0.5 and y = 0 use band 0 with the two
        // upright edges, while y = 1 uses the empty band 1 and counts as outside.
        auto it = std::upper_bound(heights_.begin(), heights_.end(), y);
        if (it == heights_.begin()) return false;  // below every vertex
        const size_t band = size_t(it - heights_.begin()) - 1;
        const size_t n = v_.size();
        bool inside = false;
        for (size_t i : bands_[band]) {
            const Vertex& vi = v_[i];
            const Vertex& vj = v_[(i + 1) % n];
            // The divisor can't be zero, because an edge enters a band only when its two heights
            // differ.
            const double x0 = (y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y) + vi.x;
            if (x0 > x) inside = !inside;
        }
        return inside;
    }

private:
    std::span<const Vertex> v_;
    std::vector<double> heights_;
    std::vector<std::vector<size_t>> bands_;
    bool fallback_ = false;
};

// The direction is not normalised: it has the length of its edge, and rayCrossing uses m + u as a
// reference point.
struct Ray {
    Vertex m;  // start
    Vec u;     // direction
};

// The crossing of two rays, if it lies ahead on both and away from both starts.
std::optional<Vertex> rayCrossing(const Ray& r1, const Ray& r2) {
    const Vec u = r1.u, w = r2.u;
    const double det = u.y * w.x - u.x * w.y;
    // The negated comparison turns away a determinant that is not a number as well as
    // near-parallel rays.
    if (!(std::abs(det) >= kCollinear)) return std::nullopt;
    // r1.m + s·u = r2.m + t·w
    const Vec dm = sub(r2.m, r1.m);
    // Cramer's rule for s, measured in lengths of u. For (0,0) with direction (1,0) and (2,−2)
    // with direction (0,1), det is −1 and dm is (2,−2), so s is (0 − 2) / −1 = 2 and the crossing
    // is (2,0).
    const double s = (dm.y * w.x - dm.x * w.y) / det;
    const Vertex p = add(r1.m, {u.x * s, u.y * s});
    if (!(fartherThan(p, r1.m, kSamePointDistance) && fartherThan(p, r2.m, kSamePointDistance))) return std::nullopt;
    // Tells whether p lies in front of the start by comparing distances to x, the point one u
    // ahead. In units of u, p at 3 has squared distance 4 to x and 9 to the start, so it passes.
    // At −1 the squared distance to x is 4, and neither 1 exceeds it, so it fails.
    auto ahead = [&p](const Ray& r) {
        const Vertex x = add(r.m, r.u);
        const double px = squaredDistance(p, x);
        return longer(squaredDistance(r.m, x), px) || longer(squaredDistance(r.m, p), px);
    };
    if (!ahead(r1) || !ahead(r2)) return std::nullopt;
    return p;
}

// The two rays of one edge: computed once per edge, used for every pair.
struct EdgeRays {
    // Edge (0,0)–(2,0) with angles 90° and 0° has m at (1,0), and both a and b are (0,2), so A and
    // B coincide at (1,2). Rotation keeps the edge's length in both rays.
    Vertex m;
    Vec a, b;
    Vertex A, B;  // reference points, one edge length out

    EdgeRays(Vertex p0, Vertex p1, const RayTurns& turns) : m(midpoint(p0, p1)) {
        const Vec d = sub(p1, p0);
        a = rotate(d, turns.a);
        b = rotate({-d.x, -d.y}, turns.b);
        A = add(m, a);
        B = add(m, b);
    }
};

// The first match wins, so the order of the tests is part of the result. The variant ab means the
// a-ray of e1 with the b-ray of e2; the opposite pairing is found only by calling with the edges
// swapped.
Intersection intersectionBetween(const EdgeRays& e1, const EdgeRays& e2) {
    using Kind = Intersection::Kind;
    const Vertex m1 = e1.m, m2 = e2.m;
    const Vec a1 = e1.a, a2 = e2.a, b1 = e1.b, b2 = e2.b;
    const Vertex A1 = e1.A, B1 = e1.B, B2 = e2.B, A2 = e2.A;
    const Vertex h = midpoint(m1, m2);

    // Two rays on one common line have no single crossing, and rayCrossing would turn them away as
    // parallel. They are caught first and joined at h, halfway between the two midpoints.
    if (colinear(m1, A1, m2)) {
        if (colinear(m1, A1, B2)) return {Kind::inlined, h, IntersectionVariant::ab};
        if (colinear(m1, A1, A2)) return {Kind::inlined, h, IntersectionVariant::aa};
    }
    if (colinear(m1, B1, m2) && colinear(m1, B1, B2)) return {Kind::inlined, h, IntersectionVariant::bb};

    if (auto p = rayCrossing({m1, a1}, {m2, b2})) return {Kind::intersection, *p, IntersectionVariant::ab};
    if (auto p = rayCrossing({m1, a1}, {m2, a2})) return {Kind::intersection, *p, IntersectionVariant::aa};
    if (auto p = rayCrossing({m1, b1}, {m2, b2})) return {Kind::intersection, *p, IntersectionVariant::bb};
    return {};
}

}  // namespace

// Computes the turns and rays anew for a single pair. The first edge supplies the a-ray of an ab
// result, so swapping the edges can change the answer.
Intersection Intersection::between(Vertex p0, Vertex p1, Vertex q0, Vertex q1, double angle, double angle2) {
    const RayTurns turns(angle, angle2);
    return intersectionBetween(EdgeRays(p0, p1, turns), EdgeRays(q0, q1, turns));
}

// The switch has no default, so a new element kind adds nothing to the path until it gets its own
// case.
Path makePath(std::span<const PathElement> elements) {
    PathBuilder builder;
    builder.reserve(elements.size());
    for (const PathElement& e : elements) {
        switch (e.kind) {
        case PathElement::Kind::move: builder.moveTo({e.x, e.y}); break;
        case PathElement::Kind::line: builder.lineTo({e.x, e.y}); break;
        case PathElement::Kind::close: builder.close(); break;
        }
    }
    return std::move(builder).build();
}

// Built on the first call and then kept. Code that changes pathElements other than through update
// must also renew path_, or the old path is returned.
const Path& Pattern::path() const {
    if (!path_) path_ = makePath(pathElements);
    return *path_;
}

const Path& Pattern::path2() const {
    if (!path2_) path2_ = makePath(pathElements2);
    return *path2_;
}

// Crosses the two full lines: unlike rayCrossing, it accepts a point behind a start and always
// returns one.
Vertex Pattern::rayIntersection(Vertex p0, Vertex p1, Vertex q0, Vertex q1, double angle) {
    const Vertex m1 = midpoint(p0, p1), m2 = midpoint(q0, q1);
    const Vec a = rotate(sub(p1, p0), angle);
    const Vec b = rotate(sub(q0, q1), -angle);
    const double det = b.x * a.y - a.x * b.y;
    if (std::abs(det) >= kCollinear) {
        const Vec dm = sub(m2, m1);
        // m1 + s·a = m2 + t·b
        const double s = (dm.y * b.x - dm.x * b.y) / det;
        return add(m1, {a.x * s, a.y * s});
    }
    // Parallel lines: take the s at which both rays, advanced equally, share a coordinate. For
    // edges (0,0)–(2,0) and (2,0)–(2,2) at 45°, a is (√2,√2), b is (−√2,−√2) and the midpoints are
    // (1,0) and (2,1), so s is 1 / 2√2 and the point is (1.5,0.5). If a and b are nearly equal, s
    // stays 0.5.
    double s = 0.5;
    if (std::abs(a.x - b.x) >= kCollinear) {
        s = (m2.x - m1.x) / (a.x - b.x);
    } else if (std::abs(a.y - b.y) >= kCollinear) {
        s = (m2.y - m1.y) / (a.y - b.y);
    }
    return add(m1, {a.x * s, a.y * s});
}

void Pattern::update(std::span<const Vertex> vertices, const Figure& figure, double newAngle, double newAngle2) {
    update(vertices, figure.variantCount, newAngle, newAngle2);
}

// Replaces both outlines completely. With fewer than two vertices and a nonzero angle there are no
// pairs, and the main outline becomes empty.
void Pattern::update(std::span<const Vertex> vertices, int variantCount, double newAngle, double newAngle2) {
    angle = newAngle;
    angle2 = newAngle2;
    const int n = int(vertices.size());
    std::vector<PathElement> result;

    auto vertex = [&](int i) { return vertices[size_t(((i % n) + n) % n)]; };

    // With both angles zero the rays run along the edges, so the polygon itself is the pattern.
    if (angle == 0 && angle2 == 0) {
        if (n > 0) {
            result.push_back(PathElement::move(vertices[0]));
            for (int i = 1; i < n; ++i) result.push_back(PathElement::line(vertices[size_t(i)]));
            result.push_back(PathElement::close());
        }
    } else if (n >= 2) {
        const RayTurns turns(angle, angle2);
        const PolygonIndex inside(vertices);
        std::vector<Vertex> mids(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) mids[size_t(i)] = edgeMidpoint(vertices, i);
        std::vector<EdgeRays> rays;
        rays.reserve(size_t(n));
        for (int i = 0; i < n; ++i) rays.emplace_back(vertex(i), vertex(i + 1), turns);

        struct Candidate {
            OrderedIntersection entry;
            double key1, key2;
        };
        std::vector<std::vector<Candidate>> lists(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto& list = lists[size_t(i)];
            // Each pair is visited from both of its edges, which an ab crossing needs because it
            // is seen from one side only. The offset k, not the partner's index, is stored;
            // partnerOf turns it back.
            for (int k = 1; k < n; ++k) {
                const int j = (i + k) % n;
                const Intersection x = intersectionBetween(rays[size_t(i)], rays[size_t(j)]);
                if (x.kind == Intersection::Kind::none) continue;
                if (!inside.contains(x.vertex.x, x.vertex.y)) continue;
                Candidate c{{k, x}, 0, 0};
                if (x.kind == Intersection::Kind::inlined) {
                    c.key1 = c.key2 = distance(mids[size_t(i)], mids[size_t(j)]) / 2;
                } else {
                    const double di = distance(x.vertex, mids[size_t(i)]), dj = distance(x.vertex, mids[size_t(j)]);
                    // The longer arm is compared first. Arms of 2 and 2 therefore sort ahead of
                    // arms of 3 and 1, though their sums are equal.
                    c.key1 = std::max(di, dj);
                    c.key2 = std::min(di, dj);
                }
                list.push_back(c);
            }
            // When the longer arms agree within the tolerance, the shorter arm decides. If those
            // agree too, or one of them is nearly zero, the smaller offset goes first, so rounding
            // doesn't pick the winner on a symmetric polygon.
            auto before = [](const Candidate& l, const Candidate& r) {
                if (std::abs(l.key1 - r.key1) >= kTolerance) return l.key1 < r.key1;
                if (std::abs(l.key2) < kTolerance || std::abs(r.key2) < kTolerance || std::abs(l.key2 - r.key2) < kTolerance)
                    return l.entry.offset < r.entry.offset;
                return l.key2 < r.key2;
            };
            // The order tolerates rounding, so it is not a strict weak order and
            // std::sort would be undefined; a stable insertion sort suits these short lists.
            for (size_t a = 1; a < list.size(); ++a) {
                Candidate moving = list[a];
                size_t b = a;
                while (b > 0 && before(moving, list[b - 1])) {
                    list[b] = list[b - 1];
                    --b;
                }
                list[b] = moving;
            }
        }

        // Per-edge marks for used rays. next reads them, and take sets them.
        std::vector<bool> aTaken(static_cast<size_t>(n), false), bTaken(static_cast<size_t>(n), false);
        bool departA = true;
        const bool skipOne = n >= 7 && variantCount == 1;

        auto partnerOf = [n](int i, int offset) { return (i + offset) % n; };
        // Picks the link to follow from edge i without recording it; the caller must pass it to
        // take. The pointer refers into lists, which must not change during the walk. Null means
        // the edge has no way out.
        auto next = [&](int i) -> const OrderedIntersection* {
            const auto& list = lists[size_t(i)];
            if (departA) {
                if (aTaken[size_t(i)]) return nullptr;
                auto usable = [&](const Candidate& c) {
                    return !c.entry.intersection.isCrossing(IntersectionVariant::aa) && !bTaken[size_t(partnerOf(i, c.entry.offset))];
                };
                const OrderedIntersection* chosen = nullptr;
                for (const Candidate& c : list) {
                    if (usable(c)) {
                        chosen = &c.entry;
                        break;
                    }
                }
                // The runner-up replaces the first choice only when it is the edge two further on.
                // Usable offsets in the order 1, 2, 3 give 2, while 1, 3, 2 keep 1, because the
                // search stops at the 3.
                if (chosen && skipOne) {
                    for (const Candidate& c : list) {
                        if (c.entry.offset != chosen->offset && usable(c)) {
                            if (c.entry.offset == 2) chosen = &c.entry;
                            break;
                        }
                    }
                }
                return chosen;
            }
            if (bTaken[size_t(i)]) return nullptr;
            for (const Candidate& c : list) {
                if (!c.entry.intersection.isCrossing(IntersectionVariant::bb) && !aTaken[size_t(partnerOf(i, c.entry.offset))])
                    return &c.entry;
            }
            return nullptr;
        };
        // An ab link uses up the partner's b-ray, so the walk can go on leaving by a-rays. An aa
        // link uses up the partner's a-ray and a bb link its b-ray, so departA switches to the ray
        // still free there.
        auto take = [&](int i, const OrderedIntersection& c) {
            const int j = partnerOf(i, c.offset);
            switch (c.intersection.variant) {
            case IntersectionVariant::aa:
                aTaken[size_t(i)] = aTaken[size_t(j)] = true;
                departA = false;
                break;
            case IntersectionVariant::bb:
                bTaken[size_t(i)] = bTaken[size_t(j)] = true;
                departA = true;
                break;
            case IntersectionVariant::ab:
                aTaken[size_t(i)] = true;
                bTaken[size_t(j)] = true;
                break;
            }
        };

        for (int g = 0; g < n; ++g) {
            if (const OrderedIntersection* first = next(g)) {
                // Copied before the first take, so a walk that fails to close can be undone.
                const std::vector<bool> savedA = aTaken, savedB = bTaken;
                std::vector<PathElement> chain;
                const int j = partnerOf(g, first->offset);
                chain.push_back(PathElement::move(mids[size_t(g)]));
                chain.push_back(PathElement::line(first->intersection.vertex));
                chain.push_back(PathElement::line(mids[size_t(j)]));
                take(g, *first);
                int current = j;
                int steps = 0;
                bool closed = false;
                for (;;) {
                    const OrderedIntersection* c = next(current);
                    // The start must be reached again with no link left to follow. If each edge of
                    // a four-edge tile links to the next, the walk comes back to edge 0, whose
                    // a-ray is taken, so next gives null. The final line to midpoint 0 then
                    // becomes a close, which draws the same side and joins the ends.
                    if (!c) {
                        if (current == g) {
                            chain.back() = PathElement::close();
                            closed = true;
                        }
                        break;
                    }
                    // Returning to the start while another link is still open counts as not
                    // closed. The step limit ends a walk that circles without meeting its start.
                    if (current == g || steps == n) break;
                    const int l = partnerOf(current, c->offset);
                    chain.push_back(PathElement::line(c->intersection.vertex));
                    chain.push_back(PathElement::line(mids[size_t(l)]));
                    take(current, *c);
                    current = l;
                    ++steps;
                }
                if (closed) {
                    result.insert(result.end(), chain.begin(), chain.end());
                } else {
                    // Gives the rays of the dropped chain back, so that later starts can use them.
                    aTaken = savedA;
                    bTaken = savedB;
                }
            }
            // Each edge starts one walk at most. Marking both rays, even after a failure, keeps
            // later walks from linking to this edge through them.
            aTaken[size_t(g)] = bTaken[size_t(g)] = true;
        }
    }

    pathElements = std::move(result);
    path_ = makePath(pathElements);
    updateInner(vertices, variantCount, angle);
}

void Pattern::updateInner(std::span<const Vertex> vertices, int variantCount, double innerAngle) {
    std::vector<PathElement> list;
    const int n = int(vertices.size());
    if (innerAngle > 0 && variantCount == 1 && n >= 7) {
        auto vertex = [&](int i) { return vertices[size_t(((i % n) + n) % n)]; };
        const RayTurns turns(innerAngle, angle2);
        bool failed = false;
        int points = 0;
        // Crosses the a-ray of edge i − 1 with the b-rays of the next two edges. The indices run
        // past the end and wrap: with n = 8, the last round takes edges 7, 0 and 1.
        for (int i = 1; i <= n && !failed; ++i) {
            const int e0 = i - 1, e1 = i, e2 = i + 1;
            const EdgeRays r0(vertex(e0), vertex(e0 + 1), turns);
            const Intersection xs[2] = {
                intersectionBetween(r0, EdgeRays(vertex(e1), vertex(e1 + 1), turns)),
                intersectionBetween(r0, EdgeRays(vertex(e2), vertex(e2 + 1), turns)),
            };
            for (const Intersection& x : xs) {
                if (!x.isCrossing(IntersectionVariant::ab)) continue;
                // A single crossing outside the polygon discards the whole inner outline.
                if (!polygonContains(vertices, x.vertex.x, x.vertex.y)) {
                    failed = true;
                    break;
                }
                list.push_back(points == 0 ? PathElement::move(x.vertex) : PathElement::line(x.vertex));
                ++points;
            }
        }
        // Each edge gives at most two points, so only n or 2n points pass. With n = 8, counts of 8
        // and 16 are kept, and 12 means the edges differ, so nothing is drawn.
        if (failed || points == 0 || points % n != 0) {
            list.clear();
        } else {
            list.push_back(PathElement::close());
        }
    }
    // Assigned even when the conditions above don't hold, which clears the inner outline of an
    // earlier shape or angle.
    pathElements2 = std::move(list);
    path2_ = makePath(pathElements2);
}

}  // namespace tavrik
