#pragma once

// Small shapes drawn from cached coverage masks. A tiling repeats a few
// shapes thousands of times, each tile's paths a translated copy of those of
// its kind; rasterising each copy again (and stroking it, which costs most)
// is what a full repaint spends its time on. Here a path is reduced to its
// shape (the path moved so its first point is the origin) and its anchor (that
// point); the coverage of a shape under one linear transform, at one sub-pixel
// phase and with one fill or stroke style, is rasterised once and then blended
// in the layer's colour wherever a tile of that shape sits.
//
// A mask depends only on what its key holds, never on which tile asked for it
// first, so any area of a picture painted again comes out as the whole did.
// The price is that an anchor is placed to the nearest eighth of a pixel.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/layer.h"
#include "platform/path.h"

namespace tavrik::qt {

// Premultiplied 32-bit pixels painted one to one with device pixels.
struct Pixels {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0, height = 0;
    explicit operator bool() const { return bits != nullptr; }
};

class CoverageMasks {
public:
    CoverageMasks();
    ~CoverageMasks();
    CoverageMasks(CoverageMasks&&) noexcept;
    CoverageMasks& operator=(CoverageMasks&&) noexcept;

    // The shape of a path, or -1 for one that is not worth a mask (too many
    // elements, or coordinates too large to place exactly).
    int shapeOf(const Path& path, FillRule rule, Point& anchor);

    struct Stroke {
        double width = 0;
        LineJoin join = LineJoin::miter;
        LineCap cap = LineCap::butt;
        double miterLimit = 10;
    };
    // Blends the fill (no stroke given) or the stroke of `shape` at `anchor`
    // under `toDevice` in `color` (premultiplied ARGB) into the pixels inside
    // `clip`. False, with nothing drawn, when the shape is too large on the
    // device for a mask: the caller draws it directly.
    bool draw(const Pixels& pixels, const QRect& clip, int shape, Point anchor, const AffineTransform& toDevice,
              const Stroke* stroke, uint32_t color);

    // Called once a paint: forgets the masks the paint before did not use
    // once there are many of them or they take much memory.
    void prune();
    size_t maskCount() const { return masks_.size(); }
    // Changes each time the masks forget every shape: a shape number asked
    // for before then names nothing, or another shape.
    uint64_t shapesEpoch() const { return shapesEpoch_; }
    size_t maskBytes() const { return bytes_; }

    // Masks are at most this many pixels wide and high.
    static constexpr int kLargest = 96;
    // Anchors are placed to 1/kPhases of a pixel.
    static constexpr int kPhases = 8;

private:
    struct ShapeData {
        std::vector<int64_t> coordinates;  // on a fine grid, relative to the anchor
        std::vector<uint8_t> kinds;
        FillRule rule = FillRule::nonZero;
        QPainterPath path;  // the grid's coordinates, as drawn
        Rect bounds;        // of the path's points
    };
    struct Key {
        int shape;
        int phaseX, phaseY;
        uint64_t a, b, c, d;  // the linear part's bits
        uint64_t width, miterLimit;
        int8_t join, cap, stroked;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Mask {
        int x = 0, y = 0, width = 0, height = 0;  // relative to the anchor's whole pixel
        std::vector<uint8_t> coverage;
        // Each row's covered pixels lie from spans[2·row] to before spans[2·row + 1].
        std::vector<uint8_t> spans;
        uint64_t lastUse = 0;
    };
    const Mask& maskFor(const Key& key, const AffineTransform& linear, const Stroke* stroke);

    std::vector<ShapeData> shapes_;
    std::unordered_map<uint64_t, std::vector<int>> shapeIndex_;  // by a hash of the shape
    std::unordered_map<Key, Mask, KeyHash> masks_;
    size_t bytes_ = 0;  // the masks' coverage, with a rough cost per entry
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    uint64_t generation_ = 1;
    uint64_t shapesEpoch_ = 0;
};

// Blends `coverage` (w by h bytes) in `color` at (x, y) of the pixels, inside `clip`.
// `spans`, when given, bounds each row's coverage: two bytes a row, the
// first column covered and the one after the last (none when equal).
void blendCoverage(const Pixels& pixels, const QRect& clip, int x, int y, int width, int height, const uint8_t* coverage,
                   uint32_t color, const uint8_t* spans = nullptr);

}  // namespace tavrik::qt
