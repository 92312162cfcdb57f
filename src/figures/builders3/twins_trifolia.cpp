// Twins, trifolia and the square cross. All three fill both line families
// with the same rings, each through the midpoints of four consecutive edges,
// one ring every fourth edge; they differ only in their weights and heading.

#include "figures/builders.h"
#include "figures/families.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

// For k = 0, 4, 8, … the ring around edges k − 2 … k + 1, starting at M(k),
// so every edge lies in exactly one ring. Both lists are replaced.
void fillRings(Figure& figure) {
    forBothLists(figure, ListStart::clears, [](Recipe& r) {
        for (int k = 0; k < r.n(); k += 4) r.loop({k, k + 1, k - 2, k - 1});
    });
}

}  // namespace

void buildTwins27Family(Figure& figure, int heading, int a1, int a2, int b1, int b2) {
    figure.setDividends({a1, a2, b1, b2, a1, a2, b1, b2});
    figure.heading = Heading(heading);
    fillRings(figure);
}

void buildTrifolium14Family(Figure& figure, int a1, int a2, int b1, int b2) {
    figure.setDividends({a1, a2, b1, b2, a1, a2, b1, b2, a1, a2, b1, b2});
    fillRings(figure);
}

void buildSquareCross(Figure& figure) {
    figure.setDividends({6, 18, 6, 5, 6, 18, 6, 5, 6, 18, 6, 5, 6, 18, 6, 5});
    fillRings(figure);
}

void buildTwins1314(Figure& figure) { buildTwins27Family(figure, int(Heading::east), 3, 8, 3, 4); }
void buildTwins328(Figure& figure) { buildTwins27Family(figure, int(Heading::west), 2, 5, 2, 3); }
void buildTwins311(Figure& figure) { buildTwins27Family(figure, int(Heading::west), 6, 13, 6, 8); }
void buildTwins724(Figure& figure) { buildTwins27Family(figure, int(Heading::west), 7, 14, 7, 8); }

void buildTrifolium14(Figure& figure) { buildTrifolium14Family(figure, 3, 10, 3, 4); }
void buildTrifolium518(Figure& figure) { buildTrifolium14Family(figure, 1, 3, 1, 1); }
void buildTrifolium3512(Figure& figure) { buildTrifolium14Family(figure, 3, 9, 3, 5); }

}  // namespace tavrik
