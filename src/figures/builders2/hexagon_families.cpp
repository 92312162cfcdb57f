// Six-cornered kinds with two-fold weights, whose lines are laid through edge
// midpoints and ray crossings by one of four recipes.

#include <string_view>
#include <utility>
#include <vector>

#include "figures/builders.h"
#include "figures/families.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

// Through every edge midpoint and the crossing next to each corner.
constexpr std::string_view kFullRing = "loop(0, 1, 2, 3, 4, 5)";
// A band across between E(0) and E(3) and a kite at each of the two sharp
// corners V[2] and V[5]; the star list takes the kites in the other order.
constexpr std::string_view kLensPattern = "loop(0, 3); loop(1, 2); loop(4, 5)";
constexpr std::string_view kLensStar = "loop(0, 3); loop(4, 5); loop(1, 2)";
// The ring without E(1) and E(4).
constexpr std::string_view kOpenRing = "loop(0, 2, 3, 5)";

}  // namespace

void buildHexagon3514Family(Figure& figure, int a, int b, int c, int d, int e, int f) {
    buildFromRecipes(figure, {a, b, c, d, e, f}, Heading::west, kFullRing, kOpenRing);
    // The weights have no mirror line; vertex 0 is where the icon turns.
    figure.axis = Axis::vertex(0);
}

void buildHexagon3514(Figure& figure) { buildHexagon3514Family(figure, 5, 6, 3, 5, 6, 3); }

void buildHexagon3614(Figure& figure) { buildHexagon3514Family(figure, 6, 5, 3, 6, 5, 3); }

void buildHexagon17(Figure& figure) { buildFromRecipes(figure, {3, 1, 3, 3, 1, 3}, Heading::south, kLensPattern, kLensStar); }

void buildHexagon18(Figure& figure) { buildHexagon18Family(figure, 7, 2, 7, 7, 2, 7); }

void buildHexagon38(Figure& figure) { buildFromRecipes(figure, {5, 6, 5, 5, 6, 5}, Heading::west, kFullRing, kFullRing); }

void buildHexagon16(Figure& figure) { buildFromRecipes(figure, {5, 2, 5, 5, 2, 5}, Heading::south, kFullRing, kLensStar); }

void buildHexagon211(Figure& figure) { buildFromRecipes(figure, {9, 4, 9, 9, 4, 9}, Heading::south, kFullRing, kLensStar); }

void buildHexagon110(Figure& figure) { buildHexagon18Family(figure, 9, 2, 9, 9, 2, 9); }

void buildHexagon111(Figure& figure) { buildFromRecipes(figure, {5, 1, 5, 5, 1, 5}, Heading::south, kLensPattern, kLensStar); }

void buildHexagon112(Figure& figure) { buildHexagon18Family(figure, 11, 2, 11, 11, 2, 11); }

}  // namespace tavrik
