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

// Table rows in the two shapes the builder tables use: both lists from one
// recipe (optionally through a family call), or a recipe per list.
struct OneRecipeRow {
    Shapes kind;
    void (*build)(Figure&);
    std::vector<int> dividends;
    Heading heading;
    int variantCount;
    const char* recipe;
};

struct TwoRecipeRow {
    Shapes kind;
    std::vector<int> dividends;
    Heading heading;
    int variantCount;
    const char* pattern;
    const char* star;
};

inline void expectKind(const OneRecipeRow& r) {
    expectKind(KindExpectation{r.kind, r.build, r.dividends, r.heading, r.variantCount, r.recipe, r.recipe});
}
inline void expectKind(const TwoRecipeRow& r) {
    expectKind(KindExpectation{r.kind, nullptr, r.dividends, r.heading, r.variantCount, r.pattern, r.star});
}

}  // namespace tavrik::testing_support
