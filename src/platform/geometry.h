#pragma once

// Plain geometry values in the drawing coordinate space (y axis up).

#include <cmath>

namespace tavrik {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
};

inline double squaredDistance(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    static Rect null();  // the empty rectangle that unions ignore

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width * 0.5; }
    double midY() const { return origin.y + size.height * 0.5; }
    bool isNull() const { return std::isinf(origin.x); }
    bool isEmpty() const { return isNull() || size.width <= 0 || size.height <= 0; }

    Rect united(const Rect& other) const;
    Rect insetBy(double dx, double dy) const;
    bool intersects(const Rect& other) const;
    bool contains(Point p) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians);

    // The transform that applies `first`, then `then`. Gluing chains are
    // written in this order: own edge inverse, then parent edge, then parent.
    static AffineTransform concat(const AffineTransform& first, const AffineTransform& then);

    bool isIdentity() const { return *this == AffineTransform{}; }
    double determinant() const { return a * d - b * c; }
    bool isInvertible() const;
    // The inverse; a singular transform comes back unchanged, as the drawing
    // frameworks of desktop systems do.
    AffineTransform inverted() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point applyToVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Rect applyToRect(const Rect& r) const;  // bounding box of the mapped corners

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

}  // namespace tavrik
