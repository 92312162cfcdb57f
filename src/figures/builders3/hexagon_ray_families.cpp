// Six-cornered kinds with two-fold rotational symmetry whose strapwork runs
// through edge midpoints and ray crossings. Four recipes: the corner ring,
// the ring with a star that skips two opposite edges, the ring with two
// corner groups, and a band with two corner loops. Every list goes on after
// the entry move(M(0)).

#include "figures/builders.h"
#include "figures/families.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

constexpr double kPattern = Figure::defaultPatternAngle;
constexpr double kStar = Figure::defaultStarPatternAngle;

// Through all six midpoints, turning at every corner.
void cornerRing(Recipe& r) { r.loop({0, 1, 2, 3, 4, 5}); }

void setPairs(Figure& figure, int a1, int a2, int b1, int b2, int c1, int c2) {
    figure.setDividends({a1, a2, b1, b2, c1, c2});
}

}  // namespace

void buildHexagon3616Family(Figure& figure, int a1, int a2, int b1, int b2, int c1, int c2) {
    setPairs(figure, a1, a2, b1, b2, c1, c2);
    // The icon turns about vertex 0, whatever axis the weights give.
    figure.axis = Axis::vertex(0);
    figure.heading = Heading::west;
    Recipe pattern(figure, figure.pattern->pathElements, kPattern, ListStart::continues);
    cornerRing(pattern);
    // The star leaves out the midpoints of edges 1 and 4.
    Recipe(figure, figure.starPattern->pathElements, kStar, ListStart::continues).loop({0, 2, 3, 5});
}

void buildHexagon49Family(Figure& figure, int a1, int a2, int b1, int b2, int c1, int c2) {
    setPairs(figure, a1, a2, b1, b2, c1, c2);
    figure.heading = Heading::west;
    Recipe pattern(figure, figure.pattern->pathElements, kPattern, ListStart::continues);
    cornerRing(pattern);
    // Groups round edges 2–4 and 5–1, in this order whatever the weights; the
    // first starts at M(3), so the entry move stays alone in front.
    Recipe star(figure, figure.starPattern->pathElements, kStar, ListStart::continues);
    for (int d : {2, 5}) star.loop({d + 1, d + 2, d});
}

void buildHexagon18Family(Figure& figure, int a1, int a2, int b1, int b2, int c1, int c2) {
    setPairs(figure, a1, a2, b1, b2, c1, c2);
    // The band across edges 0 and 3 and the loops round the sharp corners at
    // vertices 2 and 5; the two lists take the loops in opposite order.
    Recipe(figure, figure.pattern->pathElements, kPattern, ListStart::continues).loop({0, 3}).loop({1, 2}).loop({4, 5});
    Recipe(figure, figure.starPattern->pathElements, kStar, ListStart::continues).loop({0, 3}).loop({4, 5}).loop({1, 2});
}

void buildHexagon221Family(Figure& figure, int a1, int a2, int b1, int b2, int c1, int c2) {
    buildHexagon18Family(figure, a1, a2, b1, b2, c1, c2);
}

void buildHexagon121Family(Figure& figure, int a1, int a2, int b1, int b2, int c1, int c2) {
    buildHexagon18Family(figure, a1, a2, b1, b2, c1, c2);
}

void buildHexagon310(Figure& figure) {
    figure.setDividends({7, 6, 7, 7, 6, 7});
    forBothLists(figure, ListStart::continues, cornerRing);
}

void buildHexagon3616(Figure& figure) { buildHexagon3616Family(figure, 6, 7, 3, 6, 7, 3); }
void buildHexagon3716(Figure& figure) { buildHexagon3616Family(figure, 7, 6, 3, 7, 6, 3); }

void buildHexagon512(Figure& figure) { buildHexagon49Family(figure, 7, 10, 7, 7, 10, 7); }

void buildHexagon114(Figure& figure) { buildHexagon18Family(figure, 13, 2, 13, 13, 2, 13); }
void buildHexagon116(Figure& figure) { buildHexagon18Family(figure, 15, 2, 15, 15, 2, 15); }
void buildHexagon118(Figure& figure) { buildHexagon18Family(figure, 17, 2, 17, 17, 2, 17); }
void buildHexagon120(Figure& figure) { buildHexagon18Family(figure, 19, 2, 19, 19, 2, 19); }
void buildHexagon221(Figure& figure) { buildHexagon221Family(figure, 19, 4, 19, 19, 4, 19); }
void buildHexagon215(Figure& figure) { buildHexagon221Family(figure, 13, 4, 13, 13, 4, 13); }
void buildHexagon121(Figure& figure) { buildHexagon121Family(figure, 10, 1, 10, 10, 1, 10); }
void buildHexagon115(Figure& figure) { buildHexagon121Family(figure, 7, 1, 7, 7, 1, 7); }

}  // namespace tavrik
