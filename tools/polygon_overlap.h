#pragma once

// The area two simple polygons share, by a method of its own: each polygon
// is cut into triangles (ear clipping) and every pair of triangles is
// clipped against each other. Slow and plain, for checking the canvas's
// overlap verdict from outside.

#include <span>

#include "tiling/geometry.h"

namespace tavrik::tools {

// Either orientation; the polygons must be simple.
double overlapArea(std::span<const Vertex> a, std::span<const Vertex> b);

}  // namespace tavrik::tools
