// Kinds with a builder of their own that lays chains of ray crossings between
// edges it chooses itself, some combined with the corner helpers.

#include <concepts>
#include <string_view>
#include <vector>

#include "figures/builders.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

// Runs a recipe into one list behind whatever it holds. Nothing is taken as
// the entry element, so a leading move(M(0)) is appended as well: these
// builders run after a helper has already filled the list, or repeat the
// entry move on purpose.
template <std::invocable<Recipe&> F>
void appendTo(const Figure& figure, std::vector<PathElement>& list, double t, F&& recipe) {
    std::vector<PathElement> more;
    Recipe r(figure, more, t, ListStart::clears);
    recipe(r);
    list.insert(list.end(), more.begin(), more.end());
}

void appendTo(const Figure& figure, std::vector<PathElement>& list, double t, std::string_view recipe) {
    appendTo(figure, list, t, [&](Recipe& r) { r.run(recipe); });
}

template <std::invocable<Recipe&> F>
void appendToBoth(Figure& figure, F&& recipe) {
    appendTo(figure, figure.pattern->pathElements, Figure::defaultPatternAngle, recipe);
    appendTo(figure, figure.starPattern->pathElements, Figure::defaultStarPatternAngle, recipe);
}

void appendToBoth(Figure& figure, std::string_view recipe) {
    appendToBoth(figure, [&](Recipe& r) { r.run(recipe); });
}

void clearBoth(Figure& figure) {
    figure.pattern->pathElements.clear();
    figure.starPattern->pathElements.clear();
}

}  // namespace

void buildBaluster(Figure& figure) {
    figure.setDividends({2, 7, 2, 7, 2, 2, 7, 2, 7, 2});
    figure.makeSharpestCornerPatterns();
    figure.makeCornerPatterns({2});
    // Joins the kite edges of V[3] and V[8] across the tile.
    appendToBoth(figure, "loop(2, 3, 7, 8)");
}

void buildCross18(Figure& figure) {
    figure.setDividends({9, 4, 9, 2, 9, 4, 9, 2});
    figure.heading = Heading::west;
    Recipe pattern(figure, figure.pattern->pathElements, Figure::defaultPatternAngle, ListStart::clears);
    pattern.run("loop(0, 7); loop(1, 2, 5, 6); loop(3, 4)");
    // The star pattern is a kite at every other corner, starting at V[0].
    Recipe star(figure, figure.starPattern->pathElements, Figure::defaultStarPatternAngle, ListStart::clears);
    for (int k = 0; k < star.n(); k += 2) star.loop({k, k - 1});
}

void buildGinko18(Figure& figure) {
    figure.setDividends({9, 4, 3, 14, 3, 4, 9, 2});
    // Both lists keep their entry move and then repeat it as the first loop's own.
    appendTo(figure, figure.pattern->pathElements, Figure::defaultPatternAngle, "loop(0, 7); loop(1, 2, 3); loop(4, 5, 6)");
    appendTo(figure, figure.starPattern->pathElements, Figure::defaultStarPatternAngle, "loop(0, 7); loop(2, 3); loop(4, 5)");
}

void buildWings18(Figure& figure) {
    figure.setDividends({9, 4, 9, 2, 5, 12, 5, 2});
    // The kites at the two corners of weight 2, V[0] and V[4].
    forBothLists(figure, ListStart::clears, [](Recipe& r) { r.run("loop(0, 7); loop(3, 4)"); });
}

void buildKerchief(Figure& figure) {
    figure.setDividends({9, 1, 10, 10, 1, 9, 9, 1, 10, 10, 1, 9});
    figure.makeSharpestCornerPatterns();
    appendToBoth(figure, "loop(0, 3, 6, 9)");
}

void buildClover(Figure& figure) {
    figure.setDividends({1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1});
    figure.heading = Heading::southWest;
    // One chain through all twelve midpoints, stepping +1, +7, +1 around the leaves.
    forBothLists(figure, ListStart::clears, [](Recipe& r) { r.run("loop(0, 1, 8, 9, 10, 5, 6, 7, 2, 3, 4, 11)"); });
}

void buildDumbbell(Figure& figure) {
    figure.setDividends({2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2});
    clearBoth(figure);
    figure.makeRunPatterns(1);  // the two bells
    appendToBoth(figure, "loop(0, 6)");  // across the bar
}

void buildBarbell(Figure& figure) {
    figure.setDividends({5, 5, 11, 6, 11, 5, 5, 5, 5, 11, 6, 11, 5, 5});
    figure.heading = Heading::west;
    clearBoth(figure);
    figure.makeRunPatterns(5);  // the two weights
    appendToBoth(figure, "loop(3, 4, 10, 11)");  // the four edges of the bar
}

void buildLugWrench(Figure& figure) {
    figure.setDividends({2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2,
                         2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2});
    // The hub ring goes behind the kept entry move, its own move(M(0)) included.
    appendToBoth(figure, "loop(0, 8, 16, 24)");
    figure.makeRunPatterns(1);  // the end of each arm
    // Across the neck of each arm, between the two edges that flank its run.
    appendToBoth(figure, [](Recipe& r) {
        for (int k = 1; k < r.n(); k += 8) r.loop({k, k + 6});
    });
}

}  // namespace tavrik
