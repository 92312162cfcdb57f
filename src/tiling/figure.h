#pragma once

// The geometry and display data of one tile kind: its outline with unit
// edges, built from integer corner weights, its variant count, a mirror axis,
// the heading of its icon, its two line patterns and lazily derived values.
// A figure is built once and never changed. The figure table has every
// derived value computed (`finish`) before it hands the figure out, const, to
// any thread; a copied group's figure computes each on first read instead and
// keeps it, on the main thread, while the neighbour queue reads only its
// vertices and variant count.

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing_context.h"
#include "platform/path.h"
#include "tiling/geometry.h"
#include "tiling/pattern.h"
#include "tiling/shapes_fwd.h"

namespace tavrik {

// Constants the figure builders use.
inline const double sqrt5 = std::sqrt(5.0);
inline const double goldenRatio = (std::sqrt(5.0) + 1) / 2;
inline const double sqrt3 = std::sqrt(3.0);
inline const double cos72 = (std::sqrt(5.0) - 1) / 4;
inline const double sin72 = std::sqrt(2 * std::sqrt(5.0) + 10) / 4;
inline const double tan72 = std::sqrt(2 * std::sqrt(5.0) + 5);

// The list in reverse order: the weights of a mirror twin.
std::vector<int> reverseDividends(std::vector<int> dividends);

// A pattern a figure owns: changeable through a figure being built, read-only
// through a const one.
class OwnedPattern {
public:
    explicit OwnedPattern(double angle) : pattern_(angle) {}
    Pattern* operator->() { return &pattern_; }
    const Pattern* operator->() const { return &pattern_; }
    Pattern& operator*() { return pattern_; }
    const Pattern& operator*() const { return pattern_; }
    Pattern* get() { return &pattern_; }
    const Pattern* get() const { return &pattern_; }

private:
    Pattern pattern_;
};

class Figure {
public:
    static constexpr double defaultPatternAngle = 0.3 * std::numbers::pi;
    static constexpr double defaultStarPatternAngle = 0.4 * std::numbers::pi;

    Figure(Shapes kind, std::string displayName);
    virtual ~Figure() = default;
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    // Stored values, set by the builder and then left alone.
    Shapes tool;
    std::vector<Vertex> vertices;  // counter-clockwise, unit edges, vertex 0 at the origin
    std::vector<int> dividends;    // dividends[i] weights the corner at vertex (i + 1) mod n
    int variantCount = 1;
    std::string name;
    Heading heading = Heading::south;
    Axis axis = Axis::edge(0);
    OwnedPattern pattern;      // strapwork, contact angle 0.3π
    OwnedPattern starPattern;  // star pattern, contact angle 0.4π

    // Stores the weights, sets the variant count and axis and walks the
    // outline from vertex 1. Called once, on a figure still at [(0,0), (1,0)].
    void setDividends(std::vector<int> weights);

    // Corner-pattern constructions, each for both line families (0.3π and
    // 0.4π). The first empties both element lists; the other two append.
    void makeSharpestCornerPatterns();
    void makeRunPatterns(int dividend);
    void makeCornerPatterns(const std::vector<int>& weights);

    // Computes every derived value below, and the patterns' paths, now: from
    // then on the figure is only read, so any thread may read it.
    void finish();
    bool isFinished() const { return finished_; }

    // Derived values, lazy until the figure is finished.
    virtual Vertex center() const;   // mean of the vertices, unless stored
    void setCenter(Vertex center);   // a builder's exact centre, used as is
    Vertex middle() const;           // centre of the box of the vertices and the origin
    double radius() const;           // largest distance from the centre, at least 0.5
    double area() const;             // signed, positive counter-clockwise
    double minimumDistance() const;  // smallest distance between two vertices
    double angle() const;            // smallest interior angle, degrees
    const std::vector<double>& angles() const;  // first variantCount corners, degrees
    int concave() const;             // reflex corners of the whole outline
    const std::vector<Axis>& vertexAxes() const;
    const std::vector<Axis>& edgeAxes() const;
    const Path& path() const;        // closed outline
    const Path& borderPath() const;  // the outline as an open walk from vertex 0 back to it
    const Path& ballsPath() const;   // circles of diameter 1 on the vertices
    const Path& ballsPath2() const;  // diameter 0.5
    const Path& ballsPath3() const;  // diameter 0.25
    const std::vector<Vertex>& points() const;  // outline inset by 1/32 of each edge

    const Path& bezierPath() const;  // closed outline for printing

    // The icon, turned so that the direction from the centre to the axis
    // point follows the heading; drawn when shown, at the resolution shown.
    void draw(DrawingContext& context, const Rect& rect) const;
    void draw(DrawingContext& context, const Rect& rect, double angle) const;
    const DeferredImage& image() const;         // 20 by 20 points
    const DeferredImage& toolbarImage() const;  // 32 by 32 points
    DeferredImage imageOfSize(Size size) const;
    DeferredImage angledImage(Size size, double angle) const;

private:
    void computeAngles() const;
    const Path& balls(std::optional<Path>& cache, double diameter) const;

    mutable std::optional<Vertex> center_;
    mutable std::optional<Vertex> middle_;
    mutable std::optional<double> radius_;
    mutable std::optional<double> area_;
    mutable std::optional<double> minimumDistance_;
    mutable std::optional<double> angle_;
    mutable std::vector<double> angles_;
    mutable int concave_ = 0;
    mutable std::optional<std::vector<Axis>> vertexAxes_;
    mutable std::optional<std::vector<Axis>> edgeAxes_;
    mutable std::optional<Path> path_;
    mutable std::optional<Path> borderPath_;
    mutable std::optional<Path> ballsPath_;
    mutable std::optional<Path> ballsPath2_;
    mutable std::optional<Path> ballsPath3_;
    mutable std::optional<std::vector<Vertex>> points_;
    mutable std::optional<Path> bezierPath_;
    mutable std::optional<DeferredImage> image_;
    mutable std::optional<DeferredImage> toolbarImage_;
    bool finished_ = false;
};

}  // namespace tavrik
