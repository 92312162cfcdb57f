/*
 * Joins, tests and maps rectangles, and combines and inverts affine transforms. Rectangle methods
 * handle the null rectangle before any arithmetic, since its infinite origin would otherwise turn
 * widths and bounds into infinities or NaN.
 */
#include "platform/geometry.h"

#include <algorithm>
#include <limits>

namespace tavrik {

Rect Rect::null() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {{inf, inf}, {0, 0}};
}

Rect Rect::united(const Rect& other) const {
    if (isNull()) return other;
    if (other.isNull()) return *this;
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    const double x1 = std::max(maxX(), other.maxX());
    const double y1 = std::max(maxY(), other.maxY());
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) return *this;
    // Negative insets grow the rectangle. Nothing is clamped: a width of 4 inset by 3 becomes -2.
    return {{origin.x + dx, origin.y + dy}, {size.width - 2 * dx, size.height - 2 * dy}};
}

bool Rect::intersects(const Rect& other) const {
    if (isNull() || other.isNull()) return false;
    // Edges count, so rectangles that merely touch intersect.
    return minX() <= other.maxX() && other.minX() <= maxX() && minY() <= other.maxY() && other.minY() <= maxY();
}

bool Rect::contains(Point p) const {
    if (isNull()) return false;
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

AffineTransform AffineTransform::rotation(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // A quarter turn takes (1, 0) to (0, 1), anticlockwise with y up.
    return {c, s, -s, c, 0, 0};
}

// Order matters: moving by 1 and then scaling by 2 gives tx = 2, the other way round tx = 1.
AffineTransform AffineTransform::concat(const AffineTransform& t1, const AffineTransform& t2) {
    // p -> t2(t1(p))
    return {
        t1.a * t2.a + t1.b * t2.c,
        t1.a * t2.b + t1.b * t2.d,
        t1.c * t2.a + t1.d * t2.c,
        t1.c * t2.b + t1.d * t2.d,
        t1.tx * t2.a + t1.ty * t2.c + t2.tx,
        t1.tx * t2.b + t1.ty * t2.d + t2.ty,
    };
}

bool AffineTransform::isInvertible() const {
    const double det = determinant();
    // Only a zero or non-finite determinant is refused; a tiny one still inverts, with large
    // entries.
    return det != 0 && std::isfinite(det);
}

AffineTransform AffineTransform::inverted() const {
    if (!isInvertible()) return *this;
    const double det = determinant();
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    // The offset is mapped back too: for scale 2 and tx 6 the inverse has tx -3, so 10 returns to
    // 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    if (r.isNull()) return r;
    // All four corners are needed, as a rotation can make any of them the extreme one.
    const Point corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                              apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

}  // namespace tavrik
