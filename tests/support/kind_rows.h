#pragma once

// One row of a builder group's table: what a kind's figure must hold. Shared
// by the builder tests so that each states only its table.

#include <vector>

#include "tiling/figure.h"
#include "tiling/shapes.h"

namespace tavrik::testing_support {

struct KindExpectation {
    Shapes kind;
    // For a kind whose one-line builder lives in another group: its family
    // call, run on a fresh figure (checked against the catalogue invariants,
    // since the table does not build it with this code). Null: the table's figure.
    void (*build)(Figure&) = nullptr;
    std::vector<int> dividends;
    Heading heading = Heading::south;
    int variantCount = 1;
    const char* pattern = "";  // the strapwork recipe
    const char* star = "";     // the star-pattern recipe
};

// Weights, vertex count, heading, variant count, the axis the weights give,
// and both element lists against their recipes.
void expectKind(const KindExpectation& row);

}  // namespace tavrik::testing_support
