// The house (a unit square under an equilateral roof) and the five-bladed
// propeller. Neither stores a heading: both keep the entry value, south.

#include <utility>
#include <vector>

#include "figures/builders.h"
#include "figures/recipe.h"

namespace tavrik {

void buildHouse(Figure& figure) {
    figure.setDividends({3, 5, 2, 5, 3});
    // Both lists go on after the entry move, which opens each first loop.
    Recipe pattern(figure, figure.pattern->pathElements, Figure::defaultPatternAngle, ListStart::continues);
    pattern.loop({0, 1, 2, 3, 4});
    // The star pattern crosses from wall to wall around the square part and
    // lays a kite at the roof's apex.
    Recipe star(figure, figure.starPattern->pathElements, Figure::defaultStarPatternAngle, ListStart::continues);
    star.loop({0, 1, 4}).loop({2, 3});
}

void buildPropeller5(Figure& figure) {
    figure.setDividends({2, 7, 7, 2, 2, 7, 7, 2, 2, 7, 7, 2, 2, 7, 7, 2, 2, 7, 7, 2});
    figure.pattern->pathElements.clear();
    figure.starPattern->pathElements.clear();
    figure.makeCornerPatterns({2});  // one three-edge chain per blade end
    // Then the chain through the five notch floors around the centre, behind
    // the blade chains.
    for (auto [list, t] : {std::pair{&figure.pattern->pathElements, Figure::defaultPatternAngle},
                           std::pair{&figure.starPattern->pathElements, Figure::defaultStarPatternAngle}}) {
        std::vector<PathElement> notches;
        Recipe(figure, notches, t, ListStart::clears).loop({2, 6, 10, 14, 18});
        list->insert(list->end(), notches.begin(), notches.end());
    }
}

}  // namespace tavrik
