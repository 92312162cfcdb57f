// Triples, the two tetrafolia and Trifolium 2/9: closed groups through the
// midpoints of three or four consecutive edges, and for Trifolium 2/9 a star
// pattern of kites at its sharpest corners.

#include "figures/builders.h"
#include "figures/families.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

// For k = first, first + 4, … the ring around edges k − 2 … k + 1, starting at M(k).
void rings(Recipe& r, int first) {
    for (int k = first; k < r.n(); k += 4) r.loop({k, k + 1, k - 2, k - 1});
}

// For k = first, first + step, … the group around edges k − 1, k and k + 1, starting at M(k).
void cornerGroups(Recipe& r, int first, int step) {
    for (int k = first; k < r.n(); k += step) r.loop({k, k + 1, k - 1});
}

// Both lists replaced, the strapwork's first.
template <typename P, typename S>
void fillLists(Figure& figure, P&& pattern, S&& star) {
    Recipe p(figure, figure.pattern->pathElements, Figure::defaultPatternAngle, ListStart::clears);
    Recipe s(figure, figure.starPattern->pathElements, Figure::defaultStarPatternAngle, ListStart::clears);
    pattern(p);
    star(s);
}

// The tetrafolia share their star pattern: the four corner groups from M(0).
void tetrafoliumStar(Recipe& r) { cornerGroups(r, 0, 4); }

}  // namespace

void buildTriple724Family(Figure& figure, int v, int a1, int a2, int b1, int b2, int c1, int c2) {
    figure.setDividends({a1, a2, b1, b2, c1, c2, a1, a2, v});
    forBothLists(figure, ListStart::clears, [](Recipe& r) { cornerGroups(r, 0, 3); });
}

void buildTriple724(Figure& figure) { buildTriple724Family(figure, 1, 1, 2, 1, 1, 2, 1); }
void buildTriple518(Figure& figure) { buildTriple724Family(figure, 5, 5, 11, 5, 5, 11, 5); }

void buildTetrafolium(Figure& figure) {
    figure.setDividends({7, 8, 20, 7, 7, 8, 20, 7, 7, 8, 20, 7, 7, 8, 20, 7});
    fillLists(figure, [](Recipe& r) { rings(r, 1); }, tetrafoliumStar);
}

// The mirror image of the Tetrafolium: its rings start one edge earlier.
void buildTetrafolium2(Figure& figure) {
    figure.setDividends({7, 20, 8, 7, 7, 20, 8, 7, 7, 20, 8, 7, 7, 20, 8, 7});
    fillLists(figure, [](Recipe& r) { rings(r, 0); }, tetrafoliumStar);
}

void buildTrifolium29(Figure& figure) {
    figure.setDividends({15, 4, 7, 4, 15, 4, 7, 4, 15, 4, 7, 4});
    const std::vector<int>& d = figure.dividends;
    fillLists(
        figure, [](Recipe& r) { rings(r, 3); },
        [&d](Recipe& r) {
            // A kite at every corner of weight 4, the sharpest, in the order of the edges they end.
            for (int j = 0; j < r.n(); ++j)
                if (d[size_t(j)] == 4) r.loop({j + 1, j});
        });
}

}  // namespace tavrik
