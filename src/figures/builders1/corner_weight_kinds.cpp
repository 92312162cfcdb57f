// Kinds drawn entirely by the corner helpers: each stores a literal weight
// list (a mirror twin reverses its twin's list), perhaps an axis and a
// heading, and lets the kites at the sharpest corners and the corner triples
// over pairs of weight-2 corners fill both lists. Also the Snake family and
// the one-line wrappers that hand literals to shared family builders.

#include <optional>
#include <vector>

#include "figures/builders.h"
#include "figures/families.h"

namespace tavrik {

namespace {

enum class Lines {
    clearedTriples,          // both lists emptied, then corner triples over weight-2 pairs
    sharpest,                // kites at the corners of the smallest weight
    sharpestThenTriples,     // those kites, then the weight-2 triples after them
};

struct CornerKind {
    std::vector<int> weights;  // as stored, or the twin's list for a mirror
    bool mirror = false;
    std::optional<Axis> axis;
    std::optional<Heading> heading;
    Lines lines;
};

void build(Figure& f, const CornerKind& k) {
    f.setDividends(k.mirror ? reverseDividends(k.weights) : k.weights);
    // Stored after the weights: they replace the axis the weights imply.
    if (k.axis) f.axis = *k.axis;
    if (k.heading) f.heading = *k.heading;
    switch (k.lines) {
    case Lines::clearedTriples:
        f.pattern->pathElements.clear();
        f.starPattern->pathElements.clear();
        f.makeCornerPatterns({2});
        break;
    case Lines::sharpest:
        f.makeSharpestCornerPatterns();
        break;
    case Lines::sharpestThenTriples:
        f.makeSharpestCornerPatterns();
        f.makeCornerPatterns({2});
        break;
    }
}

constexpr int heading(Heading h) { return int(h); }

}  // namespace

void buildBlossom(Figure& f) {
    build(f, {{2, 8, 2, 2, 8, 2, 2, 8, 2, 2, 8, 2, 2, 8, 2, 2, 8, 2}, false, {}, Heading::west, Lines::clearedTriples});
}

void buildBrick29(Figure& f) { build(f, {{2, 5, 2, 2, 5, 2}, false, {}, Heading::west, Lines::clearedTriples}); }

// The mirror of S, built from its list without going through S's family.
void buildReverseS(Figure& f) { build(f, {{2, 4, 7, 2, 2, 4, 7, 2}, true, {}, {}, Lines::clearedTriples}); }

// The mirror of Two; unlike Two it keeps the entry heading.
void buildFive(Figure& f) { build(f, {{9, 2, 3, 1, 9, 2, 3, 1}, true, {}, {}, Lines::sharpest}); }

void buildGinko110(Figure& f) { build(f, {{6, 2, 2, 9, 2, 2, 6, 1}, false, {}, {}, Lines::sharpestThenTriples}); }

void buildLeftHand(Figure& f) {
    build(f, {{2, 7, 1, 8, 1, 3, 6, 2}, false, Axis::edge(0), {}, Lines::sharpestThenTriples});
}

void buildRightHand(Figure& f) {
    build(f, {{2, 7, 1, 8, 1, 3, 6, 2}, true, Axis::edge(0), {}, Lines::sharpestThenTriples});
}

void buildTadpole2(Figure& f) {
    build(f, {{9, 2, 6, 1, 3, 8, 2, 3, 1}, false, Axis::vertex(8), Heading::north, Lines::sharpest});
}

void buildTadpole(Figure& f) {
    build(f, {{9, 2, 6, 1, 3, 8, 2, 3, 1}, true, Axis::vertex(2), Heading::north, Lines::sharpest});
}

void buildLeftSeat(Figure& f) {
    build(f, {{2, 7, 1, 7, 3, 1, 6, 6, 2}, false, Axis::edge(0), {}, Lines::sharpestThenTriples});
}

void buildRightSeat(Figure& f) {
    build(f, {{2, 7, 1, 7, 3, 1, 6, 6, 2}, true, Axis::edge(0), {}, Lines::sharpestThenTriples});
}

void buildBanner2(Figure& f) {
    build(f, {{8, 1, 7, 3, 1, 8, 1, 7, 3, 1}, false, Axis::vertex(5), Heading::east, Lines::sharpest});
}

void buildBanner(Figure& f) {
    build(f, {{8, 1, 7, 3, 1, 8, 1, 7, 3, 1}, true, Axis::vertex(6), Heading::east, Lines::sharpest});
}

// The mirror of Snake, from the list Snake's family builds.
void buildSnake2(Figure& f) { build(f, {{6, 2, 8, 3, 1, 6, 2, 8, 3, 1}, true, {}, {}, Lines::sharpest}); }

void buildReverseBridgeZ(Figure& f) {
    build(f, {{6, 1, 8, 4, 1, 6, 1, 8, 4, 1}, true, Axis::edge(4), {}, Lines::sharpest});
}

void buildM(Figure& f) { build(f, {{9, 2, 9, 1, 3, 2, 8, 2, 3, 1}, false, {}, {}, Lines::sharpest}); }

void buildReverseN(Figure& f) { build(f, {{9, 2, 2, 6, 1, 9, 2, 2, 6, 1}, false, {}, {}, Lines::sharpestThenTriples}); }

void buildN(Figure& f) { build(f, {{9, 2, 2, 6, 1, 9, 2, 2, 6, 1}, true, Axis::edge(9), {}, Lines::sharpestThenTriples}); }

void buildRightHelmet(Figure& f) {
    build(f, {{6, 1, 7, 4, 2, 2, 9, 2, 6, 1}, false, Axis::vertex(1), {}, Lines::sharpestThenTriples});
}

void buildLeftHelmet(Figure& f) {
    build(f, {{6, 1, 7, 4, 2, 2, 9, 2, 6, 1}, true, Axis::vertex(0), {}, Lines::sharpestThenTriples});
}

// Ten corners with the fixed weights 1 and 6 in the fifth and sixth places.
void buildSnakeFamily(Figure& figure, int a, int b, int c, int d, int e, int f, int g, int h) {
    figure.setDividends({a, b, c, d, 1, 6, e, f, g, h});
    figure.makeSharpestCornerPatterns();
}

void buildBridge112(Figure& f) { buildBridge112Family(f, heading(Heading::west), 9, 1, 7, 1); }
void buildTwins27(Figure& f) { buildTwins27Family(f, heading(Heading::west), 4, 9, 4, 4); }
void buildHexstar118(Figure& f) { buildHexstar118Family(f, 14, 1, 14, 1, 14, 1); }
void buildPropeller29(Figure& f) { buildPropeller29Family(f, 4, 4, 11, 11, 4); }
void buildHexstar19(Figure& f) { buildHexstar19Family(f, 13, 2); }
void buildHexagon49(Figure& f) { buildHexagon49Family(f, 5, 8, 5, 5, 8, 5); }
void buildTristar118(Figure& f) { buildTristar118Family(f, 11, 1); }
void buildBridge19(Figure& f) { buildBridge19Family(f, 11, 2, 12, 2); }
void buildReverseTilde(Figure& f) { buildReverseTildeFamily(f, 2, 3, 6, 1, 3, 6, 1); }
void buildTilde(Figure& f) { buildReverseTildeFamily(f, 1, 1, 6, 3, 1, 6, 3); }
void buildS(Figure& f) { buildSFamily(f, 2, 2, 4, 7, 2); }
void buildTwo(Figure& f) { buildBridge112Family(f, heading(Heading::east), 9, 2, 3, 1); }
void buildSnake(Figure& f) { buildSnakeFamily(f, 6, 2, 8, 3, 2, 8, 3, 1); }
void buildBridgeZ(Figure& f) { buildSnakeFamily(f, 6, 1, 8, 4, 1, 8, 4, 1); }

}  // namespace tavrik
