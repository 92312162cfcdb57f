// Kinds whose strapwork comes wholly from the generic construction over the
// outline: a builder only lays out the corner weights and the heading. The
// families are shared by several kinds and take plain integers.

#include <vector>

#include "figures/builders.h"
#include "figures/families.h"

namespace tavrik {

namespace {

// Both patterns are recomputed from the final outline, each at its own
// contact angle; the entry move does not survive.
void generic(Figure& f, std::vector<int> weights, Heading heading = Heading::south) {
    // The weights go in first because both updates below read f.vertices, which must already
    // describe the new outline.
    f.setDividends(std::move(weights));
    // Assigned on every call, so a kind that names no heading is set to south explicitly.
    f.heading = heading;
    // Each pattern gets its own stored angle back, so the two line lists differ only through that
    // angle. Keep the two calls alike in everything else.
    f.pattern->update(f.vertices, f, f.pattern->angle, 0);
    f.starPattern->update(f.vertices, f, f.starPattern->angle, 0);
}

}  // namespace

void buildHeptagonTwinsFamily(Figure& f, int h, int a1, int a2, int b1, int b2, int c1, int c2) {
    // The b pair is used three times and the c pair stands between the first two of them. For
    // buildHeptagonTwins this gives {8, 5, 5, 5, 5, 8, 5, 5, 5, 5}, with the eights at opposite
    // corners; three equal pairs give a regular five-pointed star instead.
    generic(f, {a1, a2, b1, b2, c1, c2, b1, b2, b1, b2}, Heading(h));
}

void buildDoubleCross18112Family(Figure& f, int a1, int a2, int b1, int b2) {
    // Four weights repeated four times make sixteen corners with four-fold symmetry.
    generic(f, {a1, a2, b1, b2, a1, a2, b1, b2, a1, a2, b1, b2, a1, a2, b1, b2});
}

void buildZigzagStar112Family(Figure& f, int a1, int a2, int b1, int b2) {
    std::vector<int> weights;
    // Six rounds of four weights give 24 corners; appending at the end keeps the order a1, a2, b1,
    // b2 within each round.
    for (int i = 0; i < 6; ++i) weights.insert(weights.end(), {a1, a2, b1, b2});
    generic(f, std::move(weights));
}

void buildHexstar110Family(Figure& f, int a1, int a2, int b1, int b2, int c1, int c2, int d1, int d2) {
    // The pairs run a, b, a, c, d, c, so a and c occur twice, b and d once. The symmetry depends
    // on the arguments: buildTrixstar110 alternates 16 and 28 for a three-fold star, while
    // buildOval720 yields a two-fold outline with its sevens in two opposite groups.
    generic(f, {a1, a2, b1, b2, a1, a2, c1, c2, d1, d2, c1, c2});
}

void buildLongTrixstarFamily(Figure& f, int a1, int a2, int b1, int b2, int c1, int c2) {
    // Six weights three times over, eighteen corners. If the six are themselves a run of three
    // given twice, as for the turbines, the symmetry becomes six-fold.
    generic(f, {a1, a2, b1, b2, c1, c2, a1, a2, b1, b2, c1, c2, a1, a2, b1, b2, c1, c2});
}

void buildBridge130Family(Figure& f, int h, int a1, int a2, int b1, int b2) {
    // Same weights and heading cast as buildBridge112Family; only the source of the lines differs.
    generic(f, {a1, a2, b1, b2, a1, a2, b1, b2}, Heading(h));
}

// The mirror twin of a kind built from the unreversed list.
void buildReverseS18Family(Figure& f, int a1, int a2, int b1, int b2) {
    // Wrappers pass the weights in the order of the unreversed twin, so 2, 3, 6, 1 in
    // buildReverseS18 is not the order the outline receives.
    generic(f, reverseDividends({a1, a2, b1, b2, a1, a2, b1, b2}));
}

void buildViking(Figure& f) { generic(f, {21, 2, 21, 6, 21, 2, 21, 6, 21, 2, 21, 6}, Heading::north); }
void buildHexadecastar124(Figure& f) {
    // The points have equal weight 1, but the corners between them alternate 21 and 22, so the 32
    // corners repeat every four and the symmetry is eight-fold, not sixteen-fold.
    generic(f, {21, 1, 22, 1, 21, 1, 22, 1, 21, 1, 22, 1, 21, 1, 22, 1,
                21, 1, 22, 1, 21, 1, 22, 1, 21, 1, 22, 1, 21, 1, 22, 1});
}
void buildDecastar130(Figure& f) { generic(f, {26, 1, 26, 1, 26, 1, 26, 1, 26, 1, 26, 1, 26, 1, 26, 1, 26, 1, 26, 1}); }
void buildBench130(Figure& f) { generic(f, {16, 1, 26, 1, 16, 16, 1, 26, 1, 16}); }
void buildEye215(Figure& f) { generic(f, {7, 7, 2, 7, 7, 7, 7, 2, 7, 7}); }
void buildTwins720(Figure& f) { generic(f, {7, 7, 12, 7, 7, 7, 7, 12, 7, 7}, Heading::east); }
void buildBaluster310(Figure& f) { generic(f, {4, 13, 6, 13, 4, 4, 13, 6, 13, 4}); }
void buildEye15(Figure& f) { generic(f, {9, 9, 4, 9, 9, 9, 9, 4, 9, 9}); }
void buildSpool18(Figure& f) { generic(f, {5, 1, 4, 1, 5, 5, 1, 4, 1, 5}); }
void buildWheel(Figure& f) {
    // Five rounds of 1, 3, 4, 3, 1, 2, thirty corners in all.
    generic(f, {1, 3, 4, 3, 1, 2, 1, 3, 4, 3, 1, 2, 1, 3, 4, 3, 1, 2, 1, 3, 4, 3, 1, 2, 1, 3, 4, 3, 1, 2});
}
void buildSpinningTop18(Figure& f) { generic(f, {5, 10, 2, 10, 5, 5, 10, 2, 10, 5}, Heading::west); }
void buildBaluster415(Figure& f) { generic(f, {3, 10, 4, 10, 3, 3, 10, 4, 10, 3}); }
void buildHexcross(Figure& f) {
    // Six rounds of five weights. Each round starts and ends with a 5, so the fives meet in pairs,
    // also across the end of the list.
    generic(f, {5, 13, 20, 13, 5, 5, 13, 20, 13, 5, 5, 13, 20, 13, 5,
                5, 13, 20, 13, 5, 5, 13, 20, 13, 5, 5, 13, 20, 13, 5});
}
void buildEye16(Figure& f) { generic(f, {11, 11, 4, 11, 11, 11, 11, 4, 11, 11}); }

void buildHeptagonTwins(Figure& f) { buildHeptagonTwinsFamily(f, 2, 8, 5, 5, 5, 5, 8); }
void buildDoubleCross18112(Figure& f) { buildDoubleCross18112Family(f, 14, 3, 22, 3); }
void buildStar115(Figure& f) { buildHeptagonTwinsFamily(f, 0, 11, 1, 11, 1, 11, 1); }
void buildStar130(Figure& f) { buildHeptagonTwinsFamily(f, 0, 23, 1, 23, 1, 23, 1); }
void buildHexstar110(Figure& f) { buildHexstar110Family(f, 22, 3, 22, 3, 22, 3, 22, 3); }
void buildBridge130(Figure& f) { buildBridge130Family(f, 2, 26, 1, 17, 1); }
void buildNavette215(Figure& f) { buildBridge130Family(f, 0, 14, 13, 14, 4); }
void buildCross115(Figure& f) { buildBridge130Family(f, 0, 16, 11, 16, 2); }
void buildTrixstar110(Figure& f) { buildHexstar110Family(f, 16, 3, 28, 3, 28, 3, 16, 3); }
void buildCross16(Figure& f) { buildBridge130Family(f, 0, 16, 8, 16, 5); }
void buildCross17(Figure& f) { buildBridge130Family(f, 0, 8, 3, 8, 2); }
void buildOval720(Figure& f) { buildHexstar110Family(f, 9, 9, 7, 7, 9, 9, 7, 7); }
void buildHexstar730(Figure& f) { buildHexstar110Family(f, 18, 7, 18, 7, 18, 7, 18, 7); }
void buildCross13(Figure& f) { buildDoubleCross18112Family(f, 3, 11, 3, 4); }
void buildZigzagStar112(Figure& f) { buildZigzagStar112Family(f, 9, 1, 11, 1); }
void buildBigHexstar112(Figure& f) { buildZigzagStar112Family(f, 9, 6, 1, 6); }
void buildHexstar14(Figure& f) { buildHexstar110Family(f, 7, 3, 7, 3, 7, 3, 7, 3); }
void buildLongTrixstar(Figure& f) { buildLongTrixstarFamily(f, 1, 6, 9, 6, 1, 9); }
// The two turbines are mirror images written out by hand, 1, 11, 4 against 4, 11, 1, without
// reverseDividends. A change to one has to be made to the other in reverse order.
void buildRightTurbine(Figure& f) { buildLongTrixstarFamily(f, 1, 11, 4, 1, 11, 4); }
void buildLeftTurbine(Figure& f) { buildLongTrixstarFamily(f, 4, 11, 1, 4, 11, 1); }
void buildReverseS18(Figure& f) { buildReverseS18Family(f, 2, 3, 6, 1); }
void buildBridge17(Figure& f) { buildBridge130Family(f, 2, 9, 2, 8, 2); }
void buildReverseZ(Figure& f) { buildReverseS18Family(f, 5, 1, 7, 2); }

}  // namespace tavrik
