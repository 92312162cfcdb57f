#pragma once

// The canvas's own pointer shapes, drawn from vector paths: double arrows
// for the page and image handles and a filled circle for colour painting,
// and the cursor that goes with each drag action.

#include <QColor>
#include <QCursor>
#include <QPainterPath>
#include <QPixmap>
#include <optional>

#include "canvas/canvas_types.h"

namespace tavrik::qt {

class Cursor {
public:
    // Three open subpaths in unit coordinates, y up: the shaft and two heads.
    static QPainterPath doubleArrowPath();
    // size × size pixels, hot spot in the centre; the path is mapped to
    // (h + k·x, h − k·y) with h = size/2, k = h − 4 (y flipped for the screen).
    static QCursor makeCursor(const QPainterPath& path, int size);
    static QCursor makeFilledCursor(const QPainterPath& path, const QColor& color, int size);
    static QPixmap drawPixmap(const QPainterPath& path, const std::optional<QColor>& fill, int size);

    static const QCursor& horizontal();
    static const QCursor& vertical();
    static const QCursor& risingDiagonal();   // bottom left to top right on screen
    static const QCursor& fallingDiagonal();  // top left to bottom right on screen

    // The cursor of a drag action; `shapeColor` fills the painting cursor.
    static QCursor forAction(DragAction action, const QColor& shapeColor);
};

}  // namespace tavrik::qt
