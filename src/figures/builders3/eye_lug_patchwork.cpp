// Eye 1/4, Lug Wrench 1/4 and Patchwork 1/4: strapwork placed from edge
// midpoints and ray crossings. Both lists go on after the entry move(M(0)).

#include "figures/builders.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

constexpr double kPattern = Figure::defaultPatternAngle;
constexpr double kStar = Figure::defaultStarPatternAngle;

// The four-edge ring over edges j … j+3 in each quarter of the 24-cornered kinds.
void appendRings(Recipe& r) {
    for (int j = 4; j < r.n(); j += 6) r.loop({j, j + 1, j + 2, j + 3});
}

}  // namespace

void buildEye14(Figure& figure) {
    figure.setDividends({7, 7, 7, 7, 4, 7, 7, 7, 7, 4});
    // Both first loops start at M(0), so they take the entry move.
    Recipe(figure, figure.pattern->pathElements, kPattern, ListStart::continues)
        .loop({0, 2, 4, 5, 7, 9})
        .loop({1, 3, 6, 8});
    // The star pattern rings the two right angles (vertices 0 and 5) on their own.
    Recipe(figure, figure.starPattern->pathElements, kStar, ListStart::continues)
        .loop({0, 9})
        .loop({1, 2, 3, 6, 7, 8})
        .loop({4, 5});
}

void buildLugWrench14(Figure& figure) {
    figure.setDividends({3, 7, 9, 7, 3, 4, 3, 7, 9, 7, 3, 4, 3, 7, 9, 7, 3, 4, 3, 7, 9, 7, 3, 4});
    figure.heading = Heading::southEast;
    // A band across each quarter, then the rings; the first band starts at
    // M(3), so the entry move stays alone in front.
    forBothLists(figure, ListStart::continues, [](Recipe& r) {
        for (int i = 3; i < r.n(); i += 6) r.loop({i, i + 5});
        appendRings(r);
    });
}

void buildPatchwork(Figure& figure) {
    figure.setDividends({3, 10, 3, 10, 3, 4, 3, 10, 3, 10, 3, 4, 3, 10, 3, 10, 3, 4, 3, 10, 3, 10, 3, 4});
    figure.heading = Heading::southEast;
    // Two loops through opposite quarters: each crossing X(3,8), X(9,14),
    // X(15,20), X(21,2) is followed by the midpoint six edges further on.
    Recipe pattern(figure, figure.pattern->pathElements, kPattern, ListStart::continues);
    pattern.run("move(M(2)); line(X(2,3)); line(M(3)); line(X(3,8)); "
                "line(M(14)); line(X(14,15)); line(M(15)); line(X(15,20)); close; "
                "move(M(8)); line(X(8,9)); line(M(9)); line(X(9,14)); "
                "line(M(20)); line(X(20,21)); line(M(21)); line(X(21,2)); close");
    appendRings(pattern);
    // The star pattern loops round the right angle at the end of edges 2, 8, 14 and 20.
    Recipe star(figure, figure.starPattern->pathElements, kStar, ListStart::continues);
    for (int k = 2; k < star.n(); k += 6) star.loop({k, k + 1});
    appendRings(star);
}

}  // namespace tavrik
