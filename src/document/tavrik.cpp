/*
 * Starts each kind's count at 1, so svg() can define catalogue kinds before any tiles are counted.
 */
#include "document/tavrik.h"

namespace tavrik {

Tavrik::Tavrik() { counts.fill(1); }

void Tavrik::applyShapeColor() {
    for (const auto& tile : shapes)
        if (!tile->customShapesColors) tile->setShapeColor(settings.shapeColor);
}

}  // namespace tavrik
