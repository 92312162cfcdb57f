// Rhombi from a fraction p/q of the full turn, n-pointed stars and the
// equilateral triangle (which also stands in for a pasted group).

#include <cmath>
#include <numbers>
#include <vector>

#include "figures/builders.h"
#include "figures/recipe.h"
#include "platform/check.h"

namespace tavrik {

namespace {

// The two rhombus recipes: one chain round all four edges, or a kite in each
// acute corner (V[0] and V[2]).
constexpr const char* kRhombusChain = "loop(0, 1, 2, 3)";
constexpr const char* kRhombusKites = "loop(0, 3); loop(1, 2)";

}  // namespace

void buildRhombus(Figure& figure, int p, int q) {
    // Outside this range a weight is zero or negative and there is no rhombus.
    TAVRIK_CHECK(p > 0 && 2 * p < q, "a rhombus needs 0 < 2p < q");
    figure.dividends = {q - 2 * p, 2 * p, q - 2 * p, 2 * p};
    figure.variantCount = 2;
    figure.axis = Axis::vertex(0);
    figure.heading = Heading::west;

    const double r = double(p) / double(q);
    const double a = 2 * std::numbers::pi * r;
    figure.vertices.push_back({1 + std::cos(a), std::sin(a)});
    figure.vertices.push_back({std::cos(a), std::sin(a)});

    // Thin rhombi get kites, wide ones the chain; the bounds are compared as
    // doubles, strictly above 0.15 and 0.2, the closed ranges with both ends.
    const bool patternChain = r > 0.15 || (1.0 / 12 <= r && r <= 0.125);
    const bool starChain = r > 0.2 || (0.125 <= r && r <= 1.0 / 6);
    strapworkRecipe(figure)
        .run(patternChain ? kRhombusChain : kRhombusKites);
    starRecipe(figure)
        .run(starChain ? kRhombusChain : kRhombusKites);
}

void buildStar(Figure& figure, int points) {
    // Fewer than two points give no polygon (too few corners, a negative weight).
    TAVRIK_CHECK(points >= 2, "a star needs at least two points");
    std::vector<int> weights;
    for (int k = 0; k < points; ++k) {
        weights.push_back(2 * points - 3);  // inner corner
        weights.push_back(1);               // tip
    }
    figure.setDividends(weights);
    figure.heading = Heading::east;
    // One kite per tip, the tips being the corners of weight 1.
    figure.makeSharpestCornerPatterns();
}

void buildTriangle(Figure& figure) {
    figure.dividends = {1, 1, 1};
    figure.vertices.push_back({0.5, sqrt3 * 0.5});

    // loop(0, 1, 2) with its crossings in closed form. The two literals are
    // tan 6° and tan 12°.
    const double patternX = 3 / (2 * (3 + std::sqrt(15 - 6 * sqrt5)));
    const double patternY = std::sqrt(7 + sqrt5 - std::sqrt(6 * (5 + sqrt5))) / 8;
    Recipe pattern(figure, figure.pattern->pathElements, Figure::defaultPatternAngle, ListStart::continues);
    pattern.line({1 - patternX, patternY})
        .line(pattern.M(1))
        .line({0.5, (sqrt3 + 0.10510423526567646) / 4})
        .line(pattern.M(2))
        .line({patternX, patternY})
        .close();

    const double starY = std::sqrt(3 * (2 * sqrt5 + 5)) / (6 * tan72 + 2 * sqrt3);
    Recipe star(figure, figure.starPattern->pathElements, Figure::defaultStarPatternAngle, ListStart::continues);
    star.line({(2 * sqrt3 + 3 * tan72) / (2 * (3 * tan72 + sqrt3)), starY})
        .line(star.M(1))
        .line({0.5, (sqrt3 - 0.2125565616700221) / 4})
        .line(star.M(2))
        .line({(3 * tan72) / (2 * (sqrt3 + 3 * tan72)), starY})
        .close();
}

}  // namespace tavrik
