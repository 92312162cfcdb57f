/*
 * Holds outlines as shared, read-only lists of move, line, cubic and close elements, and maps,
 * compares, measures and hit-tests them. A builder gathers elements in a vector of its own, and
 * build() turns that into a list which copies of the path share. For a path with a placement,
 * elements() stores the finished list in that placement, under a lock, for later callers. Bounds
 * and hit tests walk the elements in order, tracking the current point.
 */
#include "platform/path.h"

#include <algorithm>
#include <cmath>

namespace tavrik {

namespace {

using Kind = PathElementData::Kind;

// One list serves the empty paths, so elements_ can be dereferenced without a null test.
const std::shared_ptr<const std::vector<PathElementData>>& emptyElements() {
    static const auto empty = std::make_shared<const std::vector<PathElementData>>();
    return empty;
}

Point cubicPoint(Point p0, Point p1, Point p2, Point p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Parameters in (0, 1) where one coordinate of a cubic has zero derivative.
int cubicExtrema(double p0, double p1, double p2, double p3, double out[2]) {
    // The derivative's coefficients divided by 3, which leaves its roots alone. For 0, 1, 1, 0
    // they are 0, -2 and 1, so the linear branch below gives t = 0.5.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    int count = 0;
    auto keep = [&](double t) {
        if (t > 0 && t < 1) out[count++] = t;
    };
    // Dividing by a nearly zero a would blow up, so the equation is taken as linear; with b tiny
    // too, no turning point is reported.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) keep(-c / b);
        return count;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return 0;
    const double root = std::sqrt(disc);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    return count;
}

}  // namespace

Path::Path() : elements_(emptyElements()) {}

Path::Path(std::shared_ptr<const std::vector<PathElementData>> elements) : elements_(std::move(elements)) {}

PathPlacement::~PathPlacement() { delete made_.load(); }

// Makes the cache on first use without a lock. The exchange succeeds for one thread, which
// releases its object to made_; for a loser it writes the winner's pointer into m, and fresh
// deletes the spare.
PathPlacement::Made& PathPlacement::made() const {
    Made* m = made_.load(std::memory_order_acquire);
    if (m) return *m;
    auto fresh = std::make_unique<Made>();
    if (made_.compare_exchange_strong(m, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
    return *m;  // another thread made it first
}

bool Path::sameKinds(const Path& other) const {
    if (elements_ == other.elements_) return true;
    const auto& a = *elements_;
    const auto& b = *other.elements_;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind) return false;
    return true;
}

std::span<const PathElementData> Path::elements() const {
    if (!placement_) return *elements_;
    PathPlacement::Made& made = placement_->made();
    // Held through both search and build, so threads asking for the same list build it once. The
    // returned span points into a list kept by the placement, which must therefore outlive the
    // span's use.
    std::lock_guard lock(made.mutex);
    for (const auto& [from, list] : made.lists)
        if (from == elements_) return *list;
    auto list = std::make_shared<std::vector<PathElementData>>();
    list->reserve(elements_->size());
    forEachElement([&](const PathElementData& e) { list->push_back(e); });
    made.lists.emplace_back(elements_, list);
    return *list;
}

Path Path::transformed(const AffineTransform& t) const {
    if (isEmpty()) return Path();
    auto out = std::make_shared<std::vector<PathElementData>>();
    out->reserve(elements_->size());
    forEachElement([&](const PathElementData& e) {
        out->push_back(e);
        place(out->back(), t);
    });
    return Path(std::move(out));
}

Path Path::placed(std::shared_ptr<const PathPlacement> placement) const {
    if (isEmpty()) return Path();
    // A placed path placed again is mapped twice, as transformed twice would.
    Path out = placement_ ? transformed(placement_->transform) : *this;
    out.placement_ = std::move(placement);
    return out;
}

bool operator==(const Path& a, const Path& b) {
    if (a.sameAs(b)) return true;
    if (!a.placement_ && !b.placement_) return *a.elements_ == *b.elements_;
    // Compared first so that first[i++] below stays in range.
    if (a.size() != b.size()) return false;
    std::vector<PathElementData> first;
    first.reserve(a.size());
    a.forEachElement([&](const PathElementData& e) { first.push_back(e); });
    size_t i = 0;
    bool same = true;
    b.forEachElement([&](const PathElementData& e) { same = same && first[i++] == e; });
    return same;
}

Rect Path::boundingBox() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](Point p) {
        if (!any) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            any = true;
            return;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    Point current;
    forEachElement([&](const PathElementData& e) {
        switch (e.kind) {
        case Kind::moveTo:
        case Kind::lineTo:
            add(e.points[0]);
            current = e.points[0];
            break;
        case Kind::cubicTo: {
            add(e.points[2]);
            double ts[2];
            // The end points and the turning points of x and y bound the curve, so control points
            // stay out of the box. From (0, 0) by (0, 1) and (1, 1) to (1, 0), y reaches 0.75, not
            // 1.
            const int nx = cubicExtrema(current.x, e.points[0].x, e.points[1].x, e.points[2].x, ts);
            for (int i = 0; i < nx; ++i) add(cubicPoint(current, e.points[0], e.points[1], e.points[2], ts[i]));
            const int ny = cubicExtrema(current.y, e.points[0].y, e.points[1].y, e.points[2].y, ts);
            for (int i = 0; i < ny; ++i) add(cubicPoint(current, e.points[0], e.points[1], e.points[2], ts[i]));
            current = e.points[2];
            break;
        }
        case Kind::close:
            break;
        }
    });
    if (!any) return Rect::null();
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// Casts a ray from p towards larger x and counts the edges it crosses, with their net direction.
// In a 10 by 10 square at the origin, (5, 5) meets just the edge at x = 10, so crossings is 1. A
// larger square around it, drawn the same way, makes both counts 2: inside by winding, outside by
// evenOdd.
bool Path::contains(Point p, FillRule rule) const {
    int winding = 0;
    int crossings = 0;
    Point start, current;
    auto segment = [&](Point a, Point b) {
        // An end level with p counts as not above it, so an outline passing through a vertex there
        // is counted once. Horizontal edges also return here, which keeps the division below from
        // dividing by zero.
        if ((a.y > p.y) == (b.y > p.y)) return;
        const double x = (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
        if (x > p.x) {
            ++crossings;
            winding += b.y > a.y ? 1 : -1;
        }
    };
    // Curves are tested as fine polylines; accurate far beyond drawing needs.
    constexpr int kCurveSteps = 32;
    forEachElement([&](const PathElementData& e) {
        switch (e.kind) {
        case Kind::moveTo:
            // An open subpath is closed implicitly before the next one starts; after a close,
            // current equals start and this adds nothing.
            segment(current, start);
            start = current = e.points[0];
            break;
        case Kind::lineTo:
            segment(current, e.points[0]);
            current = e.points[0];
            break;
        case Kind::cubicTo: {
            Point previous = current;
            for (int i = 1; i <= kCurveSteps; ++i) {
                // current must stay at the curve's start throughout the loop, while previous does
                // the walking. The last step has t = 1 and lands on the end point, so the next
                // segment joins without a gap.
                const Point q = cubicPoint(current, e.points[0], e.points[1], e.points[2], double(i) / kCurveSteps);
                segment(previous, q);
                previous = q;
            }
            current = e.points[2];
            break;
        }
        case Kind::close:
            segment(current, start);
            current = start;
            break;
        }
    });
    segment(current, start);
    return rule == FillRule::evenOdd ? (crossings % 2) == 1 : winding != 0;
}

PathBuilder::PathBuilder(const Path& start) {
    elements_.reserve(start.size());
    start.forEachElement([&](const PathElementData& e) { elements_.push_back(e); });
}

PathBuilder& PathBuilder::moveTo(Point p) {
    elements_.push_back({Kind::moveTo, {p}});
    return *this;
}

PathBuilder& PathBuilder::lineTo(Point p) {
    elements_.push_back({Kind::lineTo, {p}});
    return *this;
}

PathBuilder& PathBuilder::cubicTo(Point c1, Point c2, Point end) {
    elements_.push_back({Kind::cubicTo, {c1, c2, end}});
    return *this;
}

PathBuilder& PathBuilder::close() {
    elements_.push_back({Kind::close, {}});
    return *this;
}

PathBuilder& PathBuilder::addRect(const Rect& r) {
    return moveTo(r.origin).lineTo({r.maxX(), r.minY()}).lineTo({r.maxX(), r.maxY()}).lineTo({r.minX(), r.maxY()}).close();
}

PathBuilder& PathBuilder::addEllipse(const Rect& r) {
    // 4/3·(√2 − 1): the control distance that makes a cubic follow a quarter circle.
    constexpr double k = 0.5522847498307936;
    const double cx = r.midX(), cy = r.midY();
    const double rx = r.size.width * 0.5, ry = r.size.height * 0.5;
    // For positive sizes this turns the same way as addRect, so an ellipse inside a rectangle
    // leaves a hole under evenOdd but not under the winding rule.
    moveTo({cx + rx, cy});
    cubicTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    cubicTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    cubicTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    cubicTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    return close();
}

// With capacity 100 and 98 elements, adding 5 needs 103 but reserves 150.
PathBuilder& PathBuilder::addPath(const Path& path, const AffineTransform& t) {
    // Grown by at least half at a time: a path made of thousands of pieces
    // is not copied once per piece.
    if (elements_.capacity() < elements_.size() + path.size())
        elements_.reserve(std::max(elements_.size() + path.size(), elements_.capacity() * 3 / 2));
    const bool identity = t.isIdentity();
    path.forEachElement([&](const PathElementData& e) {
        elements_.push_back(e);
        if (!identity) Path::place(elements_.back(), t);
    });
    return *this;
}

PathBuilder& PathBuilder::reserve(size_t elements) {
    elements_.reserve(elements);
    return *this;
}

// Copies the elements, so the builder can go on without changing the path already built.
Path PathBuilder::build() const& {
    if (elements_.empty()) return Path();
    return Path(std::make_shared<const std::vector<PathElementData>>(elements_));
}

// Takes over the builder's vector instead of copying it, for a builder that is finished with.
Path PathBuilder::build() && {
    if (elements_.empty()) return Path();
    return Path(std::make_shared<const std::vector<PathElementData>>(std::move(elements_)));
}

}  // namespace tavrik
