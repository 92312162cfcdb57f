#pragma once

// The content of one document outside any window: its tiles, the border of
// the tiling and every display setting. Made for one reading of document
// text, one SVG export or one preview, used once and dropped.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"
#include "tiling/modes.h"
#include "tiling/pattern.h"
#include "tiling/shape.h"

namespace tavrik {

// The settings a document stores, with the defaults of a new document.
struct DocumentSettings {
    PatternMode patternMode = PatternMode::shape;
    double patternAngle = 90;  // degrees
    double patternAngle2 = 0;
    ShapeMode shapeMode = ShapeMode::polygon;
    Color strokeColor = kTileDefaults.strokeColor;
    Color strokeColor2 = kTileDefaults.strokeColor2;
    double lineWidth = kTileDefaults.lineWidth;
    double lineWidth2 = kTileDefaults.lineWidth2;
    Color fillColor = kTileDefaults.fillColor;
    Color fillColor2 = kTileDefaults.fillColor2;
    Color shadowColor = kTileDefaults.shadowColor;
    Color shadowColor2 = kTileDefaults.shadowColor;
    Color shapeColor = kTileDefaults.shapeColor;
    Color borderColor = kTileDefaults.borderColor;
    double borderWidth = kTileDefaults.borderWidth;
    Color backgroundColor = kTileDefaults.backgroundColor;
    double scale = 20;
    double rotation = 0;  // degrees
    Rect pageBounds{{0, 0}, {0, 0}};
};

class Tavrik {
public:
    Tavrik();

    std::vector<std::shared_ptr<Shape>> shapes;    // reading order (root first), or canvas order for an export
    std::vector<std::shared_ptr<Edge>> borderEdges;  // the tiling's border; filled only for SVG export
    DocumentSettings settings;
    double outerLineWidth = 2;  // outer line of the double-line modes; only the SVG export sets it
    bool hasLineWidth2 = false;
    bool hasShadowColor2 = false;
    // Placed tiles per kind, by raw value (entry 0 unused); only kinds counted at least once get SVG definitions.
    std::array<int64_t, kShapesCount + 1> counts;
    Rect bounds{{0, 0}, {0, 0}};  // the SVG drawing's size, set by svg()

    // Fills the model from document text; never fails, skips what it cannot read.
    void read(std::string_view text);
    // Tiles without colours of their own take the model's shape colour.
    void applyShapeColor();

    // The SVG document of the model.
    std::string svg();
    bool hasGroupJoins() const;
    const std::vector<std::shared_ptr<Pattern>>& anglePatterns();

private:
    std::vector<std::shared_ptr<Pattern>> makeAnglePatterns() const;
    std::string svgGroupOutlines();
    std::string svgInnerLines();
    std::string svgShapeDefinition(Shape& tile, std::string_view id, bool outlined) const;
    std::string svgBalls(Shape& tile, const AffineTransform& t, double radius) const;
    std::string strokeRun() const;

    std::optional<std::vector<std::shared_ptr<Pattern>>> anglePatterns_;
};

// The document's text: the header, the tiles of the first parentless tile's
// tree that are on the canvas (their main layer in `tilesContainer`), and the
// settings. The canvas passes its tile list, its tiles container and the settings.
std::string documentText(const std::vector<std::shared_ptr<Shape>>& tiles, const Layer* tilesContainer,
                         const DocumentSettings& settings);
// The same for tiles outside any canvas (read, and waiting for one): every tile counts.
std::string documentTextOfTiles(const std::vector<std::shared_ptr<Shape>>& tiles, const DocumentSettings& settings);
// Whether some line of the text begins with "Tavrik", the header the reader looks for.
bool hasHeaderLine(std::string_view text);
// The tile section of one tree, breadth first; empty when the root is not on the canvas.
std::string tilesText(Shape& root, const Layer* tilesContainer);
// ",1" or ",0" per edge, or nothing when no edge is group-joined.
std::string groupJoinFlags(const Shape& tile);
std::string settingsText(const DocumentSettings& settings);

}  // namespace tavrik
