#pragma once

// The small value types every geometric part of the tiling model shares, the
// one tolerance it compares coordinates with, and three helpers over vertex
// lists. Figure coordinates have unit edges; the y axis points up.

#include <cmath>
#include <numbers>
#include <span>

#include "platform/geometry.h"

namespace tavrik {

// One tolerance, 2⁻⁹, in four fixed forms. Each use names the form it needs;
// they are not interchangeable (strict and non-strict comparisons differ).
inline constexpr double kTolerance = 1.0 / 512.0;
// Two points are the same when their distance is below this.
inline constexpr double kSamePointDistance = kTolerance;
// Two points are the same when their squared distance is below this.
inline constexpr double kSamePointSquaredDistance = kTolerance;
// A cross product or determinant this small (in absolute value) is collinear or parallel.
inline constexpr double kCollinear = kTolerance;
// Boxes are widened by this on every side.
inline constexpr double kWidening = kTolerance;
// Two tiles whose edges lie farther apart than this, squared in canvas points
// ((1600 points)²), cannot share an edge: the edge linking stops looking.
inline constexpr double kFarSquaredDistance = 2560000;

// The cell of a grid of the given size that holds a coordinate. Coordinates
// no cell reaches (non-finite, or beyond the key's range) fall into the
// outermost cells, so no such value is ever converted to an integer, and a
// neighbour of the cell is always representable.
long long gridCell(double coordinate, double cellSize);

struct Vertex {
    double x = 0;
    double y = 0;

    // Exact comparison; a not-a-number coordinate equals nothing.
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// The one conversion between the tiling's vertex and the platform's point.
constexpr Point toPoint(Vertex v) { return {v.x, v.y}; }
constexpr Vertex toVertex(Point p) { return {p.x, p.y}; }
// A vertex moved by a transform.
inline Vertex applied(const AffineTransform& t, Vertex v) { return toVertex(t.apply(toPoint(v))); }

struct Line {
    Vertex vertex0;
    Vertex vertex1;
};

// An axis-aligned box: `min` its lowest corner, `max` its highest. A
// coordinate that is not a number makes every test below false.
struct Box {
    Vertex min;
    Vertex max;
    // Whether the boxes share a point, their edges included.
    bool touches(const Box& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    // Whether the point lies inside, off the edges.
    bool strictlyContains(Vertex p) const { return min.x < p.x && p.x < max.x && min.y < p.y && p.y < max.y; }
    bool finite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y);
    }
};

struct Corner {
    Vertex vertex0;
    Vertex vertex1;  // the corner itself
    Vertex vertex2;
};

struct CrossingLine {
    Vertex vertex0;
    Vertex vertex1;
    bool end = false;
};

struct Crossing {
    Vertex vertex;
    CrossingLine line0;
    CrossingLine line1;
};

struct PathElement {
    enum class Kind { move, line, close };
    Kind kind = Kind::close;
    double x = 0;
    double y = 0;

    static PathElement move(double x, double y) { return {Kind::move, x, y}; }
    static PathElement line(double x, double y) { return {Kind::line, x, y}; }
    static PathElement move(Vertex v) { return {Kind::move, v.x, v.y}; }
    static PathElement line(Vertex v) { return {Kind::line, v.x, v.y}; }
    static PathElement close() { return {Kind::close, 0, 0}; }

    Vertex vertex() const { return {x, y}; }

    friend bool operator==(const PathElement&, const PathElement&) = default;
};

struct Axis {
    enum class Kind { vertex, edge };
    Kind kind = Kind::edge;
    int index = 0;

    static Axis vertex(int index) { return {Kind::vertex, index}; }
    static Axis edge(int index) { return {Kind::edge, index}; }

    friend bool operator==(const Axis&, const Axis&) = default;
};

enum class Heading { east, north, west, southWest, south, southEast };

constexpr double drawingAngle(Heading heading) {
    constexpr double pi = std::numbers::pi;
    switch (heading) {
    case Heading::east: return 0;
    case Heading::north: return pi / 2;
    case Heading::west: return pi;
    case Heading::southWest: return 5 * pi / 4;
    case Heading::south: return 3 * pi / 2;
    case Heading::southEast: return 7 * pi / 4;
    }
    return 0;
}

enum class Orientation { colinear, left, right };

// The turn from a through b to c: `left` is counter-clockwise.
Orientation orientation(Vertex a, Vertex b, Vertex c);

// Even-odd test, ray to the right, strict: no tolerance.
bool polygonContains(std::span<const Vertex> vertices, double x, double y);

// Midpoint of edge i, edge n − 1 closing back to vertex 0. Stops on a bad index.
Vertex edgeMidpoint(std::span<const Vertex> vertices, int i);

// The axis point: the vertex, or the midpoint of the edge.
Vertex axisPoint(std::span<const Vertex> vertices, Axis axis);

}  // namespace tavrik
