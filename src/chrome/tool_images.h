#pragma once

// The toolbar's and mode popovers' pictures of what a pattern mode draws
// (the sample kind's outline, its lines single or double), and the named
// picture assets of the toolbar's tool items, all drawn in code.

#include <QIcon>
#include <QPalette>
#include <memory>
#include <string_view>

#include "platform/drawing_context.h"
#include "tiling/modes.h"
#include "tiling/pattern.h"

namespace tavrik::chrome {

inline constexpr double kToolImageSize = 32;

// What a mode's picture draws.
struct ToolImageFlags {
    bool singleLines = false;
    bool doubleLines = false;
    bool outline = false;
    friend bool operator==(const ToolImageFlags&, const ToolImageFlags&) = default;
};
ToolImageFlags toolImageFlags(PatternMode mode, bool withShape);

struct ToolImageColors {
    Color line;   // outline, single lines, outer stroke of double lines
    Color inner;  // inner stroke of double lines
};
// Highlighted wins over selected.
ToolImageColors toolImageColors(bool selected, bool highlighted, const QPalette& palette);

// Draws the picture into `rect` (y up). Only the pattern's main lines are
// drawn, built afresh from its element list.
void drawToolImage(DrawingContext& context, const Pattern& pattern, ToolImageFlags flags, bool selected,
                   bool highlighted, const Rect& rect, const QPalette& palette);

// A 32-point icon that keeps the pattern object itself and draws it when shown.
QIcon makeToolImage(std::shared_ptr<const Pattern> pattern, PatternMode mode, bool withShape, bool selected,
                    bool highlighted);

// The picture assets: "Tools", "Scale", "Rotate", "NoPattern", "Balls",
// "BallsPolygon", "BallsPolygon2", "BallsPolygon4", and "Share" for the
// sharing item. Each name gives one shared icon (equal cache keys); a name
// not among them is a programming error.
bool hasNamedImage(std::string_view name);
QIcon namedImage(std::string_view name);

// The picture of a shape mode on the Shape item.
std::string_view shapeModeImageName(ShapeMode mode);

}  // namespace tavrik::chrome
