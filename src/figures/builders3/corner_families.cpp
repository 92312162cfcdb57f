// Kinds whose strapwork is made of corner groups only: the builder lays out
// the corner weights, sets heading or axis where the kind needs one, and lets
// the corner services fill both line lists. The families are shared with
// wrappers elsewhere in the catalogue, so they take plain integers.

#include <vector>

#include "figures/builders.h"
#include "figures/families.h"

namespace tavrik {

namespace {

// The corner services append, so the families that use makeCornerPatterns
// drop the entry move first.
void clearBothLists(Figure& f) {
    f.pattern->pathElements.clear();
    f.starPattern->pathElements.clear();
}

// Serves the kinds that keep the entry heading. The sharpest-corner service empties both lists
// itself, so nothing is cleared here. Weight i of a list belongs to vertex i + 1 and the last
// weight to vertex 0: {2, 13, 13, 2, 13, 13, 2, 13, 13} gets its kites at vertices 1, 4 and 7.
void sharpestCorners(Figure& f, std::vector<int> weights) {
    f.setDividends(std::move(weights));
    f.makeSharpestCornerPatterns();
}

}  // namespace

// The value v picks the corners that get lines and is matched against the weights, not worked out
// from them. A wrapper that changes its weights has to keep v in step.
void buildSFamily(Figure& f, int v, int a1, int a2, int b1, int b2) {
    f.setDividends({a1, a2, b1, b2, a1, a2, b1, b2});
    clearBothLists(f);
    f.makeCornerPatterns({v});
}

// Same scheme as the S family with twelve corners, plus a heading.
void buildX15Family(Figure& f, int v, int a1, int a2, int b1, int b2, int c1, int c2) {
    f.setDividends({a1, a2, b1, b2, c1, c2, a1, a2, b1, b2, c1, c2});
    f.heading = Heading::west;
    clearBothLists(f);
    f.makeCornerPatterns({v});
}

void buildZigzagCrossFamily(Figure& f, int a1, int a2, int b1, int b2, int c1, int c2) {
    sharpestCorners(f, {a1, a2, b1, b2, a1, a2, c1, c2, a1, a2, b1, b2, a1, a2, c1, c2});
}

// Same twelve-corner layout as buildX15Family, but the smallest weight decides where the lines go,
// so there is no v to pass and no list to clear.
void buildHexstar118Family(Figure& f, int a1, int a2, int b1, int b2, int c1, int c2) {
    f.setDividends({a1, a2, b1, b2, c1, c2, a1, a2, b1, b2, c1, c2});
    f.heading = Heading::west;
    f.makeSharpestCornerPatterns();
}

// The heading arrives as the integer value of a Heading and is cast back; buildButterfly18 passes
// int(Heading::west).
void buildBridge112Family(Figure& f, int h, int a1, int a2, int b1, int b2) {
    f.setDividends({a1, a2, b1, b2, a1, a2, b1, b2});
    f.heading = Heading(h);
    f.makeSharpestCornerPatterns();
}

// The axis is the one the icon turns by; it replaces whatever the weights gave.
void buildReverseTildeFamily(Figure& f, int k, int a1, int a2, int b1, int b2, int c1, int c2) {
    f.setDividends({a1, a2, b1, b2, c1, c2});
    // Has to follow setDividends, which would otherwise put its own axis back.
    f.axis = Axis::edge(k);
    f.heading = Heading::west;
    f.makeSharpestCornerPatterns();
}

void buildZigzagCross18(Figure& f) { buildZigzagCrossFamily(f, 5, 1, 7, 1, 7, 1); }
// The weights become {1, 3, 3, 1, 1, 3, 3, 1}. With v = 1 the matching corners are vertices 4 and
// 5 and, across the end of the list, 0 and 1.
void buildFunnels316(Figure& f) { buildSFamily(f, 1, 1, 3, 3, 1); }
void buildBridge116(Figure& f) { buildBridge112Family(f, 2, 12, 1, 10, 1); }
// This kind and the next are mirror images: the weights 5, 9, 2 are read backwards as 2, 9, 5, and
// the axis edge changes from 2 to 1 with them. The Tilde pair and Hexagons 127 and 147 follow the
// same rule, so change both halves of a pair together.
void buildHexagon2516(Figure& f) { buildReverseTildeFamily(f, 2, 5, 9, 2, 5, 9, 2); }
void buildHexagon2916(Figure& f) { buildReverseTildeFamily(f, 1, 2, 9, 5, 2, 9, 5); }
void buildGear6(Figure& f) { buildHexstar118Family(f, 4, 1, 4, 1, 4, 1); }
void buildDoubleCross112(Figure& f) { buildZigzagCrossFamily(f, 9, 1, 10, 1, 10, 1); }
void buildDoubleCross120(Figure& f) { buildZigzagCrossFamily(f, 15, 1, 18, 1, 18, 1); }
void buildOctastar124(Figure& f) { buildZigzagCrossFamily(f, 20, 1, 20, 1, 20, 1); }
void buildDoubleCross18(Figure& f) { buildZigzagCrossFamily(f, 16, 3, 20, 3, 20, 3); }
// The only wrapper here whose family lays kites at fixed corners. They fall on vertices 2, 4, 7
// and 9, which is where {4, 1, 4, 1, 4, 4, 1, 4, 1, 4} has its ones; other weights would not move
// them.
void buildBench17(Figure& f) { buildBench116Family(f, 4, 1, 4, 4, 1, 4); }
void buildHexstar130(Figure& f) { buildHexstar118Family(f, 24, 1, 24, 1, 24, 1); }
void buildHexstar15(Figure& f) { buildHexstar118Family(f, 19, 6, 19, 6, 19, 6); }
// Only the weight 1 counts as sharpest, so the kites sit at vertices 2, 6, 10 and 14; the corners
// of weight 2 get none.
void buildTwinStar18(Figure& f) { buildZigzagCrossFamily(f, 13, 1, 13, 2, 13, 7); }
void buildDoubleCross19(Figure& f) { buildZigzagCrossFamily(f, 12, 2, 15, 2, 16, 2); }
void buildBridge114(Figure& f) { buildBridge112Family(f, 2, 10, 1, 9, 1); }
void buildBridge322(Figure& f) { buildBridge112Family(f, 2, 14, 3, 13, 3); }
void buildButterfly16(Figure& f) { buildBridge112Family(f, 2, 8, 3, 13, 3); }
void buildX314(Figure& f) { buildX15Family(f, 3, 3, 11, 3, 3, 12, 3); }
// The smallest weight is 3, at vertices 0, 4, 6 and 10. The corners of weight 4 stay without kites
// although they are nearly as sharp.
void buildX316(Figure& f) { buildHexstar118Family(f, 4, 12, 4, 3, 14, 3); }
void buildX16(Figure& f) { buildHexstar118Family(f, 3, 9, 3, 2, 11, 2); }
void buildHexstar115(Figure& f) { buildHexstar118Family(f, 23, 2, 23, 2, 23, 2); }
void buildHexstar215(Figure& f) { buildHexstar118Family(f, 21, 4, 21, 4, 21, 4); }
void buildDiabolo18(Figure& f) { buildBridge112Family(f, 2, 4, 1, 6, 1); }
void buildTilde18(Figure& f) { buildReverseTildeFamily(f, 1, 1, 5, 2, 1, 5, 2); }
void buildReverseTilde18(Figure& f) { buildReverseTildeFamily(f, 2, 2, 5, 1, 2, 5, 1); }
void buildHexagon127(Figure& f) { buildReverseTildeFamily(f, 2, 2, 4, 1, 2, 4, 1); }
void buildHexagon147(Figure& f) { buildReverseTildeFamily(f, 1, 1, 4, 2, 1, 4, 2); }

void buildTrixstar112(Figure& f) { sharpestCorners(f, {8, 1, 10, 1, 8, 1, 10, 1, 8, 1, 10, 1}); }
void buildGear12(Figure& f) { sharpestCorners(f, {9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2}); }
void buildBigTristar112(Figure& f) { sharpestCorners(f, {2, 13, 13, 2, 13, 13, 2, 13, 13}); }
void buildDoubleBoat19(Figure& f) { sharpestCorners(f, {12, 2, 15, 2, 12, 2, 12, 2, 15, 2, 12, 2}); }
void buildTrixstar118(Figure& f) { sharpestCorners(f, {13, 1, 15, 1, 13, 1, 15, 1, 13, 1, 15, 1}); }
void buildTrixstar19(Figure& f) { sharpestCorners(f, {11, 2, 15, 2, 11, 2, 15, 2, 11, 2, 15, 2}); }
void buildZigzagTristar112(Figure& f) { sharpestCorners(f, {7, 1, 11, 1, 7, 1, 11, 1, 7, 1, 11, 1}); }
void buildStar215(Figure& f) { sharpestCorners(f, {5, 1, 5, 1, 5, 1, 5, 1, 5, 1}); }

// These two add the pairs of equal corners after the sharp ones, in both lists.
void buildSpindle19(Figure& f) {
    sharpestCorners(f, {4, 13, 2, 16, 2, 13, 4, 4, 13, 2, 16, 2, 13, 4});
    // Must come second, because the sharpest-corner service would empty the lists again. The kites
    // are at the four corners of weight 2; this call adds the pairs of fours at vertices 7 and 8,
    // and 0 and 1.
    f.makeCornerPatterns({4});
}

void buildGinko17(Figure& f) {
    sharpestCorners(f, {8, 3, 3, 12, 3, 3, 8, 2});
    // The single 2 at vertex 0 already has its kite; this adds the pairs of threes at vertices 2
    // and 3, and 5 and 6.
    f.makeCornerPatterns({3});
}

}  // namespace tavrik
