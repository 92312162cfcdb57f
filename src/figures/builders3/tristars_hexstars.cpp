// Tristars, hexstars and propellers. The stars carry a small kite at each of
// their points; the propellers pair the corner groups at their three pairs
// of equal corners with one triangle through the middle.

#include "figures/builders.h"
#include "figures/families.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

// The kite loop(k, k − 1) around every even vertex k. Vertex k ends edge
// k − 1, whose weight is the pair's second, the star's point: the reflex
// corners between the points get none. Both lists are replaced.
void fillPointKites(Figure& figure) {
    forBothLists(figure, ListStart::clears, [](Recipe& r) {
        for (int k = 0; k < r.n(); k += 2) r.loop({k, k - 1});
    });
}

}  // namespace

void buildTristar118Family(Figure& figure, int a1, int a2) {
    figure.setDividends({a1, a2, a1, a2, a1, a2});
    figure.heading = Heading::north;
    fillPointKites(figure);
}

void buildHexstar19Family(Figure& figure, int a1, int a2) {
    figure.setDividends({a1, a2, a1, a2, a1, a2, a1, a2, a1, a2, a1, a2});
    figure.heading = Heading::west;
    fillPointKites(figure);
}

void buildPropeller29Family(Figure& figure, int v, int a1, int a2, int b1, int b2) {
    figure.setDividends({a1, a2, b1, b2, a1, a2, b1, b2, a1, a2, b1, b2});
    figure.pattern->pathElements.clear();
    figure.starPattern->pathElements.clear();
    figure.makeCornerPatterns({v});
    // The triangle through the midpoints of edges 2, 6 and 10 follows the
    // corner groups. It opens with move(M(2)), so continuing here never
    // swallows an element: it is appended whole.
    forBothLists(figure, ListStart::continues, [](Recipe& r) { r.loop({2, 6, 10}); });
}

void buildTristar536(Figure& figure) { buildTristar118Family(figure, 19, 5); }

void buildHexstar142(Figure& figure) { buildHexstar19Family(figure, 34, 1); }

void buildPropeller524(Figure& figure) { buildPropeller29Family(figure, 1, 1, 3, 3, 1); }
void buildPropeller421(Figure& figure) { buildPropeller29Family(figure, 8, 8, 27, 27, 8); }

}  // namespace tavrik
