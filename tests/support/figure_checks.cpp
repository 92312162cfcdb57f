/*
 * Tests a built figure against geometric rules and gathers failures as findings with a readable
 * detail. checkFigure guards the vertex and weight counts before anything indexes them, then
 * judges the outline, corners, placements, axes, derived values and edge directions. Last it
 * passes four path lists to checkPattern, which appends to the same result vector. Computed
 * coordinates are compared with a tolerance chosen at each test. mirrorImages and mirroredWeights
 * stand apart: they compare two figures or two weight lists.
 */
#include "figure_checks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace tavrik::testing_support {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double kClose = 1e-7;  // rounding allowance for coordinates built from trigonometry

struct P {
    double x, y;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
// Positive when b points counter-clockwise of a, as (1,0) and (0,1) give 1, and zero when the two
// are parallel; segmentsTouch relies on the sign.
double cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double length(P a) { return std::hypot(a.x, a.y); }
P p(Vertex v) { return {v.x, v.y}; }

// Twelve significant digits keep a small deviation visible: a length of 1.0000002 fails the
// unit-edge test, yet the stream's default of six digits would print it as 1.
std::string str(const std::string& prefix, double value) {
    std::ostringstream s;
    s.precision(12);
    s << prefix << value;
    return s.str();
}

// Projects q onto the line through a and b and clamps the result to the segment. For a = (0,0), b
// = (1,0), q = (2,1), t is 2, clamped to 1, so the distance is that to b, about 1.414. A
// zero-length segment gives t = 0, the distance to a.
double segmentPointDistance(P a, P b, P q) {
    const P ab = b - a;
    const double len2 = dot(ab, ab);
    double t = len2 > 0 ? dot(q - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return length(q - P{a.x + ab.x * t, a.y + ab.y * t});
}

double boundaryDistance(const std::vector<Vertex>& v, P q) {
    double best = INFINITY;
    for (size_t i = 0; i < v.size(); ++i) best = std::min(best, segmentPointDistance(p(v[i]), p(v[(i + 1) % v.size()]), q));
    return best;
}

// A point within kClose of an edge counts as inside whatever polygonContains answers, because
// rounding may put it on either side there.
bool insideOrOn(const std::vector<Vertex>& v, P q) {
    return boundaryDistance(v, q) < kClose || polygonContains(v, q.x, q.y);
}

// A proper crossing needs the ends of each segment on opposite sides of the other. Touching or
// overlapping segments give a side of 0 and miss that test, so the end distances catch them:
// (0,0)–(2,0) and (1,0)–(1,1) meet because the end (1,0) has distance 0.
bool segmentsTouch(P a, P b, P c, P d) {
    auto side = [](P o, P e, P q) {
        const double turn = cross(e - o, q - o);
        return std::abs(turn) < 1e-12 ? 0 : (turn > 0 ? 1 : -1);
    };
    const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    if (s1 * s2 < 0 && s3 * s4 < 0) return true;
    return segmentPointDistance(a, b, c) < 1e-9 || segmentPointDistance(a, b, d) < 1e-9 ||
           segmentPointDistance(c, d, a) < 1e-9 || segmentPointDistance(c, d, b) < 1e-9;
}

// The vertices after the rigid motion that takes edge k onto (0,0)–(1,0).
std::vector<P> placed(const std::vector<Vertex>& v, size_t k) {
    // Shifts vertex k to the origin, then turns by minus the edge's direction. Nothing is scaled,
    // so edge k ends at (len, 0). The points keep the order of v and don't start at k, which is
    // why placements are compared as sets.
    const size_t n = v.size();
    const P o = p(v[k]);
    const P d = p(v[(k + 1) % n]) - o;
    const double len = length(d);
    const double c = d.x / len, s = d.y / len;
    std::vector<P> out;
    for (const Vertex& w : v) {
        const P q = p(w) - o;
        out.push_back({c * q.x + s * q.y, -s * q.x + c * q.y});
    }
    return out;
}

// Ignores order. Looking up the points of a in b is enough only because the sizes are equal and
// the points of one list lie further apart than the tolerance.
bool sameSet(const std::vector<P>& a, const std::vector<P>& b) {
    if (a.size() != b.size()) return false;
    for (const P& q : a) {
        bool found = false;
        for (const P& r : b) found = found || length(q - r) < 1e-6;
        if (!found) return false;
    }
    return true;
}

// The first point isn't repeated at the end; closed stands for the segment from the last point
// back to the first.
struct Chain {
    std::vector<P> points;
    bool closed = false;
};

// The three Check arguments choose the names faults are filed under, so strapwork and star pattern
// share this code. With rosette set, an empty list is accepted and points on the outline aren't
// judged as contacts.
void checkPattern(const Figure& f, const std::vector<PathElement>& elements, double contactAngle, bool rosette,
                  Check chains, Check inside, Check contacts, const char* what, std::vector<Finding>& out) {
    // Every fault is reported, and the chains that can be read are still
    // checked for the outline and the contacts, so one fault hides no other.
    std::vector<Chain> list;
    auto fault = [&](Check c, const std::string& detail) { out.push_back({c, std::string(what) + ": " + detail}); };
    bool finite = true;
    for (size_t i = 0; i < elements.size(); ++i) {
        const PathElement& e = elements[i];
        if (e.kind != PathElement::Kind::close && !(std::isfinite(e.x) && std::isfinite(e.y))) {
            fault(chains, "element " + std::to_string(i) + " is not finite");
            // The bad element is dropped but reading goes on, so later chain faults are still
            // found. The flag then ends the function before any geometry is done on a chain with a
            // gap.
            finite = false;
            continue;
        }
        switch (e.kind) {
        case PathElement::Kind::move:
            if (!list.empty() && !list.back().closed) fault(chains, "chain before element " + std::to_string(i) + " is not closed");
            list.push_back({{{e.x, e.y}}, false});
            break;
        case PathElement::Kind::line:
            if (list.empty() || list.back().closed) {
                fault(chains, "line at element " + std::to_string(i) + " outside a chain");
                // Opens a chain for the stray line, so the lines after it join that chain instead
                // of each raising the same fault, and their points are still checked.
                list.push_back({{}, false});
            }
            list.back().points.push_back({e.x, e.y});
            break;
        case PathElement::Kind::close:
            if (list.empty() || list.back().closed) {
                fault(chains, "close at element " + std::to_string(i) + " without a chain");
                break;
            }
            list.back().closed = true;
            break;
        }
    }
    if (!list.empty() && !list.back().closed) fault(chains, "last chain is not closed");
    // The rosette may be absent; the lines themselves may not.
    if (!rosette && list.empty()) fault(chains, "no lines at all");
    if (!finite) return;

    const auto& v = f.vertices;
    const size_t n = v.size();
    for (size_t c = 0; c < list.size(); ++c) {
        const auto& pts = list[c].points;
        const std::string where = "chain " + std::to_string(c);
        if (pts.size() < 2) {
            if (list[c].closed) fault(chains, where + " has fewer than two points");
            continue;  // a lone move is already reported as an open chain
        }
        // An open chain has no closing segment; its ends are not judged as contacts.
        const bool closed = list[c].closed;
        for (size_t k = 0; k < pts.size(); ++k) {
            const bool lastOfOpen = !closed && k + 1 == pts.size();
            // The last point of an open chain has no segment after it. Setting b to a makes the
            // samples below fall on the point itself.
            const P a = pts[k], b = lastOfOpen ? pts[k] : pts[(k + 1) % pts.size()];
            if (!lastOfOpen && length(b - a) < 1e-9) fault(chains, where + " point " + std::to_string(k) + ": zero-length segment");
            bool in = insideOrOn(v, a);
            // Two ends inside don't prove the segment is, since a concave outline can cut in
            // between them; hence the samples along the way. The end b gets its own turn as the
            // next a.
            for (double t : {0.25, 0.5, 0.75}) in = in && insideOrOn(v, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            if (!in) fault(inside, where + " point " + std::to_string(k) + " or its segment leaves the outline");
            if (rosette || boundaryDistance(v, a) >= kClose) continue;
            // Such an end lacks a neighbour, and the modulo below would wrongly take the chain's
            // other end for it.
            if (!closed && (k == 0 || k + 1 == pts.size())) continue;
            int edge = -1;
            for (size_t i = 0; i < n; ++i)
                if (length(a - p(edgeMidpoint(v, int(i)))) < kClose) edge = int(i);
            if (edge < 0) {
                fault(contacts, where + " point " + std::to_string(k) + " touches the outline off an edge midpoint");
                continue;
            }
            const P d = p(v[(size_t(edge) + 1) % n]) - p(v[size_t(edge)]);
            const double ca = std::cos(contactAngle), sa = std::sin(contactAngle);
            // The edge direction turned by +α. For an edge along (1,0) and α = 0.3π, ra is about
            // (0.588, 0.809) and rb about (−0.588, 0.809): the two rays into a counter-clockwise
            // outline that make the angle α with the edge.
            const P ra{d.x * ca - d.y * sa, d.x * sa + d.y * ca};
            const P rb{-d.x * ca - d.y * sa, d.x * sa - d.y * ca};  // −d turned by −α
            auto along = [&](P to, P dir) {
                const P u = to - a;
                // Scaling by length(u) makes this a bound on the angle rather than the distance,
                // as dir has the length of the edge, nominally 1. The dot product rejects the
                // opposite ray. A neighbour that coincides with a fails, since 0 < 0 is false.
                return std::abs(cross(u, dir)) < 1e-6 * length(u) && dot(u, dir) > 0;
            };
            const P before = pts[(k + pts.size() - 1) % pts.size()], after = pts[(k + 1) % pts.size()];
            const bool beforeOk = along(before, ra) || along(before, rb);
            const bool afterOk = along(after, ra) || along(after, rb);
            // Both neighbours on one ray would mean the line folds back on itself; a proper
            // contact arrives along one ray and leaves along the other, in either order.
            const bool spike = (along(before, ra) && along(after, ra)) || (along(before, rb) && along(after, rb));
            if (!beforeOk || !afterOk || spike)
                fault(contacts, where + " meets edge " + std::to_string(edge) + " off the contact angle");
        }
    }
}

}  // namespace

std::string_view checkName(Check check) {
    switch (check) {
    case Check::vertexCount: return "vertexCount";
    case Check::firstEdge: return "firstEdge";
    case Check::unitEdges: return "unitEdges";
    case Check::counterClockwise: return "counterClockwise";
    case Check::simple: return "simple";
    case Check::interiorAngles: return "interiorAngles";
    case Check::variantCount: return "variantCount";
    case Check::mirrorAxes: return "mirrorAxes";
    case Check::finiteValues: return "finiteValues";
    case Check::edgeDirections: return "edgeDirections";
    case Check::strapworkChains: return "strapworkChains";
    case Check::strapworkInside: return "strapworkInside";
    case Check::strapworkContacts: return "strapworkContacts";
    case Check::starChains: return "starChains";
    case Check::starInside: return "starInside";
    case Check::starContacts: return "starContacts";
    }
    return "?";
}

::testing::AssertionResult mirrorImages(const Figure& v, const Figure& w) {
    const size_t n = v.vertices.size();
    if (w.vertices.size() != n) return ::testing::AssertionFailure() << "vertex counts differ";
    const std::vector<int> reversed(v.dividends.rbegin(), v.dividends.rend());
    if (w.dividends != reversed) return ::testing::AssertionFailure() << "weights are not reversed";
    for (size_t k = 0; k < n; ++k) {
        // Reflection swaps the ends of edge 0 and reverses the order, so W[0] pairs with V[1] and
        // W[1] with V[0]. With n = 4, W[2] pairs with V[3]. Adding n first keeps the unsigned
        // subtraction from wrapping.
        const Vertex p = v.vertices[(n + 1 - k) % n];
        const Vertex q = w.vertices[k];
        if (std::abs(q.x - (1 - p.x)) > 1e-9 || std::abs(q.y - p.y) > 1e-9)
            return ::testing::AssertionFailure() << "vertex " << k << " is (" << q.x << ", " << q.y << ")";
    }
    return ::testing::AssertionSuccess();
}

bool mirroredWeights(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size()) return false;
    std::vector<int> r(a.rbegin(), a.rend());
    // Tries each rotation of the reversed list. {1,2,3} reverses to {3,2,1}, which matches {2,1,3}
    // at shift 1 but never {1,2,3}. The minimum of one pass makes two empty lists match, and the
    // inner loop then never reaches the modulo by zero.
    for (size_t shift = 0; shift < std::max<size_t>(r.size(), 1); ++shift) {
        bool same = true;
        for (size_t i = 0; i < r.size() && same; ++i) same = r[(i + shift) % r.size()] == b[i];
        if (same) return true;
    }
    return false;
}

// An empty result means every check passed; one check can appear several times, once per edge,
// corner or pair. Both pattern and starPattern must be set, as they are dereferenced without a
// test.
std::vector<Finding> checkFigure(const Figure& f) {
    std::vector<Finding> out;
    const auto& v = f.vertices;
    const size_t n = v.size();
    const auto& d = f.dividends;

    // The code below reads v[0], v[1] and one weight per vertex, and divides by the sum of the
    // weights, so these conditions must hold before going on.
    if (n < 3 || d.size() != n || std::any_of(d.begin(), d.end(), [](int w) { return w < 1; })) {
        out.push_back({Check::vertexCount, std::to_string(n) + " vertices, " + std::to_string(d.size()) + " weights"});
        return out;  // nothing else can be judged
    }
    if (!(v[0] == Vertex{0, 0}) || !(v[1] == Vertex{1, 0})) out.push_back({Check::firstEdge, "edge 0 is not (0,0)–(1,0)"});

    for (size_t i = 0; i < n; ++i) {
        const double len = length(p(v[(i + 1) % n]) - p(v[i]));
        if (std::abs(len - 1) > kClose) out.push_back({Check::unitEdges, str("edge " + std::to_string(i) + " has length ", len)});
    }
    // Written as a negation so that a NaN area is reported too.
    if (!(f.area() > 0)) out.push_back({Check::counterClockwise, str("area ", f.area())});
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a vertex and would always touch; edges 0 and n − 1 are
            // neighbours through the closing edge. For n = 4 only the pairs 0, 2 and 1, 3 remain.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (segmentsTouch(p(v[i]), p(v[(i + 1) % n]), p(v[j]), p(v[(j + 1) % n])))
                out.push_back({Check::simple, "edges " + std::to_string(i) + " and " + std::to_string(j) + " meet"});
        }
    }

    double sum = 0;
    for (int w : d) sum += w;
    for (size_t i = 0; i < n; ++i) {
        const P a = p(v[i]), b = p(v[(i + 1) % n]), c = p(v[(i + 2) % n]);
        // Angle at b from the outgoing edge counter-clockwise to the incoming one, the interior
        // side of a counter-clockwise outline. In the unit square with b = (1,1) it is −π/2 − π =
        // −3π/2, and adding 2π gives π/2. Reflex corners come out above π.
        double theta = std::atan2(a.y - b.y, a.x - b.x) - std::atan2(c.y - b.y, c.x - b.x);
        if (theta < 0) theta += 2 * pi;
        const double expected = double(n - 2) * pi * d[i] / sum;
        if (std::abs(theta - expected) > 1e-6)
            out.push_back({Check::interiorAngles, str("corner at vertex " + std::to_string((i + 1) % n) + " is ", theta * 180 / pi) +
                                                      str("° for ", expected * 180 / pi)});
    }

    {
        // Edges that a rotation of the outline carries onto each other give the same placement. A
        // square has one; a 2 by 1 rectangle of six unit edges has three, repeating from edge 3.
        std::vector<std::vector<P>> placements;
        for (size_t k = 0; k < n; ++k) placements.push_back(placed(v, k));
        std::vector<size_t> distinct;
        for (size_t k = 0; k < n; ++k) {
            bool seen = false;
            for (size_t j : distinct) seen = seen || sameSet(placements[k], placements[j]);
            if (!seen) distinct.push_back(k);
        }
        // Keeps the modulo below valid for a count of zero or less. Such a count still fails,
        // because periodic starts false.
        const size_t vc = size_t(std::max(f.variantCount, 1));
        bool periodic = f.variantCount >= 1;
        for (size_t k = 0; k < n && periodic; ++k) periodic = sameSet(placements[k], placements[k % vc]);
        if (distinct.size() != size_t(f.variantCount) || !periodic)
            out.push_back({Check::variantCount, "variantCount " + std::to_string(f.variantCount) + ", distinct placements " +
                                                    std::to_string(distinct.size()) + (periodic ? "" : ", offsets k and k mod v differ")});
    }

    {
        const Vertex c = f.center();
        std::vector<P> all;
        for (const Vertex& w : v) all.push_back(p(w));
        // Reflects the vertices in the line through the centre and the axis point, using
        // 2(r·dir)dir − r, and expects the same set back. An index out of range, or an axis point
        // at the centre that gives no direction, counts as no mirror.
        auto isMirror = [&](Axis axis) {
            if (axis.index < 0 || size_t(axis.index) >= n) return false;
            const P a = p(axisPoint(v, axis));
            P dir = a - p(c);
            const double len = length(dir);
            if (len < 1e-12) return false;
            dir = {dir.x / len, dir.y / len};
            std::vector<P> reflected;
            for (const P& q : all) {
                const P r = q - p(c);
                const double t = dot(r, dir);
                reflected.push_back({c.x + 2 * t * dir.x - r.x, c.y + 2 * t * dir.y - r.y});
            }
            return sameSet(reflected, all);
        };
        std::vector<Axis> named = f.vertexAxes();
        named.insert(named.end(), f.edgeAxes().begin(), f.edgeAxes().end());
        const bool hasAxis = !named.empty();
        // With no named axes, Axis::edge(0) passes untested, while another value must be a real
        // mirror line. When f.axis repeats a named axis, a bad one is reported twice.
        if (hasAxis || !(f.axis == Axis::edge(0))) named.push_back(f.axis);
        for (const Axis& axis : named) {
            if (!isMirror(axis))
                out.push_back({Check::mirrorAxes, std::string(axis.kind == Axis::Kind::vertex ? "vertex " : "edge ") +
                                                      std::to_string(axis.index) + " is not a mirror line"});
        }
    }

    {
        const Vertex c = f.center(), m = f.middle();
        const double values[] = {c.x, c.y, m.x, m.y, f.radius(), f.area(), f.minimumDistance(), f.angle()};
        bool finite = std::all_of(std::begin(values), std::end(values), [](double x) { return std::isfinite(x); });
        for (const Vertex& q : f.points()) finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
        if (!finite) out.push_back({Check::finiteValues, "a derived value is not finite"});
    }

    for (size_t i = 0; i < n; ++i) {
        const P e = p(v[(i + 1) % n]) - p(v[i]);
        // The direction in units of 1/924°, so 60° is 55440 and must land on a whole number. The
        // message converts back to degrees.
        const double units = std::atan2(e.y, e.x) * 180 / pi * 924;
        if (std::abs(units - std::round(units)) > 1e-5)
            out.push_back({Check::edgeDirections, str("edge " + std::to_string(i) + " points at ", units / 924) + "°"});
    }

    checkPattern(f, f.pattern->pathElements, f.pattern->angle, false, Check::strapworkChains, Check::strapworkInside,
                 Check::strapworkContacts, "strapwork", out);
    checkPattern(f, f.pattern->pathElements2, f.pattern->angle, true, Check::strapworkChains, Check::strapworkInside,
                 Check::strapworkContacts, "strapwork rosette", out);
    checkPattern(f, f.starPattern->pathElements, f.starPattern->angle, false, Check::starChains, Check::starInside,
                 Check::starContacts, "star pattern", out);
    checkPattern(f, f.starPattern->pathElements2, f.starPattern->angle, true, Check::starChains, Check::starInside,
                 Check::starContacts, "star rosette", out);
    return out;
}

}  // namespace tavrik::testing_support
