// Cross 1/12 and Cushion 3/10: eight-cornered tiles whose lines pair edges
// chosen by hand, across the tile as well as around its corners.

#include "figures/builders.h"
#include "figures/recipe.h"

namespace tavrik {

void buildCross112(Figure& figure) {
    figure.setDividends({7, 3, 7, 1, 7, 3, 7, 1});
    figure.heading = Heading::west;
    Recipe pattern(figure, figure.pattern->pathElements, Figure::defaultPatternAngle, ListStart::clears);
    Recipe star(figure, figure.starPattern->pathElements, Figure::defaultStarPatternAngle, ListStart::clears);
    // Kites at the two sharp corners and one ring across the middle.
    pattern.loop({0, 7}).loop({1, 2, 5, 6}).loop({3, 4});
    // A kite at each of the four corners that are not reflex.
    for (int k = 0; k < star.n(); k += 2) star.loop({k, k - 1});
}

void buildCushion310(Figure& figure) {
    figure.setDividends({8, 7, 8, 7, 8, 7, 8, 7});
    figure.heading = Heading::southWest;
    // Two rings, each pairing neighbours at a corner and edges three apart;
    // the first goes on from the entry move(M(0)).
    forBothLists(figure, ListStart::continues, [](Recipe& r) { r.loop({0, 3, 4, 7}).loop({1, 2, 5, 6}); });
}

}  // namespace tavrik
