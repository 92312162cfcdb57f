#pragma once

// How the canvas draws its tiles: the document's modes, line widths and
// colours as the canvas last took them.

#include "platform/color.h"
#include "tiling/modes.h"
#include "tiling/tile_defaults.h"

namespace tavrik {

struct CanvasStyle {
    PatternMode patternMode = PatternMode::shape;
    ShapeMode shapeMode = ShapeMode::polygon;
    double lineWidth = kTileDefaults.lineWidth;
    double lineWidth2 = kTileDefaults.lineWidth2;
    double borderWidth = kTileDefaults.borderWidth;
    Color fillColor = kTileDefaults.fillColor;
    Color fillColor2 = kTileDefaults.fillColor2;
    Color shapeColor = kTileDefaults.shapeColor;
    Color backgroundColor = kTileDefaults.backgroundColor;
    // New tiles come marked as the tile picked up last was.
    bool marked = false;

    // The width of a pattern line with its outer lines, when the mode draws them.
    double totalLineWidth() const {
        return pattern_mode::doubleLines(patternMode) ? lineWidth + 2 * lineWidth2 : lineWidth;
    }
};

}  // namespace tavrik
