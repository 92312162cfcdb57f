#pragma once

// A drawing path: sub-paths of straight lines and cubic curves. A Path is
// immutable once built and cheap to copy; copies share one element list, so
// "the same path" can be recognised as the same object (`sameAs`).

#include <memory>
#include <span>
#include <vector>

#include "platform/geometry.h"

namespace tavrik {

enum class FillRule { nonZero, evenOdd };

struct PathElementData {
    enum class Kind { moveTo, lineTo, cubicTo, close };
    Kind kind = Kind::moveTo;
    // moveTo/lineTo use points[0]; cubicTo uses control 1, control 2, end.
    Point points[3] = {};

    friend bool operator==(const PathElementData&, const PathElementData&) = default;
};

class Path {
public:
    Path();  // the empty path

    bool isEmpty() const { return elements_->empty(); }
    std::span<const PathElementData> elements() const { return *elements_; }
    bool sameAs(const Path& other) const { return elements_ == other.elements_; }

    Path transformed(const AffineTransform& t) const;
    // The smallest rectangle holding every point of the path (curves by their
    // extrema, not their control points); the null rectangle when empty.
    Rect boundingBox() const;
    // Whether the point lies inside the filled path; open sub-paths are
    // closed for the test, as filling closes them.
    bool contains(Point p, FillRule rule = FillRule::nonZero) const;

    friend bool operator==(const Path& a, const Path& b) { return *a.elements_ == *b.elements_; }

private:
    friend class PathBuilder;
    explicit Path(std::shared_ptr<const std::vector<PathElementData>> elements);
    std::shared_ptr<const std::vector<PathElementData>> elements_;
};

class PathBuilder {
public:
    PathBuilder() = default;
    explicit PathBuilder(const Path& start);  // continues a copy of a path

    PathBuilder& moveTo(Point p);
    PathBuilder& lineTo(Point p);
    PathBuilder& cubicTo(Point control1, Point control2, Point end);
    PathBuilder& close();
    // A closed ellipse inscribed in the rectangle, as four cubic arcs,
    // starting at the right-hand point and running counter-clockwise.
    PathBuilder& addEllipse(const Rect& rect);
    // A closed rectangle from its origin, along x first.
    PathBuilder& addRect(const Rect& rect);
    PathBuilder& addPath(const Path& path, const AffineTransform& t = {});

    PathBuilder& reserve(size_t elements);
    bool isEmpty() const { return elements_.empty(); }
    Path build() const&;
    Path build() &&;  // hands its elements over instead of copying them

private:
    std::vector<PathElementData> elements_;
};

}  // namespace tavrik
