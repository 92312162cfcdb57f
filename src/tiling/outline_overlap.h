#pragma once

// Whether a candidate overlaps the tiling. The tiling is given by its border:
// an unordered set of segments, each directed with a tile on its left (tiles
// are counter-clockwise and every placement keeps that turn); holes are
// outside. The candidate is a polygon, its outline inset by 1/32 of each
// edge, which lets it touch the tiling and pass thin slivers.
//
// Only interiors count: the polygon overlaps when some of its inside lies
// inside the tiling. Points on the other side's lines are decided by what
// lies beside them, not by the rounding of the point itself: each side is
// cut where the border meets it and the pieces are tested between the cuts,
// and the same is done for the border against the polygon. Points within
// 2⁻⁹ of a line count as on it; a piece that runs along a line overlaps when
// both insides lie on the same side of it.
//
// The index is built once per border and read on one thread.

#include <cstdint>
#include <span>
#include <vector>

#include "tiling/geometry.h"

namespace tavrik {

class BorderIndex {
public:
    BorderIndex() = default;
    explicit BorderIndex(std::span<const Line> border);

    size_t size() const { return lines_.size(); }

    // The polygon's vertices in order, either turn.
    bool overlaps(std::span<const Vertex> polygon) const;

    // Even-odd, ray in +x: a point on a line is decided by the rounding.
    bool inside(Vertex p) const;
    // Inside and on no line: a polygon with such a corner overlaps.
    bool wellInside(Vertex p) const;

private:
    friend struct BorderIndexView;
    struct Band {
        std::vector<uint32_t> lines;
    };
    size_t bandOf(double y) const;
    template <typename Each>
    void forEachNear(double minX, double minY, double maxX, double maxY, Each&& each) const;
    bool nearLine(Vertex p, Vertex direction, bool& sameWay) const;

    std::vector<Line> lines_;
    std::vector<uint32_t> firstBand_;  // per line, the lowest band holding it
    std::vector<Band> bands_;
    double minY_ = 0, bandHeight_ = 1;
};

}  // namespace tavrik
