// Deltas (hexagons whose corner weights alternate between two values) and
// hourglasses (hexagons with two reflex corners on the waist). Each shape has
// one recipe; both lists go on after their entry move(M(0)), which each
// recipe takes as the opening move of its first loop.

#include <string_view>
#include <vector>

#include "figures/builders.h"
#include "figures/families.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

// One chain through all six midpoints, crossing the tile three times and
// turning at the three corners of the smaller weight.
constexpr std::string_view kDeltaRing = "loop(0, 3, 4, 1, 2, 5)";

// One strapwork triangle in each half, around the three edges of each end.
constexpr std::string_view kHourglassPair = "loop(0, 1, 5); loop(2, 3, 4)";

void buildDelta(Figure& figure, int a, int b) {
    figure.setDividends({a, b, a, b, a, b});
    figure.heading = Heading::north;
    forBothLists(figure, ListStart::continues, [](Recipe& r) { r.run(kDeltaRing); });
}

// The heading stays at its entry value, south.
void buildHourglass(Figure& figure, std::vector<int> weights) {
    figure.setDividends(std::move(weights));
    forBothLists(figure, ListStart::continues, [](Recipe& r) { r.run(kHourglassPair); });
}

}  // namespace

void buildHourglass316Family(Figure& figure, int a0, int a1, int b0, int b1) {
    buildHourglass(figure, {a0, a1, 3, 3, b0, b1});
}

void buildDelta29(Figure& figure) { buildDelta(figure, 2, 1); }
void buildDelta14(Figure& figure) { buildDelta(figure, 5, 3); }
void buildDelta518(Figure& figure) { buildDelta518Family(figure, 7, 5); }
void buildDelta314(Figure& figure) { buildDelta314Family(figure, 19, 9); }

void buildHourglass316(Figure& figure) { buildHourglass316Family(figure, 3, 10, 10, 3); }
void buildHourglass314(Figure& figure) { buildHourglass316Family(figure, 3, 8, 8, 3); }
// These two have the family's shape but middle weights of their own.
void buildHourglass736(Figure& figure) { buildHourglass(figure, {7, 22, 7, 7, 22, 7}); }
void buildHourglass524(Figure& figure) { buildHourglass(figure, {5, 14, 5, 5, 14, 5}); }

}  // namespace tavrik
