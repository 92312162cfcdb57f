#pragma once

// The per-kind figure builders. Each completes a figure that the figure table
// has just created for its kind: vertices, weights, variant count, axis,
// heading and both pattern lists. The table lives in tiling/; this layer hands
// it runKindBuilder and the two family builders (dispatch.cpp).

#include "tiling/figure.h"
#include "tiling/shapes.h"

namespace tavrik {

void buildRhombus(Figure& figure, int p, int q);
void buildStar(Figure& figure, int points);

#define TAVRIK_DECLARE_regular(builder)
#define TAVRIK_DECLARE_cornerWeights(builder)
#define TAVRIK_DECLARE_genericWeights(builder)
#define TAVRIK_DECLARE_rhombus(builder)
#define TAVRIK_DECLARE_star(builder)
#define TAVRIK_DECLARE_builder(builder) void builder(Figure& figure);
#define TAVRIK_KIND(index, ident, name, construction, builder, ...) TAVRIK_DECLARE_##construction(builder)
#include "tiling/shapes_list.inc"
#undef TAVRIK_KIND
#undef TAVRIK_DECLARE_regular
#undef TAVRIK_DECLARE_cornerWeights
#undef TAVRIK_DECLARE_genericWeights
#undef TAVRIK_DECLARE_rhombus
#undef TAVRIK_DECLARE_star
#undef TAVRIK_DECLARE_builder

// Runs the builder of a kind whose construction is its own builder.
void runKindBuilder(Figure& figure, Shapes kind);

}  // namespace tavrik
