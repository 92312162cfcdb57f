// Deltas: six corners, three-fold rotational symmetry, blunt corners (the
// first weight of the pair) at vertices 1, 3 and 5 and sharp ones at 2, 4 and 0.
// Both lists hold one closed line through all six midpoints that crosses to
// the opposite edge and turns at a sharp corner in turn.

#include "figures/builders.h"
#include "figures/families.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

void buildDelta(Figure& figure, std::vector<int> weights) {
    figure.setDividends(std::move(weights));
    figure.heading = Heading::north;
    // Starts at M(0), so it takes the entry move of each list.
    forBothLists(figure, ListStart::continues, [](Recipe& r) { r.loop({0, 3, 4, 1, 2, 5}); });
}

}  // namespace

void buildDelta518Family(Figure& figure, int blunt, int sharp) {
    buildDelta(figure, {blunt, sharp, blunt, sharp, blunt, sharp});
}

void buildDelta314Family(Figure& figure, int blunt, int sharp) { buildDelta518Family(figure, blunt, sharp); }

void buildDelta15(Figure& figure) { buildDelta(figure, {7, 3, 7, 3, 7, 3}); }

void buildDelta524(Figure& figure) { buildDelta518Family(figure, 11, 5); }
void buildDelta310(Figure& figure) { buildDelta314Family(figure, 11, 9); }
void buildDelta736(Figure& figure) { buildDelta314Family(figure, 17, 7); }
void buildDelta724(Figure& figure) { buildDelta314Family(figure, 9, 7); }

}  // namespace tavrik
