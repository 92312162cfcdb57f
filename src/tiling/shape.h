#pragma once

// A tile placed on the canvas: the placed-tile model plus everything that
// draws it — twelve layers created on first use, six colours whose setters
// recolour the layers at once, an editing status, the selection mark and a
// cached orientation key. A layer made after a colour was set takes that
// colour as it is made, as it would have taken it had it been there: tiles
// read from a file or copied for a group hold no layers until they are drawn.
//
// Layers are removed from the tree by removeLayers(), called on the main
// thread at a defined point of a tile's removal; the destructor never touches
// the layer tree, since the last reference to a tile may go on another thread.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/layer.h"
#include "tiling/modes.h"
#include "tiling/shape_model.h"
#include "tiling/tile_defaults.h"

namespace tavrik {

enum class ShapeStatus { live, moving, marked, copy, cut };

// The face colour of a status; `live` shows the tile's own colour.
Color statusColor(ShapeStatus status, const Color& shapeColor);

class Shape : public ShapeModel {
public:
    static std::shared_ptr<Shape> make(std::shared_ptr<const Figure> figure);
    // A chosen candidate as a placed tile; a tile comes back as itself.
    static std::shared_ptr<Shape> fromModel(const std::shared_ptr<ShapeModel>& model);
    std::shared_ptr<Shape> copy();
    void copyGroupJoins(const Shape& other);
    void removeLayers();

    int64_t index = 0;
    bool marked = false;
    bool customShapesColors = false;
    Color borderColor = kTileDefaults.borderColor;
    double borderWidth = kTileDefaults.borderWidth;

    ShapeStatus status() const { return status_; }
    void setStatus(ShapeStatus status);

    const Color& strokeColor() const { return strokeColor_; }
    const Color& strokeColor2() const { return strokeColor2_; }
    const Color& fillColor() const { return fillColor_; }
    const Color& fillColor2() const { return fillColor2_; }
    const Color& shapeColor() const { return shapeColor_; }
    // Each write recolours the layers, also when the value is unchanged.
    void setStrokeColor(const Color& c);
    void setStrokeColor2(const Color& c);
    void setFillColor(const Color& c);
    void setFillColor2(const Color& c);
    void setShapeColor(const Color& c);
    void applyStrokeColor();
    void applyStrokeColor2();
    void applyFillColor();
    void applyFillColor2();
    void applyShapeColor();
    // The layers of the three line families (pattern, star pattern, angle
    // pattern) for one stroke: 1 the outer, 2 the inner, 3 the rosette.
    std::array<ShapeLayer*, 3> lineLayers(int stroke);
    // Whether a layer of this tile has been made yet.
    bool hasLayers() const { return layers_ && layers_->face; }
    // A layer if it has been made, without making it.
    enum class LayerName : uint8_t { face, border, balls, pattern, pattern2, pattern3, star, star2, star3, angle, angle2, angle3 };
    ShapeLayer* existingLayer(LayerName name) const;
    // Asks for the memory existingLayer() reads, for a walk over many tiles
    // that reads it a few steps later: the layers' places lie apart from the tile.
    void prefetchLayers() const { __builtin_prefetch(layers_.get()); }
    // A layer by name, made if it was not.
    const std::shared_ptr<ShapeLayer>& layerOf(LayerName name) { return layerNamed(name); }

    // The layers, each created on first use.
    const std::shared_ptr<ShapeLayer>& layer();
    const std::shared_ptr<ShapeLayer>& borderLayer();
    const std::shared_ptr<ShapeLayer>& ballsLayer();
    const std::shared_ptr<ShapeLayer>& patternLayer();
    const std::shared_ptr<ShapeLayer>& patternLayer2();
    const std::shared_ptr<ShapeLayer>& patternLayer3();
    const std::shared_ptr<ShapeLayer>& starPatternLayer();
    const std::shared_ptr<ShapeLayer>& starPatternLayer2();
    const std::shared_ptr<ShapeLayer>& starPatternLayer3();
    const std::shared_ptr<ShapeLayer>& angleLayer();
    const std::shared_ptr<ShapeLayer>& angleLayer2();
    const std::shared_ptr<ShapeLayer>& angleLayer3();

    // The orientation key, computed on first read and kept.
    int64_t variant();
    int64_t orientationKey() const;

    // Paths and styles of the layers.
    void updateLayer();
    void updateBorderPath();
    Path borderPath() const;
    void updateBallsLayer(ShapeMode mode);
    // A line family's layers to make: the outer line with the rosette, the
    // inner line, or all three. A layer of the family made before keeps its path current.
    enum class Lines : uint8_t { outer = 1, inner = 2, all = 3 };
    void updatePatternLayers(double width, double width2, Lines lines = Lines::all);
    void updatePatternPaths();
    void updateStarPatternLayers(double width, double width2, Lines lines = Lines::all);
    void updateStarPatternPaths();
    void updateAngleLayers(const Pattern& pattern, double width, double width2, Lines lines = Lines::all);
    // The angle pattern's paths on the angle layers the tile has.
    void anglePatternPath(const Pattern& pattern);
    void updateBorderColor();
    void updateBorderWidth();
    // Re-places the tile on its parent edge; only the transformation changes.
    void updateTransformation();
    bool hasGroupJoin() const;

    // Paths for printing and the SVG writer.
    Path outlineBezierPath() const;
    Path borderBezierPath() const;
    Path ballsBezierPath(double diameter) const;
    std::vector<PathElement> groupOutlinePoints() const;  // figure units

    // Links the coincident free edges of the two tiles.
    void joinEdges(Shape& other);

private:
    explicit Shape(std::shared_ptr<const Figure> figure);
    // What a layer is for, so that one made late takes the colours set before.
    enum class Role : uint8_t { face, border, balls, outer, inner, rosette };
    const std::shared_ptr<ShapeLayer>& lazyLayer(std::shared_ptr<ShapeLayer>& slot, Role role);
    // The line layers of one stroke that exist.
    std::array<ShapeLayer*, 3> existingLineLayers(int stroke) const;
    // The figure's path where the tile lies: the figure's elements, placed by
    // a transform all of the tile's paths share.
    Path mapped(const Path& path) const;
    void setLinePaths(ShapeLayer& outer, ShapeLayer& inner, ShapeLayer& rosette, const Pattern& pattern);
    // Styles the asked lines of a family and draws every layer of it there is.
    void updateLines(LayerName outer, LayerName inner, LayerName rosette, const Pattern& pattern, bool styled, bool drawn,
                     double width, double width2, Lines lines);
    const std::shared_ptr<ShapeLayer>& layerNamed(LayerName name);
    void applyStatusColor();

    ShapeStatus status_ = ShapeStatus::live;
    Color strokeColor_ = kTileDefaults.strokeColor;
    Color strokeColor2_ = kTileDefaults.strokeColor2;
    Color fillColor_ = kTileDefaults.fillColor;
    Color fillColor2_ = kTileDefaults.fillColor2;
    Color shapeColor_ = kTileDefaults.shapeColor;
    std::optional<int64_t> variant_;
    mutable std::shared_ptr<const PathPlacement> placement_;  // the transformation, for the paths
    // Which colours have been set (and so reached every layer there was),
    // and which of the shape colour and the status colour filled the face last.
    enum : uint8_t { kStroke = 1, kStroke2 = 2, kFill = 4, kFill2 = 8 };
    uint8_t colorsSet_ = 0;
    enum class FaceFill : uint8_t { none, shape, status };
    FaceFill faceFill_ = FaceFill::none;

    // The layers' places, made with the first layer: a tile that is only
    // read and written again has none.
    struct Layers {
        std::shared_ptr<ShapeLayer> face, border, balls;
        std::shared_ptr<ShapeLayer> pattern, pattern2, pattern3;
        std::shared_ptr<ShapeLayer> star, star2, star3;
        std::shared_ptr<ShapeLayer> angle, angle2, angle3;
    };
    Layers& layers();
    std::unique_ptr<Layers> layers_;
};

namespace shapes {
// A new placed tile of the kind, with the kind's figure from the table.
std::shared_ptr<Shape> makeShape(Shapes kind);
}  // namespace shapes

// The box of the border edges' start points turned by `rotation` degrees
// about the origin; edges whose tile is gone are skipped; no point gives the zero rectangle.
Rect rotatedBounds(const std::vector<std::shared_ptr<Edge>>& edges, double rotation);

}  // namespace tavrik
