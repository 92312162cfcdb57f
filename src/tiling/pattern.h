#pragma once

// Strapwork: closed polylines that leave every edge midpoint of a polygon at a
// fixed contact angle and run until they meet the line from another edge.

#include <optional>
#include <span>
#include <vector>

#include "platform/path.h"
#include "tiling/geometry.h"

namespace tavrik {

class Figure;

enum class IntersectionVariant { ab, aa, bb };

// Where the rays of two edges meet.
struct Intersection {
    enum class Kind { inlined, intersection, none };
    Kind kind = Kind::none;
    Vertex vertex;
    IntersectionVariant variant = IntersectionVariant::ab;

    // Edge p0→p1 and edge q0→q1, contact angle and twist angle in radians.
    static Intersection between(Vertex p0, Vertex p1, Vertex q0, Vertex q1, double angle, double angle2);

    bool isCrossing(IntersectionVariant v) const { return kind == Kind::intersection && variant == v; }
};

struct OrderedIntersection {
    int offset = 1;  // the partner of edge i is edge (i + offset) mod n
    Intersection intersection;
};

// The drawing path of an element list, element by element.
Path makePath(std::span<const PathElement> elements);

class Pattern {
public:
    explicit Pattern(double contactAngle = 0, double twistAngle = 0) : angle(contactAngle), angle2(twistAngle) {}

    std::vector<PathElement> pathElements;   // the lines: closed chains
    std::vector<PathElement> pathElements2;  // the inner rosette, often empty
    double angle = 0;                        // contact angle, radians
    double angle2 = 0;                       // twist angle, radians

    // Built from the element list on first read and then kept, even if the
    // list changes later: writers fill the lists before anything draws. A
    // pattern shared between threads has both read before it is shared.
    const Path& path() const;
    const Path& path2() const;

    // Replaces both element lists and both paths with the generic
    // construction over the polygon. Only the figure's variant count is read.
    void update(std::span<const Vertex> vertices, const Figure& figure, double angle, double angle2);
    void update(std::span<const Vertex> vertices, int variantCount, double angle, double angle2);

    // The crossing of the first edge's a-ray with the second edge's b-ray at
    // one contact angle; parallel rays give a point on the first ray.
    static Vertex rayIntersection(Vertex p0, Vertex p1, Vertex q0, Vertex q1, double angle);

private:
    void updateInner(std::span<const Vertex> vertices, int variantCount, double angle);

    mutable std::optional<Path> path_;
    mutable std::optional<Path> path2_;
};

}  // namespace tavrik
