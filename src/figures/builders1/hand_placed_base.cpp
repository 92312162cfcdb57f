// The pentagon, square and honeycomb, and the Penrose-angled tiles (corners
// of 72°, 108°, 144° and their re-entrant partners): hexagon, bow tie,
// navette, barrel and butterfly. Each keeps the entry move(M(0)) of both
// lists and goes on from it.

#include <cmath>
#include <vector>

#include "figures/builders.h"
#include "figures/recipe.h"
#include "platform/check.h"
#include "tiling/geometry.h"

namespace tavrik {

namespace {

Vertex midpoint(Vertex a, Vertex b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

void appendVertices(Figure& f, std::initializer_list<Vertex> more) {
    f.vertices.insert(f.vertices.end(), more.begin(), more.end());
}

// The two rays of edge i's midpoint at the recipe's angle: along E(i) turned
// by +t (forward), or along E(i) reversed turned by −t (backward).
Vertex rayDirection(const Recipe& r, int i, bool forward) {
    const Vertex a = r.V(i), b = r.V(i + 1);
    const double dx = forward ? b.x - a.x : a.x - b.x;
    const double dy = forward ? b.y - a.y : a.y - b.y;
    const double t = forward ? r.t() : -r.t();
    return {dx * std::cos(t) - dy * std::sin(t), dx * std::sin(t) + dy * std::cos(t)};
}

// Where the rays of edges i and j of one kind meet: Y for two forward rays, Z for two backward ones.
Vertex sameSideCrossing(const Recipe& r, int i, int j, bool forward) {
    const Vertex p = r.M(i), q = r.M(j);
    const Vertex u = rayDirection(r, i, forward), v = rayDirection(r, j, forward);
    const double det = v.x * u.y - u.x * v.y;
    TAVRIK_CHECK(std::abs(det) >= kCollinear, "parallel rays have no crossing");
    const double s = ((q.y - p.y) * v.x - (q.x - p.x) * v.y) / det;
    return {p.x + u.x * s, p.y + u.y * s};
}

Vertex Y(const Recipe& r, int i, int j) { return sameSideCrossing(r, i, j, true); }
Vertex Z(const Recipe& r, int i, int j) { return sameSideCrossing(r, i, j, false); }

}  // namespace

void buildPentagon(Figure& figure) {
    figure.dividends = {1, 1, 1, 1, 1};
    appendVertices(figure, {{1 + cos72, sin72}, {0.5, tan72 * 0.5}, {-cos72, sin72}});
    const Vertex c{0.5, std::sqrt(5 * (2 * sqrt5 + 5)) * 0.1};
    figure.setCenter(c);

    // loop(0, 1, 2, 3, 4): each strapwork crossing halves the way from the
    // centre to its corner, each star crossing is the midpoint of the diagonal across its corner.
    Recipe pattern = strapworkRecipe(figure);
    for (int k = 1; k < 5; ++k) pattern.line(midpoint(c, pattern.V(k))).line(pattern.M(k));
    pattern.line(midpoint(c, pattern.V(0))).close();

    Recipe star = starRecipe(figure);
    for (int k = 0; k < 4; ++k) star.line(midpoint(star.V(k), star.V(k + 2))).line(star.M(k + 1));
    star.line(midpoint(star.V(4), star.V(1))).close();
}

void buildHexagon(Figure& figure) {
    figure.dividends = {2, 1, 2, 2, 1, 2};
    // 1 + cos 36°, sin 36° and 2·sin 36°.
    appendVertices(figure, {{1.8090169943749475, 0.5877852522924731},
                            {1, 1.1755705045849463},
                            {0, 1.1755705045849463},
                            {-0.8090169943749475, 0.5877852522924731}});
    figure.variantCount = 3;
    strapworkRecipe(figure).run("loop(0, 1, 2, 3, 4, 5)");
    // A rhombus across between edges 0 and 3, a kite in each 72° corner.
    starRecipe(figure).run("loop(0, 3); loop(1, 2); loop(4, 5)");
}

void buildBowtie(Figure& figure) {
    figure.dividends = {1, 3, 1, 1, 3, 1};
    const double height = std::sqrt((sqrt5 + 5) * 0.5);  // 2·sin 72°
    appendVertices(figure, {{1 - cos72, sin72}, {1, height}, {0, height}, {cos72, sin72}});
    figure.variantCount = 3;
    figure.heading = Heading::west;

    // At the 72° corners the strapwork's crossing lies on the line between the
    // two midpoints, so the chains run straight from midpoint to midpoint there.
    // The crossings at the waist are images of each other under the half turn.
    const Vertex x15{0.5, std::sqrt((5 - sqrt5) * 0.5) * 0.5};
    const Vertex x42{0.5, height - x15.y};
    Recipe pattern = strapworkRecipe(figure);
    pattern.line(pattern.M(1)).line(x15).line(pattern.M(5)).close();
    pattern.move(pattern.M(3)).line(pattern.M(4)).line(x42).line(pattern.M(2)).close();

    starRecipe(figure).run(
        "line(X(0,1)); line(M(1)); line(M(5)); line(X(5,0)); close; "
        "move(M(3)); line(X(3,4)); line(M(4)); line(M(2)); line(X(2,3)); close");
}

void buildNavette(Figure& figure) {
    figure.setDividends({4, 4, 4, 3, 4, 4, 4, 3});
    figure.axis = Axis::vertex(0);
    figure.heading = Heading::west;
    strapworkRecipe(figure).run("loop(0, 2, 5, 7); loop(4, 6, 1, 3)");
    // The same chains, straight from M(2) to M(5) and from M(6) to M(1).
    starRecipe(figure).run(
        "line(X(0,2)); line(M(2)); line(M(5)); line(X(5,7)); line(M(7)); line(X(7,0)); close; "
        "move(M(4)); line(X(4,6)); line(M(6)); line(M(1)); line(X(1,3)); line(M(3)); line(X(3,4)); close");
}

void buildBarrel(Figure& figure) {
    figure.setDividends({3, 4, 3, 3, 4, 3});
    figure.heading = Heading::west;
    strapworkRecipe(figure).run("loop(0, 1, 2, 3, 4, 5)");
    // One chain that crosses the tile twice and passes the corners V[4] and V[3] backwards.
    starRecipe(figure).run(
        "line(X(0,1)); line(M(1)); line(M(4)); line(X(3,4)); line(M(3)); line(X(2,3)); "
        "line(M(2)); line(M(5)); line(X(5,0)); close");
}

void buildButterfly(Figure& figure) {
    figure.setDividends({4, 2, 7, 2, 4, 2, 7, 2});
    figure.heading = Heading::west;
    const std::vector<Vertex>& v = figure.vertices;

    // The strapwork's same-side crossings are midpoints of two vertices; the
    // second chain is the first turned by the half turn (edge k to edge k + 4).
    Recipe pattern = strapworkRecipe(figure);
    pattern.line(midpoint(v[2], v[7])).line(pattern.M(2)).line(pattern.M(1)).line(midpoint(v[0], v[3])).line(pattern.M(7)).close();
    pattern.move(pattern.M(4)).line(midpoint(v[6], v[3])).line(pattern.M(6)).line(pattern.M(5)).line(midpoint(v[4], v[7]))
        .line(pattern.M(3)).close();

    Recipe star = starRecipe(figure);
    star.line(Y(star, 0, 2)).line(star.M(2)).line(star.X(1, 2)).line(star.M(1)).line(Z(star, 1, 7)).line(star.M(7))
        .line(star.X(7, 0)).close();
    star.move(star.M(4)).line(Y(star, 4, 6)).line(star.M(6)).line(star.X(5, 6)).line(star.M(5)).line(Z(star, 3, 5))
        .line(star.M(3)).line(star.X(3, 4)).close();
}

void buildSquare(Figure& figure) {
    figure.dividends = {1, 1, 1, 1};
    appendVertices(figure, {{1, 1}, {0, 1}});
    forBothLists(figure, ListStart::continues, [](Recipe& r) { r.run("loop(0, 1, 2, 3)"); });
}

void buildHoneycomb(Figure& figure) {
    figure.dividends = {1, 1, 1, 1, 1, 1};
    appendVertices(figure, {{1.5, sqrt3 * 0.5}, {1, sqrt3}, {0, sqrt3}, {-0.5, sqrt3 * 0.5}});
    forBothLists(figure, ListStart::continues, [](Recipe& r) { r.run("loop(0, 1, 2, 3, 4, 5)"); });
}

}  // namespace tavrik
