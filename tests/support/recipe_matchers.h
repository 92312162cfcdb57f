#pragma once

// Compares a built element list with the recipe its builder's description
// writes out, element by element, so that a wrong index or a missing element
// fails with the place where the lists part.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tiling/figure.h"

namespace tavrik::testing_support {

// The recipe text in the builders' notation ("move(M(0)); line(X(0,1)); …;
// close", "loop(0, 3, 4)", M(i), X(i,j), V[i]) evaluated on the figure at
// contact angle t must give the list, to within 1e-9.
::testing::AssertionResult listMatches(const Figure& figure, const std::vector<PathElement>& list, double t,
                                       std::string_view recipe);

// Both lists of a figure against one recipe each (the strapwork at 0.3π, the star pattern at 0.4π).
::testing::AssertionResult patternsMatch(const Figure& figure, std::string_view patternRecipe, std::string_view starRecipe);

// What a point is, in the notation: every M(i), X(i,j) and V[i] it equals, or its coordinates.
std::string describePoint(const Figure& figure, double t, Vertex p);

// A whole list in the notation, for messages and for writing expectations.
std::string describeList(const Figure& figure, const std::vector<PathElement>& list, double t);

}  // namespace tavrik::testing_support
