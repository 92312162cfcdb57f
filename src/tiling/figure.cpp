/*
 * Turns a list of integer corner weights into an outline of unit edges, and derives measures,
 * mirror axes and drawing paths from that outline. The weights are walked once, with the running
 * direction kept as an exact integer, so rounding enters only when a direction becomes a vector
 * and is added to a position. Each derived value is computed on first read and kept in a mutable
 * cache that takes no lock and is not cleared when the vertices change. The outline, the weights
 * and a stored centre therefore have to be in place before the first read. Finishing a figure
 * fills the caches in one pass.
 */
#include "tiling/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/check.h"

namespace tavrik {

namespace {

constexpr double pi = std::numbers::pi;

// Brings an index that may be negative into 0..n-1, since % keeps the sign of its left operand:
// for i = -1 and n = 4 it goes -1, 3, 3. n must not be zero.
size_t wrap(long long i, size_t n) {
    const long long m = (long long)n;
    return size_t(((i % m) + m) % m);
}

// Tells whether the weights mirror across the midpoint of edge r. That edge runs from vertex r,
// weighted by d[r - 1], to vertex r + 1, weighted by d[r], so the comparison starts with these two
// and moves outwards. {1, 2, 2, 1} passes for r = 0: d[0] = d[3] and d[1] = d[2]. The list must
// not be empty, because j = 0 is tested even then.
bool edgeTest(const std::vector<int>& d, int r) {
    const size_t n = d.size();
    for (size_t j = 0; j <= n / 2; ++j) {
        if (d[wrap(r + (long long)j, n)] != d[wrap(r - 1 - (long long)j, n)]) return false;
    }
    return true;
}

// Tells whether the weights mirror across vertex v. Its own weight is d[v - 1], which has no
// partner, so l starts at 1 and compares the neighbours on either side of it.
bool vertexTest(const std::vector<int>& d, int v) {
    const size_t n = d.size();
    for (size_t l = 1; l <= n / 2; ++l) {
        if (d[wrap(v - 1 + (long long)l, n)] != d[wrap(v - 1 - (long long)l, n)]) return false;
    }
    return true;
}

// The builtin returns true on overflow, so the check fails before a wrapped sum could be used as a
// direction.
int64_t checkedAdd(int64_t a, int64_t b) {
    int64_t r;
    TAVRIK_CHECK(!__builtin_add_overflow(a, b, &r), "integer overflow in corner weights");
    return r;
}

int64_t checkedMul(int64_t a, int64_t b) {
    int64_t r;
    TAVRIK_CHECK(!__builtin_mul_overflow(a, b, &r), "integer overflow in corner weights");
    return r;
}

// The unit vector of direction f·π/(2B), with quarter turns exact.
Vertex unitVector(int64_t f, int64_t b) {
    // A full turn is 4B, a half turn 2B and a quarter turn B. The branches fold the direction to
    // an angle l within the first quadrant and keep the signs of the two coordinates apart.
    const int64_t c = 2 * b, full = 4 * b;
    int64_t l;
    double sx, sy;
    if (f > c) {
        l = full - f;
        if (l > b) {
            l = c - l;
            sx = -1, sy = -1;
        } else {
            sx = 1, sy = -1;
        }
    } else if (f > b) {
        l = c - f;
        sx = -1, sy = 1;
    } else {
        l = f;
        sx = 1, sy = 1;
    }
    double cosine, sine;
    // Past an eighth of a turn the complementary angle is used. At l = B this gives sin(0) = 0 and
    // cos(0) = 1 exactly, where cos(π/2) in doubles would leave a tiny remainder.
    if (2 * l > b) {
        cosine = std::sin(double(b - l) * pi / double(c));
        sine = std::cos(double(b - l) * pi / double(c));
    } else {
        cosine = std::cos(double(l) * pi / double(c));
        sine = std::sin(double(l) * pi / double(c));
    }
    return {sx * cosine, sy * sine};
}

}  // namespace

std::vector<int> reverseDividends(std::vector<int> dividends) {
    std::reverse(dividends.begin(), dividends.end());
    return dividends;
}

Figure::Figure(Shapes kind, std::string displayName)
    : tool(kind),
      vertices{{0, 0}, {1, 0}},
      name(std::move(displayName)),
      pattern(defaultPatternAngle),
      starPattern(defaultStarPatternAngle) {
    // M(0), the midpoint of edge 0: builders that draw point by point go on from it.
    pattern->pathElements.push_back(PathElement::move(0.5, 0));
    starPattern->pathElements.push_back(PathElement::move(0.5, 0));
}

// The guards leave out values that a degenerate outline cannot have, as their methods check the
// same conditions and would fail. The centre comes before the radius, which is measured from it.
// The flag is set last, once every cache and both patterns' paths are filled.
void Figure::finish() {
    center();
    middle();
    radius();
    if (!vertices.empty()) area();
    if (vertices.size() >= 2) minimumDistance();
    if (variantCount > 0 && !vertices.empty()) computeAngles();
    vertexAxes();
    edgeAxes();
    path();
    borderPath();
    ballsPath();
    ballsPath2();
    ballsPath3();
    if (vertices.size() != 1) points();
    bezierPath();
    image();
    toolbarImage();
    for (const Pattern* p : {pattern.get(), starPattern.get()}) {
        p->path();
        p->path2();
    }
    finished_ = true;
}

void Figure::setDividends(std::vector<int> weights) {
    dividends = std::move(weights);
    const std::vector<int>& d = dividends;
    const size_t n = d.size();

    // The variant count is the shortest period that divides n, or n itself if nothing shorter
    // repeats. {1, 2, 1, 2} fails for i = 1 and passes for i = 2, giving 2.
    variantCount = int(n);
    for (size_t i = 1; n >= 2 && i <= n / 2; ++i) {
        if (n % i != 0) continue;
        bool periodic = true;
        for (size_t j = i; j < n && periodic; ++j) periodic = d[j] == d[j % i];
        if (periodic) {
            variantCount = int(i);
            break;
        }
    }

    // Edges are tried before vertices and the lowest index wins. Without any mirror symmetry the
    // axis stays at edge 0, so this value alone does not prove that the figure has a mirror.
    axis = Axis::edge(0);
    if (n > 0) {
        bool found = false;
        for (size_t r = 0; r < n && !found; ++r) {
            if (edgeTest(d, int(r))) {
                axis = Axis::edge(int(r));
                found = true;
            }
        }
        for (size_t v = 0; v < n && !found; ++v) {
            if (vertexTest(d, int(v))) {
                axis = Axis::vertex(int(v));
                found = true;
            }
        }
    }

    if (n < 3) return;
    int64_t b = 0;
    for (int w : d) b = checkedAdd(b, w);
    // The sum divides the angle in unitVector, and four times it is the modulus of the walk below,
    // so zero cannot go further.
    TAVRIK_CHECK(b != 0, "corner weights sum to zero");
    const int64_t full = checkedMul(b, 4);
    const int64_t half = 2 * b;
    int64_t f = 0;
    Vertex p{1, 0};
    // Vertices 0 and 1 already exist, so n - 2 steps complete the outline. The last two weights
    // place no vertex but still count in the sum.
    for (size_t i = 0; i + 2 < n; ++i) {
        // The interior angles add up to (n - 2)π and corner i takes d[i]/B of that, which is 2(n -
        // 2)d[i] in units of π/(2B). The heading changes by a half turn less this angle. For {1,
        // 1, 1, 1}, B = 4 and the angle is 4, so f becomes 8 - 4 = 4, a quarter turn, and the next
        // vertex is (1, 1).
        const int64_t turn = checkedMul(checkedMul(2, int64_t(n) - 2), d[i]);
        f = checkedAdd(f, half - turn) % full;
        const Vertex u = unitVector(f, b);
        p = {p.x + u.x, p.y + u.y};
        vertices.push_back(p);
    }
}

Vertex Figure::center() const {
    if (!center_) {
        double sx = 0, sy = 0;
        for (const Vertex& v : vertices) {
            sx += v.x;
            sy += v.y;
        }
        const double n = double(vertices.size());
        center_ = Vertex{sx / n, sy / n};
    }
    return *center_;
}

// Fills the same cache that center() reads, so the mean is then not computed. It has to come
// before the first radius(), which keeps the distance from whichever centre it saw.
void Figure::setCenter(Vertex center) { center_ = center; }

Vertex Figure::middle() const {
    if (!middle_) {
        // Starting the extremes at 0 is what puts the origin in the box: vertices with x from 2 to
        // 4 would give 2, not 3.
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (const Vertex& v : vertices) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        middle_ = Vertex{(x0 + x1) / 2, (y0 + y1) / 2};
    }
    return *middle_;
}

double Figure::radius() const {
    if (!radius_) {
        const Vertex c = center();
        double r = 0.5;
        for (const Vertex& v : vertices) r = std::max(r, std::hypot(v.x - c.x, v.y - c.y));
        radius_ = r;
    }
    return *radius_;
}

// Sums the cross products of successive vertices, starting with the edge from the last vertex to
// the first. The unit square gives 0 + 0 + 1 + 1 = 2, halved to 1.
double Figure::area() const {
    if (!area_) {
        TAVRIK_CHECK(!vertices.empty(), "area of an outline without vertices");
        const size_t n = vertices.size();
        double s = 0;
        for (size_t i = 0; i < n; ++i) {
            const Vertex& p = vertices[(i + n - 1) % n];
            const Vertex& q = vertices[i];
            s += p.x * q.y - q.x * p.y;
        }
        area_ = s / 2;
    }
    return *area_;
}

double Figure::minimumDistance() const {
    if (!minimumDistance_) {
        TAVRIK_CHECK(vertices.size() >= 2, "minimum distance needs two vertices");
        // Squared distances order the pairs just as distances do, so a single square root at the
        // end is enough.
        auto squared = [](Vertex a, Vertex b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); };
        double best = squared(vertices[0], vertices[1]);
        for (size_t i = 0; i < vertices.size(); ++i)
            for (size_t j = i + 1; j < vertices.size(); ++j) best = std::min(best, squared(vertices[i], vertices[j]));
        minimumDistance_ = std::sqrt(best);
    }
    return *minimumDistance_;
}

// Fills the angle list, the reflex count and the smallest angle together. angle_ marks all three
// as done and is therefore set last.
void Figure::computeAngles() const {
    if (angle_) return;
    TAVRIK_CHECK(variantCount > 0 && !vertices.empty(), "interior angles need a variant count");
    const size_t n = vertices.size();
    double smallest = 999;
    int reflex = 0;
    angles_.clear();
    for (int i = 0; i < variantCount; ++i) {
        const Vertex& a = vertices[size_t(i) % n];
        const Vertex& b = vertices[size_t(i + 1) % n];
        const Vertex& c = vertices[size_t(i + 2) % n];
        // The direction to the previous vertex minus the direction to the next is the interior
        // angle of a counter-clockwise outline. At (1, 0) of the unit square it is π - π/2, or 90
        // degrees. Entry i belongs to vertex i + 1, matching dividends[i].
        double theta = std::atan2(a.y - b.y, a.x - b.x) - std::atan2(c.y - b.y, c.x - b.x);
        if (theta < 0) theta += 2 * pi;
        if (theta > pi) ++reflex;
        angles_.push_back(theta * 180 / pi);
        smallest = std::min(smallest, theta);
    }
    // Scales the count from one period to the whole outline, multiplying first so that the integer
    // division does not drop a fraction early: 1 reflex corner in a period of 4 out of 12 gives 12
    // / 4 = 3.
    concave_ = reflex * int(n) / variantCount;
    angle_ = smallest * 180 / pi;
}

double Figure::angle() const {
    computeAngles();
    return *angle_;
}

const std::vector<double>& Figure::angles() const {
    computeAngles();
    return angles_;
}

int Figure::concave() const {
    computeAngles();
    return concave_;
}

const std::vector<Axis>& Figure::vertexAxes() const {
    if (!vertexAxes_) {
        std::vector<Axis> axes;
        const int n = int(vertices.size());
        for (int v = 0; v < n; ++v) {
            // A lone vertex counts as an axis without any weights. Otherwise there must be one
            // weight per vertex, or the indices would not correspond and no axis is reported.
            if (n <= 1 || (dividends.size() == size_t(n) && vertexTest(dividends, v))) axes.push_back(Axis::vertex(v));
        }
        vertexAxes_ = std::move(axes);
    }
    return *vertexAxes_;
}

const std::vector<Axis>& Figure::edgeAxes() const {
    if (!edgeAxes_) {
        std::vector<Axis> axes;
        const int n = int(vertices.size());
        for (int r = 0; r < n; ++r) {
            if (dividends.size() == size_t(n) && edgeTest(dividends, r)) axes.push_back(Axis::edge(r));
        }
        edgeAxes_ = std::move(axes);
    }
    return *edgeAxes_;
}

const Path& Figure::borderPath() const {
    if (!borderPath_) {
        std::vector<PathElement> walk;
        walk.reserve(vertices.size() + 1);
        for (const Vertex& v : vertices) walk.push_back(walk.empty() ? PathElement::move(v) : PathElement::line(v));
        if (!vertices.empty()) walk.push_back(PathElement::line(vertices.front()));
        borderPath_ = makePath(walk);
    }
    return *borderPath_;
}

const Path& Figure::path() const {
    if (!path_) {
        PathBuilder builder;
        builder.reserve(vertices.size() + 2);
        if (!vertices.empty()) {
            const Vertex v0 = vertices[0];
            builder.moveTo(toPoint(v0));
            for (const Vertex& v : vertices) {
                // Any vertex equal to the first is skipped, not just the one at index 0; close()
                // draws the edge back to the start.
                if (!(v == v0)) builder.lineTo(toPoint(v));
            }
            builder.close();
        }
        path_ = std::move(builder).build();
    }
    return *path_;
}

// The cache does not record its diameter, so each cache must always be passed with the same one; a
// different s would be ignored once the path exists.
const Path& Figure::balls(std::optional<Path>& cache, double s) const {
    if (!cache) {
        PathBuilder builder;
        builder.reserve(6 * vertices.size());  // an ellipse is a move, four arcs and a close
        for (const Vertex& v : vertices) builder.addEllipse({{v.x - s / 2, v.y - s / 2}, {s, s}});
        cache = std::move(builder).build();
    }
    return *cache;
}

const Path& Figure::ballsPath() const { return balls(ballsPath_, 1); }
const Path& Figure::ballsPath2() const { return balls(ballsPath2_, 0.5); }
const Path& Figure::ballsPath3() const { return balls(ballsPath3_, 0.25); }

const std::vector<Vertex>& Figure::points() const {
    if (!points_) {
        const size_t n = vertices.size();
        TAVRIK_CHECK(n != 1, "inset outline of a single vertex");
        std::vector<Vertex> out;
        out.reserve(n);
        constexpr double inset = 1.0 / 32;
        for (size_t k = 0; k < n; ++k) {
            const Vertex& prev = vertices[(k + n - 1) % n];
            const Vertex& here = vertices[k];
            const Vertex& next = vertices[(k + 1) % n];
            const double px = here.x - prev.x, py = here.y - prev.y;
            const double nx = next.x - here.x, ny = next.y - here.y;
            // Each edge moves to its left by its own direction turned +90°, scaled.
            const Vertex p0{prev.x - py * inset, prev.y + px * inset};
            const Vertex p1{here.x - py * inset, here.y + px * inset};
            const Vertex q0{here.x - ny * inset, here.y + nx * inset};
            const double cross = px * ny - py * nx;
            // Nearly parallel edges have no usable intersection and the division below would blow
            // up, so the corner is just shifted along with the edge that leads into it.
            if (cross > -kCollinear && cross < kCollinear) {
                out.push_back(p1);
                continue;
            }
            // p0 + s·(px, py) = q0 + t·(nx, ny)
            const double s = ((q0.x - p0.x) * ny - (q0.y - p0.y) * nx) / cross;
            out.push_back({p0.x + px * s, p0.y + py * s});
        }
        points_ = std::move(out);
    }
    return *points_;
}

}  // namespace tavrik
