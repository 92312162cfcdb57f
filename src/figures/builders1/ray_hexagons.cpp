// Hexagons, a bench and two shoes whose lines run through edge midpoints and
// ray crossings laid by fixed recipes, instead of by the corner helpers.

#include <cmath>
#include <string_view>
#include <vector>

#include "figures/builders.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

// Through every edge midpoint and the crossing next to each corner.
constexpr std::string_view kRing = "loop(0, 1, 2, 3, 4, 5)";

// The lens triple: a band across between E(0) and E(3) and a kite at each
// sharp corner; the two lists take the kites in opposite orders.
constexpr std::string_view kLensPattern = "loop(0, 3); loop(1, 2); loop(4, 5)";
constexpr std::string_view kLensStar = "loop(0, 3); loop(4, 5); loop(1, 2)";

}  // namespace

void buildHexagon14(Figure& figure) {
    // Stored rather than derived, so the outline holds the exact square-root
    // literals 1 + √2/2 and √2/2.
    figure.dividends = {3, 3, 2, 3, 3, 2};
    figure.variantCount = 3;
    figure.axis = Axis::vertex(0);
    figure.heading = Heading::west;
    const double far = 1.7071067811865475, near = 0.7071067811865476;
    figure.vertices.insert(figure.vertices.end(), {{far, near}, {far, far}, {near, far}, {0.0, 1.0}});

    strapworkRecipe(figure).run(kRing);

    // The star ring as closed forms; j places the crossings at the two right-angled corners.
    const double j = (sqrt5 - std::sqrt(5 + -2 * sqrt5)) * 0.25;
    auto& star = figure.starPattern->pathElements;
    star.insert(star.end(), {
                                PathElement::line(0.719797778309761, 0.676468003811648),
                                PathElement::line(1.3535533905932737, 0.3535533905932738),
                                PathElement::line(1.0306387773749, 0.987309002876787),
                                PathElement::line(1.7071067811865475, 1.2071067811865475),
                                PathElement::line(1.7071067811865475 - j, 1.7071067811865475 - j),
                                PathElement::line(1.2071067811865475, 1.7071067811865475),
                                PathElement::line(0.987309002876787, 1.0306387773749),
                                PathElement::line(0.3535533905932738, 1.3535533905932737),
                                PathElement::line(0.676468003811648, 0.719797778309761),
                                PathElement::line(0.0, 0.5),
                                PathElement::line(j, j),
                                PathElement::close(),
                            });
}

void buildHexagon27(Figure& figure) {
    figure.setDividends({5, 4, 5, 5, 4, 5});
    runRecipes(figure, ListStart::continues, kRing, kRing);
}

void buildHexagon37(Figure& figure) {
    figure.setDividends({2, 3, 2, 2, 3, 2});
    figure.heading = Heading::west;
    strapworkRecipe(figure).run(kRing);
    // Only the star pattern groups the two weight-2 corners at each end of E(3) and of E(0).
    Recipe star = starRecipe(figure);
    for (int c : {2, 5}) star.loop({c + 1, c + 2, c});
}

void buildHexagon29(Figure& figure) {
    figure.setDividends({7, 4, 7, 7, 4, 7});
    runRecipes(figure, ListStart::continues, kRing, kRing);
}

void buildBench19(Figure& figure) {
    figure.setDividends({11, 2, 10, 2, 11, 11, 2, 10, 2, 11});
    forBothLists(figure, ListStart::continues, [](Recipe& r) {
        r.loop({0, 5});                                 // across, between the two opposite long edges
        for (int c : {2, 4, 7, 9}) r.loop({c, c - 1});  // a kite at each corner of weight 2
    });
}

void buildHexagon19(Figure& figure) {
    figure.setDividends({4, 1, 4, 4, 1, 4});
    runRecipes(figure, ListStart::continues, kLensPattern, kLensStar);
}

// The shoes have no mirror line: the stored axis only turns the icon.
// Their kites sit at the two corners of weight 1.
void buildLeftShoe(Figure& figure) {
    figure.setDividends({3, 9, 1, 3, 2, 6, 1});
    figure.axis = Axis::edge(3);
    figure.heading = Heading::east;
    runRecipes(figure, ListStart::clears, "loop(0, 6); loop(3, 2)", "loop(0, 6); loop(3, 2)");
}

void buildRightShoe(Figure& figure) {
    figure.setDividends(reverseDividends({3, 9, 1, 3, 2, 6, 1}));
    figure.axis = Axis::edge(5);
    figure.heading = Heading::west;
    runRecipes(figure, ListStart::clears, "loop(1, 0); loop(5, 4)", "loop(1, 0); loop(5, 4)");
}

}  // namespace tavrik
