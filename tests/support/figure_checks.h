#pragma once

// The invariants every catalogue figure must meet, as named checks that
// report what they found, so the catalogue test can hold a table of the
// exceptions its kinds' own constructions call for.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tiling/figure.h"

namespace tavrik::testing_support {

enum class Check {
    vertexCount,      // at least 3 vertices, one weight ≥ 1 per vertex
    firstEdge,        // edge 0 is exactly (0,0)–(1,0)
    unitEdges,        // every edge, the closing one included, has length 1
    counterClockwise, // positive area
    simple,           // no two edges meet except neighbours at their shared vertex
    interiorAngles,   // the corner at vertex i + 1 is (n − 2)·π·d[i]/Σd
    variantCount,     // the number of distinct placements on an edge
    mirrorAxes,       // every axis the figure names is a mirror line
    finiteValues,     // derived values are finite
    edgeDirections,   // every edge direction is a whole multiple of 1/924°
    strapworkChains,  // at least one chain, chains closed, no NaN, no zero-length segment
    strapworkInside,  // points and segments inside the outline
    strapworkContacts,// boundary points only at edge midpoints, at the contact angle
    starChains,
    starInside,
    starContacts,
};

std::string_view checkName(Check check);

struct Finding {
    Check check;
    std::string detail;
};

// Every check the figure fails, with what was found.
std::vector<Finding> checkFigure(const Figure& figure);

// Whether w is the mirror twin of v as the builders make twins: W[k] is
// V[(1 − k) mod n] reflected in x = 1/2, and the weights run backwards.
::testing::AssertionResult mirrorImages(const Figure& v, const Figure& w);

// Whether two weight lists are mirror images: one reversed is a rotation of the other.
bool mirroredWeights(const std::vector<int>& a, const std::vector<int>& b);

}  // namespace tavrik::testing_support
