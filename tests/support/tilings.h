#pragma once

// Small tilings for tests: unit squares laid on a grid at scale 20, linked
// as a document's tiles are.

#include <memory>
#include <vector>

#include "tiling/shape.h"

namespace tavrik::testing_support {

std::shared_ptr<const Figure> unitSquare();

// A square covering grid cell (x, y): canvas points 20x to 20(x + 1). With a
// quarter turn count, the same cell with its edges numbered from another corner.
std::shared_ptr<Shape> squareAt(int x, int y, int quarterTurns = 0);

// Squares on the listed cells, their coincident edges linked.
std::vector<std::shared_ptr<Shape>> squaresOn(const std::vector<std::pair<int, int>>& cells);

}  // namespace tavrik::testing_support
