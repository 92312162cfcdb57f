#pragma once

// The one painter of layer trees: the canvas paints with its caches of
// converted paths, children's grids and coverage masks; exports, tools and
// tests paint through the same walk with the caches off.

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/qt/coverage_masks.h"
#include "platform/qt/layer_shadow.h"
#include "platform/layer.h"

class QPainter;

namespace tavrik::qt {

// Paints layer trees with QPainter, skipping every layer whose painted area
// misses the area being painted, and keeping each shape layer's path in Qt's
// form until the layer's path changes. A container of many layers (the
// tiles' containers) gets a grid of its children's areas, so painting a
// small area looks at the few children there instead of all of them; the
// grid is made again when the container's sublayers stamp says a child's
// area, visibility or order may have changed. Given the pixels the
// painter paints on, small shapes are blended from coverage masks instead of
// being rasterised one by one. A layer with a shadow is painted into a
// picture of its own first, whose alpha gives the shadow drawn under it.
// What is drawn are the layers' presented values: those of a running
// animation at the last frame.
//
// With its caches off, every shape is drawn directly with QPainter and
// nothing is kept from one paint to the next: what a single picture of a
// tree needs, drawn exactly as Qt draws each path.
class LayerPainter {
public:
    enum class Caches { on, off };
    explicit LayerPainter(Caches caches = Caches::on) : cached_(caches == Caches::on) {}

    // `area` is in whole device pixels; `pixels`, when given, are the
    // painter's own, which it maps one to one (used for masks only while
    // the caches are on).
    void paint(QPainter& painter, const Layer& root, const AffineTransform& rootToDevice, const QRectF& area,
               const Pixels& pixels = {});
    // Makes the grids of the large containers under `root` now (none while
    // the caches are off), on several threads: the layers are only read.
    void prepareIndexes(const Layer& root);
    // Painters of bands read the grids another painter made (only while that one does not paint).
    void shareIndexesOf(const LayerPainter* source) { shared_ = source; }
    // Whether the root's own sublayers are painted where they are (the
    // retained picture) rather than where their animations show them.
    void setRootSublayersAsHeld(bool held) { rootHeld_ = held; }
    // Forgets the paths of layers that are gone or draw another path now,
    // and converted paths that the last several paints did not use; `now`
    // walks the cache whatever its size (after a whole repaint).
    void prune(bool now = false);
    // Forgets the kept pictures and shadows of shadowed layers.
    void forgetPictures() { shadows_.clear(); }
    // Forgets masks once there are many; called once a frame.
    void pruneMasks() { masks_.prune(); }
    size_t cachedPathCount() const { return paths_.size(); }
    size_t maskCount() const { return masks_.maskCount(); }

    static constexpr size_t kIndexedChildren = 128;
    // Paths of more elements than this, in more than one piece, are drawn
    // by the pieces that reach the area painted.
    static constexpr int kPiecedElements = 512;

private:
    struct CachedPath {
        std::weak_ptr<const Layer> layer;  // gone: the entry is dropped at the next pruning
        Path source;
        FillRule rule = FillRule::nonZero;
        QPainterPath path;     // made when first drawn directly
        bool converted = false;
        int shape = -2;  // its shape among the masks' (-1 none), -2 until asked
        uint64_t shapesEpoch = 0;  // the masks' epoch `shape` was asked in
        Point anchor;
        uint64_t lastUse = 0;
        // A long path of many pieces (a subpath each: the marks' outline of
        // thousands of tiles), with each piece's box in local coordinates and
        // where its elements start in `path`; made when first drawn in part.
        struct Piece {
            Rect box;
            int first = 0, count = 0;
        };
        std::vector<Piece> pieces;
        bool piecesMade = false;
    };
    // The children of one container by area.
    struct ChildIndex {
        uint64_t stamp = 0;  // the container's sublayers stamp it was made at
        size_t count = 0;
        uintptr_t checksum = 0;
        bool sameZ = true;  // the children draw in their own order (a change of z changes the stamp)
        std::vector<Rect> bounds;  // in the container's coordinates, by child position
        Rect extent = Rect::null();
        double cell = 1;
        int columns = 0, rows = 0;
        // The children meeting each cell: those of cell k from cellStart[k] to before cellStart[k + 1].
        std::vector<uint32_t> cellStart, cellChildren;
        // Positions of the children that may meet `area`, ascending (drawing order).
        void query(const Rect& area, std::vector<uint32_t>& out) const;
    };
    void paintLayer(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                    const Rect& localArea, float opacity);
    // The layer's own drawing and its sublayers', without its shadow.
    void paintBody(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                   const Rect& localArea, float alpha);
    // The shadow and then the body; false, with nothing drawn, when the
    // shadow shows nothing or cannot be worked out.
    bool paintShadowed(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                       float alpha);
    void visitChild(QPainter& painter, const Layer& sub, const AffineTransform& toDevice, const QRectF& area,
                    const Rect& localArea, float alpha);
    void paintContents(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, float alpha);
    void paintShape(QPainter& painter, const ShapeLayer& shape, const AffineTransform& toDevice, float alpha, bool fills,
                    bool strokes);
    void paintDirectly(QPainter& painter, const QPainterPath& path, const ShapeLayer& shape,
                       const AffineTransform& toDevice, float alpha, bool fills, bool strokes);
    // What of a path to draw for the area being painted: a long path of many
    // pieces gives only the pieces whose box, grown by `reach`, meets it.
    const QPainterPath& pathNear(CachedPath& entry, const AffineTransform& toDevice, double reach);
    const ChildIndex& indexOf(const Layer& container);
    // Makes `index` the grid of the container's children unless it is already.
    void makeIndex(const Layer& container, uintptr_t checksum, ChildIndex& index) const;
    // The steps of making one: false from the first when the grid is made
    // already; the areas of children first to before last (false when their
    // z positions differ), which threads can share; the cells from the areas.
    static bool startIndex(const Layer& container, uintptr_t checksum, ChildIndex& index);
    static bool childAreas(const Layer& container, size_t first, size_t last, ChildIndex& index);
    static void makeGrid(ChildIndex& index);
    CachedPath& cachedOf(const ShapeLayer& layer);

    // A shadowed layer's last picture and shadow. The picture is drawn again
    // when anything under the layer changes (its drawing stamp) or it lies
    // elsewhere on the device; the shadow only when what the layer covers
    // there changes (a change of its colours alone leaves it).
    struct CachedShadow {
        std::weak_ptr<const Layer> layer;  // gone: the entry is dropped at the next pruning
        QRect source, target;
        double sigma = 0;
        Point offset;
        std::vector<uint8_t> alpha;     // of the layer's picture over `source`
        std::vector<uint8_t> coverage;  // the shadow over `target` made from it
        QImage picture;                 // the layer without its shadow, over `pictureArea`
        QRect pictureArea;
        uint64_t stamp = 0;  // the layer's drawing stamp the picture shows; 0 none
        AffineTransform toDevice;
        float opacity = 0;
        uint64_t lastUse = 0;
    };
    // The shadow's coverage over `target` from the layer's picture (`source`'s top left at `pixels`).
    const std::vector<uint8_t>& shadowOf(const Layer& layer, ShadowFilter& filter, const QRect& target, double sigma,
                                         const Point& offset, const unsigned char* pixels, long long stride);

    bool cached_ = true;
    std::unordered_map<const ShapeLayer*, CachedPath> paths_;
    std::unordered_map<const Layer*, CachedShadow> shadows_;
    std::unordered_map<const Layer*, ChildIndex> indexes_;
    CoverageMasks masks_;
    Pixels pixels_;  // of the paint under way
    QRect clip_;
    const LayerPainter* shared_ = nullptr;
    uint64_t generation_ = 0;
    uint64_t pruneMark_ = 0;
    size_t prunedCount_ = 0;  // entries left by the last pruning
    std::vector<uint8_t> shadowCoverage_;
    QPainterPath nearPieces_;  // the pieces pathNear picked last
    const Layer* root_ = nullptr;  // of the paint under way
    bool rootHeld_ = true;
    // What the painter was last given, to skip setting it again.
    bool transformSet_ = false;
    AffineTransform currentTransform_;
    float currentOpacity_ = 1;
};

// Paints the tree under `root` once, with a painter whose caches are off.
// `rootToDevice` maps root coordinates (y up) to the painter's device
// coordinates (y down), flip included. Only the damaged rectangle (device
// coordinates) is painted, and layers whose painted bounds miss it are skipped.
void paintLayerTree(QPainter& painter, const Layer& root, const AffineTransform& rootToDevice, const QRectF& damage);

}  // namespace tavrik::qt
