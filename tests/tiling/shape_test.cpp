/*
 * Checks a tile from its colours and layers to its border paths, its placement on a parent, its
 * joins and its orientation key. Most tests start from a square scaled to 20 points, change one
 * thing and read the result from layers, edges or paths. The order of calls matters: a tile's
 * border and variant are kept once computed, so its transformation has to be set before the first
 * read. Pattern layers draw lines only when the figure's patterns have been updated.
 */
#include "tiling/shape.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// Updates both patterns at their own angles, so that the pattern layers of tiles made from this
// figure have lines to draw.
std::shared_ptr<Figure> squareFigure() {
    auto f = std::make_shared<Figure>(Shapes::square, "Square");
    f->setDividends({1, 1, 1, 1});
    f->pattern->update(f->vertices, *f, f->pattern->angle, 0);
    f->starPattern->update(f->vertices, *f, f->starPattern->angle, 0);
    return f;
}

// The angle is given in degrees and turned into radians for the rotation. The uniform scaling and
// the rotation are both about the origin, so their order makes no difference here.
std::shared_ptr<Shape> rootSquare(double degrees = 0) {
    auto s = Shape::make(squareFigure());
    s->transformation = AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::rotation(degrees * std::numbers::pi / 180));
    return s;
}

std::vector<PathElementData::Kind> kinds(const Path& p) {
    std::vector<PathElementData::Kind> out;
    for (const auto& e : p.elements()) out.push_back(e.kind);
    return out;
}

TEST(Shape, FaceColourPerStatus) {
    using S = ShapeStatus;
    struct Row {
        S status;
        Color face;
    };
    // One tile runs through all the rows. Live comes last, so its fill has to be brought back
    // after that of cut; it is the tile's shape colour, here still the default white at 0.9.
    const Row rows[] = {{S::moving, {1, 0, 0.39195982f, 0.8f}},
                        {S::marked, {0, 0, 0, 0.7f}},
                        {S::copy, {0.40157479f, 1, 0, 0.8f}},
                        {S::cut, {0.93269688f, 0.93725491f, 0, 0.8f}},
                        {S::live, {1, 1, 1, 0.9f}}};
    const auto s = rootSquare();
    for (const Row& r : rows) {
        s->setStatus(r.status);
        EXPECT_EQ(s->layer()->fillColor(), r.face);
        EXPECT_EQ(s->ballsLayer()->fillColor(), r.face);
    }
}

TEST(Shape, StatusToItsOwnValueKeepsTheFills) {
    const auto s = rootSquare();
    s->setStatus(ShapeStatus::moving);
    s->setShapeColor({0, 0, 1, 1});  // recolours the face at once
    // The status does not change, so the face must stay blue. Applying the fill of moving again
    // would wipe out the colour just set.
    s->setStatus(ShapeStatus::moving);
    EXPECT_EQ(s->layer()->fillColor(), (Color{0, 0, 1, 1}));
    // The detour through cut makes the return to live a real change of status, which fills the
    // face anew.
    s->setStatus(ShapeStatus::cut);
    s->setStatus(ShapeStatus::live);
    EXPECT_EQ(s->layer()->fillColor(), (Color{0, 0, 1, 1})) << "live shows the current shape colour";
}

TEST(Shape, ColourSettersReachTheirLayers) {
    const auto s = rootSquare();
    const Color c{0.1f, 0.2f, 0.3f, 1};
    // Each colour goes to one layer of all three sets, pattern, star pattern and angle. The first
    // stroke and first fill share the first layer, the second stroke has the second layer, and the
    // second fill has the third.
    s->setStrokeColor(c);
    for (auto* l : {s->patternLayer().get(), s->starPatternLayer().get(), s->angleLayer().get()}) EXPECT_EQ(l->strokeColor(), c);
    s->setStrokeColor2(c);
    for (auto* l : {s->patternLayer2().get(), s->starPatternLayer2().get(), s->angleLayer2().get()}) EXPECT_EQ(l->strokeColor(), c);
    s->setFillColor(c);
    for (auto* l : {s->patternLayer().get(), s->starPatternLayer().get(), s->angleLayer().get()}) EXPECT_EQ(l->fillColor(), c);
    s->setFillColor2(c);
    for (auto* l : {s->patternLayer3().get(), s->starPatternLayer3().get(), s->angleLayer3().get()}) EXPECT_EQ(l->fillColor(), c);
}

TEST(Shape, FromModelTurnsACandidateIntoATileAndKeepsATile) {
    const auto tile = rootSquare();
    // A model that is already a tile comes back as the same object, so its layers and links
    // survive.
    EXPECT_EQ(Shape::fromModel(tile), tile);
    auto candidate = std::make_shared<NeighborModel>(squareFigure());
    candidate->transformation = AffineTransform::translation(5, 5);
    candidate->edgeOffset = 2;
    const auto placed = Shape::fromModel(candidate);
    // Compares bare addresses, since the two pointers have different types.
    EXPECT_NE(static_cast<const void*>(placed.get()), static_cast<const void*>(candidate.get()));
    EXPECT_EQ(placed->edgeOffset, 2);
    EXPECT_EQ(placed->transformation, candidate->transformation);
    // The candidate is only moved, not scaled, so the corner (0, 0) lands on (5, 5).
    EXPECT_EQ(placed->border()[0].vertex0, (Vertex{5, 5}));
    EXPECT_FALSE(placed->layer()->path().isEmpty()) << "its layers are drawn at once";
    EXPECT_NE(placed->edges()[0], candidate->edges()[0]) << "edges of its own";
    // The new edges must point back to the new tile. Sharing the candidate's edges would leave
    // them tied to the candidate.
    EXPECT_EQ(placed->edges()[0]->shape.lock(), placed);
}

TEST(Shape, CopyTakesColoursTransformAndJoinsOnly) {
    const auto s = rootSquare();
    s->setShapeColor({1, 0, 0, 1});
    s->setFillColor2({0, 1, 0, 1});
    // From here to the index, values are set that differ from a new tile's defaults, so a copy
    // that took them over would show up below.
    s->borderColor = {0, 0, 1, 1};
    s->borderWidth = 5;
    s->marked = true;
    s->index = 7;
    s->edges()[2]->groupJoin = true;
    // Draws the face first, so that the path compared with the copy's is not an empty one.
    s->updateLayer();
    const auto c = s->copy();
    EXPECT_EQ(c->shapeColor(), s->shapeColor());
    EXPECT_EQ(c->fillColor2(), s->fillColor2());
    EXPECT_EQ(c->transformation, s->transformation);
    EXPECT_TRUE(c->layer()->path().sameAs(s->layer()->path()));
    EXPECT_TRUE(c->edges()[2]->groupJoin);
    // These are the defaults of a new tile: a black border of width 2, unmarked, with index 0 and
    // no parent.
    EXPECT_EQ(c->borderColor, Color::black());
    EXPECT_EQ(c->borderWidth, 2);
    EXPECT_FALSE(c->marked);
    EXPECT_EQ(c->index, 0);
    EXPECT_TRUE(c->parent.expired());
}

TEST(Shape, RemoveLayersLeavesNoneAttached) {
    const auto root = Layer::make();
    const auto s = rootSquare();
    // Attaches two layers of different kinds, the face and a pattern layer, so removal has to
    // reach beyond the face.
    root->addSublayer(s->layer());
    root->addSublayer(s->patternLayer3());
    s->removeLayers();
    EXPECT_TRUE(root->sublayers().empty());
    const auto fresh = rootSquare();
    fresh->removeLayers();  // creates the never-used layers, attaches none
    EXPECT_EQ(fresh->angleLayer3()->superlayer(), nullptr);
}

TEST(Shape, BorderWalkLeavesOutGroupJoinedEdges) {
    using K = PathElementData::Kind;
    struct Case {
        std::vector<int> joined;
        std::vector<K> kinds;
        std::vector<Point> points;  // in canvas points, at scale 20
    };
    // With edge 1 joined, the walk draws edge 0 to (20, 0), skips to (20, 20) with a new move, and
    // goes on through (0, 20) to (0, 0). The outline ends with a line back to its start, not with
    // a close element. With all four edges joined nothing is left, not even a move.
    const Case cases[] = {
        {{}, {K::moveTo, K::lineTo, K::lineTo, K::lineTo, K::lineTo}, {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}},
        {{1}, {K::moveTo, K::lineTo, K::moveTo, K::lineTo, K::lineTo}, {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}},
        {{0, 1, 2, 3}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.joined));
        const auto s = rootSquare();
        for (int i : c.joined) s->edges()[size_t(i)]->groupJoin = true;
        const Path border = s->borderPath();
        EXPECT_EQ(kinds(border), c.kinds);
        // A move and a line carry one point each, so the first entry is the whole element.
        for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(border.elements()[i].points[0], c.points[i]);
        EXPECT_EQ(s->groupOutlinePoints().size(), c.kinds.size());
        EXPECT_EQ(kinds(s->borderBezierPath()), c.kinds);
    }
    const auto one = rootSquare();
    one->edges()[1]->groupJoin = true;
    // Each circle takes six elements. The joined edge 1 loses the circle at its start, which
    // leaves three circles, or 18 elements.
    EXPECT_EQ(one->ballsBezierPath(1).elements().size(), 3u * 6u) << "no circle at vertex 1";
    EXPECT_TRUE(one->hasGroupJoin());
    EXPECT_FALSE(rootSquare()->hasGroupJoin());
}

TEST(Shape, BallsLayerDiameterByShapeMode) {
    const auto s = rootSquare();
    struct Row {
        ShapeMode mode;
        double diameter;
    };
    for (const Row& r : {Row{ShapeMode::polygon, 1}, Row{ShapeMode::balls, 1}, Row{ShapeMode::ballsPolygon, 1},
                         Row{ShapeMode::ballsLinePolygon, 0.5}, Row{ShapeMode::smallerBallsLinePolygon, 0.25}}) {
        s->updateBallsLayer(r.mode);
        const Rect box = s->ballsLayer()->path().boundingBox();
        // The circles are centred on the corners, which span 20 points, and one radius sticks out
        // at each side. The diameter is a fraction of the 20-point edge, so 0.5 gives a width of
        // 30 and 0.25 gives 25.
        EXPECT_NEAR(box.size.width, 20 + 20 * r.diameter, 1e-9) << shape_mode::rawValue(r.mode);
    }
}

TEST(Shape, PatternLayersAndTheirConditions) {
    auto bare = std::make_shared<Figure>(Shapes::square, "Bare");
    bare->setDividends({1, 1, 1, 1});  // patterns hold only their entry move
    const auto s = Shape::make(bare);
    s->transformation = AffineTransform::scaling(20, 20);
    // The arguments are the widths of the first and the second stroke. With nothing but a move in
    // the pattern, the call returns the layer without path or stroke colour.
    s->updatePatternLayers(3, 1);
    EXPECT_TRUE(s->patternLayer()->path().isEmpty());
    EXPECT_FALSE(s->patternLayer()->strokeColor()) << "left unstyled";
    s->updateStarPatternLayers(3, 1);
    EXPECT_EQ(s->starPatternLayer()->lineWidth(), 3) << "the star layers are styled regardless";
    EXPECT_EQ(s->starPatternLayer2()->lineWidth(), 1);
    EXPECT_EQ(s->starPatternLayer()->fillRule(), FillRule::evenOdd);
    EXPECT_EQ(s->starPatternLayer()->miterLimit(), 4);

    Pattern single;
    single.pathElements = {PathElement::move(0, 0)};
    // The angle layers draw the pattern passed in, not one of the figure's own. The widths are set
    // even when the pattern is too short to give a path.
    s->updateAngleLayers(single, 3, 1);
    EXPECT_EQ(s->angleLayer()->lineWidth(), 3);
    EXPECT_TRUE(s->angleLayer()->path().isEmpty()) << "a one-element pattern leaves the paths";

    const auto full = rootSquare();
    full->updatePatternLayers(3, 1);
    EXPECT_FALSE(full->patternLayer()->path().isEmpty());
    EXPECT_TRUE(full->patternLayer2()->path().sameAs(full->patternLayer()->path())) << "both strokes share one path";
    // Placed by the tile's transformation: the lines reach the midpoints of the 20-point square's edges.
    const Rect box = full->patternLayer()->path().boundingBox();
    EXPECT_NEAR(box.minX(), 0, 1e-9);
    EXPECT_NEAR(box.minY(), 0, 1e-9);
    EXPECT_NEAR(box.maxX(), 20, 1e-9);
    EXPECT_NEAR(box.maxY(), 20, 1e-9);
}

TEST(Shape, UpdateTransformationReplacesOnTheParent) {
    const auto parent = rootSquare();
    const auto child = Shape::make(squareFigure());
    const auto& p = parent->edges()[1];
    // Joining only links the edges. The child gets its place when updateTransformation derives it
    // from the parent's edge.
    p->joinChild(child->edges()[2]);
    child->updateTransformation();
    // Takes a copy, so that the later comparison does not read the same storage, and makes the
    // tile compute and keep its border.
    const auto before = child->border();  // computed now
    // The child's edge 2 lies on the parent's edge 1 reversed: (20,20) → (20,0).
    const Point s = child->transformation.apply({1, 1}), e = child->transformation.apply({0, 1});
    EXPECT_NEAR(s.x, 20, 1e-12);
    EXPECT_NEAR(s.y, 20, 1e-12);
    EXPECT_NEAR(e.x, 20, 1e-12);
    EXPECT_NEAR(e.y, 0, 1e-12);
    // concat applies its first argument first: the corner at x = 1 is scaled to 20 and then moved
    // to 120. The other order would scale the shift as well.
    parent->transformation = AffineTransform::concat(parent->transformation, AffineTransform::translation(100, 0));
    child->updateTransformation();
    // updateTransformation does not refresh a border that has been read. The transformation and
    // the border can therefore disagree after a parent moves.
    EXPECT_EQ(child->border()[0].vertex0, before[0].vertex0) << "the cached border stays as it was";
    EXPECT_NEAR(child->transformation.apply({1, 1}).x, 120, 1e-12);
}

TEST(Shape, JoinEdgesLinksCoincidentFreeEdges) {
    const auto a = rootSquare();
    // Every edge coincides with itself, so without a check for the same tile all four would be
    // linked.
    a->joinEdges(*a);
    for (const auto& e : a->edges()) EXPECT_TRUE(e->join.expired()) << "not with itself";

    const auto b = rootSquare();
    // The shift puts b's edge 3, from (20, 20) to (20, 0), on a's edge 1, which runs the other
    // way. The remaining edges share at most a corner with the other tile and must stay free.
    b->transformation = AffineTransform::concat(b->transformation, AffineTransform::translation(20, 0));
    // Gives the edge a candidate, so that the join has something to drop.
    a->edges()[1]->neighbors->set(Shapes::square, {std::make_shared<NeighborModel>(squareFigure())});
    a->joinEdges(*b);
    int links = 0;
    for (const auto& e : a->edges()) links += !e->join.expired();
    // Exactly one link shows that touching corners do not count as a shared edge.
    EXPECT_EQ(links, 1);
    EXPECT_EQ(a->edges()[1]->join.lock(), b->edges()[3]);
    EXPECT_EQ(b->edges()[3]->join.lock(), a->edges()[1]);
    EXPECT_TRUE(a->edges()[1]->neighbors->empty()) << "candidates of a joined edge are dropped";

    const auto far = rootSquare();
    far->transformation = AffineTransform::concat(far->transformation, AffineTransform::translation(5000, 0));
    // Uses a new tile, because a already has a joined edge.
    const auto c = rootSquare();
    c->joinEdges(*far);
    for (const auto& e : c->edges()) EXPECT_TRUE(e->join.expired());
}

TEST(Shape, RotatedBounds) {
    // Without edges there are no points to span, and the result is a zero rectangle at the origin.
    EXPECT_EQ(rotatedBounds({}, 30), (Rect{{0, 0}, {0, 0}}));
    const auto s = rootSquare();
    // The angle is in degrees. A quarter turn takes (20, 0) to (0, 20) and (0, 20) to (-20, 0), so
    // x runs from -20 to 0. The result has no margin, unlike bounds().
    const Rect r = rotatedBounds(s->edges(), 90);
    EXPECT_NEAR(r.minX(), -20, 1e-12);
    EXPECT_NEAR(r.maxX(), 0, 1e-12);
    EXPECT_NEAR(r.minY(), 0, 1e-12);
    EXPECT_NEAR(r.maxY(), 20, 1e-12);
}

TEST(Shape, OrientationKeyOfTheSquare) {
    // The catalogue square: k = 4, so quarter turns give the same key.
    struct Row {
        double degrees;
        int64_t key;
    };
    // The expected keys follow degrees · k · 924, wrapped at 360 · 924. For 45° this is 45 · 4 ·
    // 924 = 166320, while 90° and -90° come to a whole turn and wrap to 0.
    for (const Row& r : {Row{0, 0}, Row{90, 0}, Row{45, 166320}, Row{-90, 0}}) {
        auto s = shapes::makeShape(Shapes::square);
        s->transformation = AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::rotation(r.degrees * std::numbers::pi / 180));
        EXPECT_EQ(s->orientationKey(), r.key) << r.degrees << "°";
    }
}

TEST(Shape, OrientationKeyTable) {
    // The key counts in the catalogue figure's symmetry: an octagon, k = 8.
    struct Row {
        double degrees;
        int64_t key;
    };
    // With k = 8, 45° is already a whole turn and gives 0, while 22.5° is half of one: 22.5 · 8 ·
    // 924 = 166320. At 10° nothing wraps, so the key is the plain product, 73920.
    for (const Row& r : {Row{0, 0}, Row{45, 0}, Row{90, 0}, Row{22.5, 166320}, Row{-45, 0}, Row{10, 10 * 8 * 924}}) {
        auto s = shapes::makeShape(Shapes::octagon);
        s->transformation = AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::rotation(r.degrees * std::numbers::pi / 180));
        EXPECT_EQ(s->orientationKey(), r.key) << r.degrees << "°";
        // The variant has to be read before the transformation changes, because the first read
        // fixes it.
        const int64_t first = s->variant();
        // One radian is no multiple of 45°, so a variant computed afresh would differ.
        s->transformation = AffineTransform::rotation(1);
        EXPECT_EQ(s->variant(), first) << "kept once computed";
    }
}

TEST(Shapes, MakeShapeUsesTheTableFigure) {
    const auto s = shapes::makeShape(Shapes::octagon);
    // Compares addresses: the tile refers to the table's entry and holds no copy of the figure.
    EXPECT_EQ(&s->figure(), &figures()[Shapes::octagon]);
    EXPECT_EQ(s->edges().size(), 8u);
}

// Layers made late take the colours set before, as layers made first took
// them as they were set: random sequences of colour and status changes,
// with the second tile's layers made at random moments (or never, until read).
TEST(Shape, LayersMadeLateHaveTheColoursSetBefore) {
    using Getter = const std::shared_ptr<ShapeLayer>& (Shape::*)();
    // Pointers to the getters let the test make and compare all twelve layers by index. A getter
    // creates its layer on first use.
    const Getter getters[] = {&Shape::layer,           &Shape::borderLayer,       &Shape::ballsLayer,
                              &Shape::patternLayer,    &Shape::patternLayer2,     &Shape::patternLayer3,
                              &Shape::starPatternLayer, &Shape::starPatternLayer2, &Shape::starPatternLayer3,
                              &Shape::angleLayer,      &Shape::angleLayer2,       &Shape::angleLayer3};
    const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {0.2f, 0.2f, 0.2f, 0}};
    const ShapeStatus statuses[] = {ShapeStatus::live, ShapeStatus::moving, ShapeStatus::marked, ShapeStatus::copy};
    // The fixed seed makes a failing round come up again at the same number.
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        auto first = rootSquare(), late = rootSquare();
        // Makes all layers of the first tile before any change, so every setter finds its layers
        // in place. The late tile has to catch up from stored colours instead.
        for (Getter g : getters) (first.get()->*g)();
        const int steps = int(random() % 8);
        for (int k = 0; k < steps; ++k) {
            const Color c = colors[random() % 4];
            const int what = int(random() % 7);
            // The change is drawn before this loop, so both tiles get the same one in the same
            // order.
            for (Shape* t : {first.get(), late.get()}) {
                switch (what) {
                case 0: t->setStrokeColor(c); break;
                case 1: t->setStrokeColor2(c); break;
                case 2: t->setFillColor(c); break;
                case 3: t->setFillColor2(c); break;
                case 4: t->setShapeColor(c); break;
                case 5: t->setStatus(statuses[size_t(c.red * 3) % 4]); break;
                // Leaves both tiles unchanged, so a late layer may also be made without a change
                // just before it.
                case 6: break;
                }
            }
            if (random() % 3 == 0) (late.get()->*getters[random() % std::size(getters)])();
        }
        // Reading makes those layers of the late tile that do not exist yet, and these must show
        // the outcome of the whole sequence.
        for (Getter g : getters) {
            const ShapeLayer& a = *(first.get()->*g)();
            const ShapeLayer& b = *(late.get()->*g)();
            ASSERT_EQ(a.fillColor(), b.fillColor()) << "round " << round;
            ASSERT_EQ(a.strokeColor(), b.strokeColor()) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace tavrik
