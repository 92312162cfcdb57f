#pragma once

// A drawing path: sub-paths of straight lines and cubic curves. A Path is
// immutable once built and cheap to copy; copies share one element list, so
// "the same path" can be recognised as the same object (`sameAs`). A path
// may also be another's elements placed by a transform that many paths
// share, as every tile's paths are its figure's placed by the tile's
// transformation: the elements are mapped as they are read, never copied,
// unless someone asks for them as a list.

#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace tavrik {

enum class FillRule : uint8_t { nonZero, evenOdd };

struct PathElementData {
    enum class Kind { moveTo, lineTo, cubicTo, close };
    Kind kind = Kind::moveTo;
    // moveTo/lineTo use points[0]; cubicTo uses control 1, control 2, end.
    Point points[3] = {};

    friend bool operator==(const PathElementData&, const PathElementData&) = default;
};

// A transform that paths share. Thread-safe to read from several threads.
class PathPlacement {
public:
    explicit PathPlacement(const AffineTransform& t) : transform(t) {}
    PathPlacement(const PathPlacement&) = delete;
    PathPlacement& operator=(const PathPlacement&) = delete;

    ~PathPlacement();

    const AffineTransform transform;

private:
    friend class Path;
    using Elements = std::shared_ptr<const std::vector<PathElementData>>;
    // The element lists made for those who asked for them, by the list
    // placed; made with the first of them (drawing asks for none).
    struct Made {
        std::mutex mutex;
        std::vector<std::pair<Elements, Elements>> lists;
    };
    Made& made() const;
    mutable std::atomic<Made*> made_{nullptr};
};

class Path {
public:
    Path();  // the empty path

    bool isEmpty() const { return elements_->empty(); }
    size_t size() const { return elements_->size(); }
    // The elements as they lie; a placed path makes this list on the first
    // request and keeps it. Drawing reads them with forEachElement instead.
    std::span<const PathElementData> elements() const;
    // Each element as it lies, a placed path's mapped one at a time.
    template <typename F>
    void forEachElement(F&& f) const;
    bool sameAs(const Path& other) const { return elements_ == other.elements_ && placement_ == other.placement_; }
    // Whether both have the same kinds of elements in the same order,
    // wherever they lie (a placed path makes no list for this).
    bool sameKinds(const Path& other) const;

    Path transformed(const AffineTransform& t) const;
    // This path placed by a shared transform, sharing this path's elements;
    // it lies exactly where `transformed` would put it.
    Path placed(std::shared_ptr<const PathPlacement> placement) const;
    // The smallest rectangle holding every point of the path (curves by their
    // extrema, not their control points); the null rectangle when empty.
    Rect boundingBox() const;
    // Whether the point lies inside the filled path; open sub-paths are
    // closed for the test, as filling closes them.
    bool contains(Point p, FillRule rule = FillRule::nonZero) const;

    friend bool operator==(const Path& a, const Path& b);

private:
    friend class PathBuilder;
    explicit Path(std::shared_ptr<const std::vector<PathElementData>> elements);
    static void place(PathElementData& e, const AffineTransform& t);
    std::shared_ptr<const std::vector<PathElementData>> elements_;
    std::shared_ptr<const PathPlacement> placement_;  // none: the elements lie as they are
};

inline void Path::place(PathElementData& e, const AffineTransform& t) {
    const int count = e.kind == PathElementData::Kind::cubicTo ? 3 : (e.kind == PathElementData::Kind::close ? 0 : 1);
    for (int i = 0; i < count; ++i) e.points[i] = t.apply(e.points[i]);
}

template <typename F>
void Path::forEachElement(F&& f) const {
    if (!placement_) {
        for (const PathElementData& e : *elements_) f(e);
        return;
    }
    const AffineTransform& t = placement_->transform;
    for (PathElementData e : *elements_) {
        place(e, t);
        f(e);
    }
}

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
