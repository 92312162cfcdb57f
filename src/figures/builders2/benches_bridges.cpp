// Benches, bridges, the two × kinds and small kinds whose lines come from the
// corner helpers alone. The bench and bridge families also serve kinds whose
// wrappers live with other builder groups.

#include <optional>
#include <vector>

#include "figures/builders.h"
#include "figures/families.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

void clearBoth(Figure& figure) {
    figure.pattern->pathElements.clear();
    figure.starPattern->pathElements.clear();
}

// How a kind built from its weights alone gets its lines.
struct CornerLines {
    bool sharpest;                // kites at the corners of the smallest weight (empties both lists)
    std::optional<int> triples;   // then corner triples of this weight, appended
};

void buildFromCorners(Figure& figure, std::vector<int> weights, std::optional<Heading> heading, CornerLines lines) {
    figure.setDividends(std::move(weights));
    if (heading) figure.heading = *heading;
    if (lines.sharpest)
        figure.makeSharpestCornerPatterns();
    else
        clearBoth(figure);
    if (lines.triples) figure.makeCornerPatterns({*lines.triples});
}

}  // namespace

void buildBench116Family(Figure& figure, int a, int b, int c, int d, int e, int f) {
    figure.setDividends({a, b, a, b, c, d, e, f, e, f});
    // The crossing between the opposite edges E(0) and E(5) opens with the
    // entry move; the kites follow at a fixed list of corners, not derived
    // from the weights.
    forBothLists(figure, ListStart::continues, [](Recipe& r) {
        r.loop({0, 5});
        for (int k : {2, 4, 7, 9}) r.loop({k, k - 1});
    });
}

void buildBridge19Family(Figure& figure, int a, int b, int c, int d) {
    figure.setDividends({a, b, c, d, a, b, c, d});
    figure.heading = Heading::north;
    forBothLists(figure, ListStart::clears, [](Recipe& r) {
        for (int k = 0; k < r.n(); k += 2) r.loop({k, k - 1});
    });
}

void buildMultiplication524Family(Figure& figure, int v, int a, int b, int c, int d, int e, int f) {
    buildFromCorners(figure, {a, b, c, d, e, f, a, b, c, d, e, f}, Heading::southWest, {false, v});
}

void buildX15(Figure& figure) { buildX15Family(figure, 2, 2, 2, 9, 2, 2, 8); }

void buildPentaBlossom(Figure& figure) {
    buildFromCorners(figure, {2, 9, 2, 2, 9, 2, 2, 9, 2, 2, 9, 2, 2, 9, 2}, Heading::east, {false, 2});
}

void buildLantern(Figure& figure) {
    buildFromCorners(figure, {6, 1, 8, 1, 8, 1, 6, 1, 8, 1, 8, 1}, std::nullopt, {true, std::nullopt});
}

void buildAnvil(Figure& figure) { buildFromCorners(figure, {2, 7, 1, 5, 1, 7, 2}, std::nullopt, {true, 2}); }

void buildMultiplication524(Figure& figure) { buildMultiplication524Family(figure, 2, 2, 8, 2, 2, 8, 2); }
void buildMultiplication316(Figure& figure) { buildMultiplication524Family(figure, 3, 3, 14, 3, 3, 14, 3); }

void buildZigzagCross(Figure& figure) { buildZigzagCrossFamily(figure, 8, 1, 11, 1, 11, 1); }

void buildLantern112(Figure& figure) {
    buildFromCorners(figure, {7, 1, 10, 1, 10, 1, 7, 1, 10, 1, 10, 1}, std::nullopt, {true, std::nullopt});
}

void buildCrux(Figure& figure) {
    buildFromCorners(figure, {3, 14, 2, 14, 3, 3, 14, 2, 14, 3, 3, 14, 2, 14, 3, 3, 14, 2, 14, 3}, Heading::southWest,
                     {true, 3});
}

void buildButterfly18(Figure& figure) { buildBridge112Family(figure, int(Heading::west), 7, 2, 13, 2); }

void buildBench116(Figure& figure) { buildBench116Family(figure, 10, 1, 10, 10, 1, 10); }

void buildCrown118(Figure& figure) {
    buildFromCorners(figure, {7, 1, 15, 1, 15, 1, 15, 1, 7}, std::nullopt, {true, std::nullopt});
}

void buildCrown122(Figure& figure) {
    buildFromCorners(figure, {9, 1, 19, 1, 19, 1, 19, 1, 19, 1, 9}, std::nullopt, {true, std::nullopt});
}

void buildBridge215(Figure& figure) { buildBridge19Family(figure, 18, 4, 19, 4); }

void buildTristar542(Figure& figure) { buildTristar118Family(figure, 23, 5); }

}  // namespace tavrik
