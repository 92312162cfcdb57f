/*
 * Drives the canvas through the calls a user's input would make (keys, wheel, clicks, dropped
 * colours, menu commands) and checks the tiles, highlight, colours and undo steps that result.
 * Tests place squares at known coordinates, so each expected value can be worked out by hand.
 * Neighbour searches wait in the held scheduler until a test runs them, and undo steps end where a
 * test closes the event group. The copied group is state shared between tests, so the tests that
 * use it clear it before and after. The fixtures build on one another: the clipboard tests reuse
 * the numbered tiles of the colour tests, which run on a canvas with a document and its undo
 * manager.
 */
#include <cmath>

#include "document_canvas_fixture.h"
#include "document/document.h"
#include "platform/bitmap.h"
#include "platform/color_list.h"
#include "platform/undo_manager.h"

namespace tavrik::canvas_testing {
namespace {

// A candidate square whose centre lies at `center`.
std::shared_ptr<NeighborModel> candidateAt(Vertex center, Checked verdict = Checked::ok) {
    auto c = std::make_shared<NeighborModel>(figures().pointer(Shapes::square));
    const Vertex fc = c->figure().center();
    // Scaling comes first, then a shift that makes up for the scaled centre: 4 * fc + (center - 4
    // * fc) = center. If fc were (0.5, 0.5) and the target (500, 500), the shift would be 498 and
    // the centre would land on 2 + 498 = 500. The result is a square 4 points a side, small enough
    // to fit wholly inside a placed 20 point tile.
    c->transformation = AffineTransform::concat(AffineTransform::scaling(4, 4),
                                                AffineTransform::translation(center.x - 4 * fc.x, center.y - 4 * fc.y));
    // A candidate starts with a settled verdict unless the test passes unknown; the unknown ones
    // let a test see whether a key press had the overlap check run on them.
    c->checked = verdict;
    return c;
}

// --- Arrow keys -----------------------------------------------------------

class ArrowKeys : public CanvasTest {
protected:
    // One square placed far from the candidates; the highlight is a candidate at O.
    void SetUp() override {
        // The tile gives the canvas a border, without which offer() would have no first edge to
        // file candidates on.
        install({squareOn(0, 0)});
        // The fake window keeps its own tool list, so the same kind is set there and in the
        // canvas.
        window.tools = {Shapes::square};
        canvas->selectTools({Shapes::square});
        origin = candidateAt(O);
        canvas->showHover(origin);
    }
    // Puts candidates on the first border edge, the highlight among them.
    void offer(std::vector<std::shared_ptr<NeighborModel>> list) {
        // The highlight goes in front, so a key press meets it among the candidates and has to
        // pass over it. The list is a by-value copy, so the caller's is left alone.
        list.insert(list.begin(), origin);
        // The table test calls this once per case on the same edge and relies on the new list
        // replacing the old one; a leftover candidate straight below would otherwise beat the one
        // at (-10, -30).
        canvas->borderSearch().edges().front()->neighbors->set(Shapes::square, list);
    }
    bool press(char32_t k) { return canvas->keyDown(KeyEvent{{k}, 0, host.id}); }
    const Vertex O{500, 500};
    std::shared_ptr<NeighborModel> origin;
};

// A candidate counts as ahead when its distance along the arrow is at least its distance to the
// side. For the up arrow (30, 30) just passes, while (30.01, 30) is 30.01 aside against 30 ahead
// and fails; for the right arrow (30, -29) passes with 29 against 30.
TEST_F(ArrowKeys, DirectionRuleAheadWithinFortyFiveDegrees) {
    struct Case {
        const char* what;
        char32_t key;
        Vertex offset;
        bool moves;
    } cases[] = {
        {"straight ahead", key::upArrow, {0, 30}, true},
        {"exactly 45 degrees", key::upArrow, {30, 30}, true},
        {"just past 45 degrees", key::upArrow, {30.01, 30}, false},
        {"abreast", key::upArrow, {30, 0}, false},
        {"behind", key::upArrow, {0, -30}, false},
        {"down is -y", key::downArrow, {-10, -30}, true},
        {"left is -x", key::leftArrow, {-30, 30}, true},
        {"right is +x", key::rightArrow, {30, -29}, true},
        {"right does not go left", key::rightArrow, {-30, 0}, false},
    };
    for (const Case& c : cases) {
        // An earlier case may have moved the highlight to its target, so each case starts again
        // from the origin, from which the offsets are measured.
        canvas->showHover(origin);
        auto target = candidateAt({O.x + c.offset.x, O.y + c.offset.y});
        offer({target});
        EXPECT_TRUE(press(c.key)) << c.what << ": an arrow with a highlight is consumed";
        // The comparison is by pointer, so a fresh target per case cannot be mistaken for one from
        // an earlier case.
        EXPECT_EQ(canvas->hovered() == target, c.moves) << c.what;
    }
}

// Both near candidates lie sqrt(10 * 10 + 20 * 20), about 22.4 points, from the origin. The one at
// 5 points is closest but already marked as overlapping, so it cannot win.
TEST_F(ArrowKeys, NearestWinsTiesKeepTheFirstAndOnlyTheWouldBeWinnerIsTested) {
    auto far = candidateAt({O.x, O.y + 60}, Checked::unknown);
    auto nearFirst = candidateAt({O.x - 10, O.y + 20}, Checked::unknown);
    auto nearSecond = candidateAt({O.x + 10, O.y + 20}, Checked::unknown);
    auto overlapping = candidateAt({O.x, O.y + 5}, Checked::overlapping);
    // The order matters: far has to come before the nearer ones to be the best so far and get
    // tested, and nearFirst has to precede nearSecond for the tie to go its way.
    offer({far, overlapping, nearFirst, nearSecond});
    EXPECT_TRUE(press(key::upArrow));
    EXPECT_EQ(canvas->hovered(), nearFirst);
    EXPECT_EQ(far->checked, Checked::ok) << "met first, it was the winner at that moment";
    EXPECT_EQ(nearFirst->checked, Checked::ok);
    EXPECT_EQ(nearSecond->checked, Checked::unknown) << "a tie is no winner: never tested";
}

// From (10, -40) the inner candidate is 50 points ahead and the outer one 100. The inner one is
// therefore tested as the nearest, found to overlap, and must not keep the outer one from winning.
TEST_F(ArrowKeys, AnOverlappingWouldBeWinnerIsMarkedAndPassedOver) {
    // Inside the placed square (0..20): it overlaps the tiling.
    auto inside = candidateAt({10, 10}, Checked::unknown);
    auto outside = candidateAt({10, 60}, Checked::unknown);
    // The member is replaced before offer() runs, because offer() inserts whatever origin holds at
    // that moment.
    origin = candidateAt({10, -40});
    canvas->showHover(origin);
    offer({inside, outside});
    EXPECT_TRUE(press(key::upArrow));
    EXPECT_EQ(inside->checked, Checked::overlapping);
    EXPECT_EQ(canvas->hovered(), outside);
}

TEST_F(ArrowKeys, UnselectedKindsAreIgnored) {
    // The figure is still a square; what makes this candidate a triangle is the kind it is filed
    // under. It lies 20 points straight ahead, so it would win if the selected tools were not
    // consulted.
    canvas->borderSearch().edges().front()->neighbors->set(Shapes::triangle, {candidateAt({O.x, O.y + 20})});
    offer({});
    EXPECT_TRUE(press(key::upArrow));
    EXPECT_EQ(canvas->hovered(), origin);
}

TEST_F(CanvasTest, KeysAnsweredAndPassedOn) {
    window.tools = {Shapes::square};
    canvas->selectTools({Shapes::square});  // an empty canvas offers one free candidate
    ASSERT_EQ(canvas->borderSearch().freeCandidates().size(), 1u);
    // With the highlight gone, the Return below has nothing to place although a free candidate is
    // on offer.
    canvas->clearHover();
    const auto press = [&](char32_t k) { return canvas->keyDown(KeyEvent{{k}, 0, host.id}); };
    EXPECT_FALSE(press(key::enter)) << "keypad Enter is not Return";
    EXPECT_FALSE(press(key::carriageReturn)) << "Return without a candidate";
    EXPECT_TRUE(press(key::escape)) << "Escape is never passed on";
    EXPECT_FALSE(press(U'a'));
    EXPECT_FALSE(canvas->keyDown(KeyEvent{{}, 0, host.id}));
    EXPECT_TRUE(press(key::leftArrow)) << "an arrow on an empty canvas highlights the free candidate";
    EXPECT_EQ(canvas->hovered(), canvas->borderSearch().freeCandidates().back());
    EXPECT_FALSE(press(key::enter));
    EXPECT_TRUE(canvas->tiles().empty());
    EXPECT_TRUE(press(key::carriageReturn));
    ASSERT_EQ(canvas->tiles().size(), 1u) << "Return places the highlighted candidate";
    // The highlight can be a placed tile as well as a candidate. Return acts on the latter, so
    // hovering the new tile makes the key pass on.
    canvas->hoverHitTest(canvas->tiles().front()->center());
    ASSERT_EQ(canvas->hovered(), canvas->tiles().front());
    EXPECT_FALSE(press(key::carriageReturn)) << "Return over a placed tile goes on";
    EXPECT_TRUE(press(key::escape));
    EXPECT_TRUE(canvas->hovered() == nullptr);
    canvas->tiles().front()->removeLayers();
    canvas->setShapes({});
    // Emptying the tiles and rebuilding the border does not by itself offer a free candidate,
    // unlike the tool choice at the top of the test, so the arrow finds nothing to highlight.
    canvas->updateBorder();
    EXPECT_FALSE(press(key::upArrow)) << "no highlight and no free candidate: passed on";
}

// --- Wheel ----------------------------------------------------------------

TEST_F(CanvasTest, WheelTurnsWithAltAndZoomsDownToOne) {
    // One wheel unit turns by 3 degrees against its sign, and a full turn wraps to 0 with the sign
    // kept otherwise: 0 - 3 = -3 stays negative, while -357 - 3 = -360 and 357 + 3 = 360 both
    // become 0.
    struct Turn {
        double from, dy, to;
    } turns[] = {{0, 1, -3}, {-357, 1, 0}, {357, -1, 0}, {10, -1, 13}, {10, 0, 10}};
    for (const Turn& t : turns) {
        canvas->setRotationValue(t.from);
        canvas->scrollWheel(ScrollEvent{{0, 0}, modifier::option, t.dy, host.id});
        EXPECT_EQ(canvas->layout().rotation(), t.to) << t.from << " by " << t.dy;
        EXPECT_LT(std::abs(canvas->layout().rotation()), 360);
    }
    // Without Alt one unit changes the scale by 1, also against its sign, and the scale stops at
    // 1: 2 goes to 1, and 1 stays there instead of reaching 0.
    struct Zoom {
        double from, dy, to;
    } zooms[] = {{20, 1, 19}, {20, -1, 21}, {2, 1, 1}, {1, 1, 1}, {20, 0, 20}};
    for (const Zoom& z : zooms) {
        canvas->setScaleValue(z.from);
        canvas->scrollWheel(ScrollEvent{{0, 0}, 0, z.dy, host.id});
        EXPECT_EQ(canvas->layout().scale(), z.to) << z.from << " by " << z.dy;
    }
}

// --- Page bounds snapping --------------------------------------------------

void expectRect(const Rect& got, const Rect& want, const char* what) {
    // A tolerance is needed because a quarter turn goes through floating-point sine and cosine,
    // which do not give exact zeros.
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-9) << what;
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-9) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-9) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-9) << what;
}

TEST_F(CanvasTest, PageBoundsSnapToTheNearestVertexOrMidpoint) {
    // A square on x 0..20 (edge midpoints at x 10), and one far above on
    // x 10.7..30.7 (a vertex at x 10.7, midpoints at x 20.7).
    install({squareOn(0, 0), tileAt(Shapes::square, AffineTransform::concat(AffineTransform::scaling(20, 20),
                                                                             AffineTransform::translation(10.7, 100)))});
    // Each side snaps on its own. In the first case x runs from 10.3 to 40: the left side goes to
    // the midpoint at 10, the right one to the vertex at 30.7, giving a width of 20.7, and y -0.2
    // to 20.3 becomes 0 to 20. In the second, x -3 to 33 becomes 0 to 30.7 and y -4 to 124 becomes
    // 0 to 120.
    struct Case {
        const char* what;
        Rect in;
        Rect out;
        double rotation = 0;
    } cases[] = {
        {"left side 0.3 from a midpoint and 0.4 from a vertex snaps to the midpoint",
         {{10.3, -0.2}, {29.7, 20.5}}, {{10, 0}, {20.7, 20}}},
        {"sides move to the nearest vertices", {{-3, -4}, {36, 128}}, {{0, 0}, {30.7, 120}}},
        // Turned a quarter: the first square covers x -20..0, y 0..20 in the turned frame.
        {"in the turned frame", {{-20.2, 0.2}, {20.3, 19.6}}, {{-20, 0}, {20, 20}}, 90},
    };
    for (const Case& c : cases) {
        canvas->setRotationValue(c.rotation);
        expectRect(canvas->snapPageBounds(c.in), c.out, c.what);
    }
    canvas->setRotationValue(0);
    host.modifiers = modifier::option;
    // Exact equality is meant here: the rectangle has to come back untouched, not merely close.
    EXPECT_EQ(canvas->snapPageBounds(cases[0].in), cases[0].in) << "Alt keeps the rectangle as drawn";
    host.modifiers = 0;
    canvas->setShapes({});
    canvas->updateBorder();
    EXPECT_EQ(canvas->snapPageBounds(cases[0].in), cases[0].in) << "nothing to snap to";
}

// --- Colours ----------------------------------------------------------------

TEST(ColorOrder, HueThenBrightnessThenSaturationThenAlpha) {
    // The row with equal colours must give false, since std::sort, which a later test uses with
    // this function, needs a strict order. In the row on brightness, dark red (brightness 0.5,
    // saturation 1) precedes pink (brightness 1, saturation 0.5), which an order by saturation
    // first would reverse. Magenta's hue is 5/6 against 2/3 for blue.
    struct Case {
        const char* what;
        Color a, b;
        bool precedes;
    } cases[] = {
        {"red before green", {1, 0, 0, 1}, {0, 1, 0, 1}, true},
        {"green after red", {0, 1, 0, 1}, {1, 0, 0, 1}, false},
        {"greys by brightness", {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, true},
        {"same hue: brightness before saturation", {0.5f, 0, 0, 1}, {1, 0.5f, 0.5f, 1}, true},
        {"same hue and brightness: saturation", {1, 0.5f, 0.5f, 1}, {1, 0, 0, 1}, true},
        {"only alpha differs", {0, 0, 1, 0.5f}, {0, 0, 1, 1}, true},
        {"equal", {0, 0, 1, 1}, {0, 0, 1, 1}, false},
        {"magenta's hue is near 1, after blue", {1, 0, 1, 1}, {0, 0, 1, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(colorPrecedes(c.a, c.b), c.precedes) << c.what;
}

class Colors : public DocumentCanvasTest {
protected:
    // Tiles as a read document numbers them: the undo finds them by index.
    void installNumbered(std::vector<std::shared_ptr<Shape>> tiles) {
        install(std::move(tiles));
        canvas->renumberTiles();
    }
};

TEST_F(Colors, DroppedColourPaintsTheTileUnderThePointWithUndo) {
    installNumbered({squareOn(0, 0), squareOn(1, 0)});
    canvas->updateTransform(false, 1);
    const Color red{1, 0, 0, 1};
    // The point is the centre of the second square, x 20 to 40. windowPoint() reads the current
    // view transform, so the transform has to be updated before this call.
    canvas->setShapeColor(red, windowPoint({30, 10}));
    // Closing the event group by hand ends the undo step here, so the undo below reverts this
    // change as a unit.
    undo().closeEventGroup();
    EXPECT_EQ(canvas->tiles()[1]->shapeColor(), red);
    EXPECT_NE(canvas->tiles()[0]->shapeColor(), red);
    EXPECT_EQ(undo().undoActionName(), "Change Tile Color");
    const size_t steps = undo().undoCount();
    canvas->setShapeColor(red, *canvas->tiles()[1]);
    // Both squares end at y 20, so a point at y 30 hits neither.
    canvas->setShapeColor(red, windowPoint({40, 30}));  // between tiles
    undo().closeEventGroup();
    EXPECT_EQ(undo().undoCount(), steps) << "the same colour, or no tile, registers nothing";
    undo().undo();
    EXPECT_EQ(canvas->tiles()[1]->shapeColor(), (Color{1, 1, 1, 0.9f}));
}

// One pixel covers 10 by 10 points, so the centre (10, 10) divides to pixel (1, 1) and (30, 10) to
// pixel (3, 1).
TEST_F(Colors, ColoursFromASmallImageOneUndoGroup) {
    // Two squares (x 0..40, y 0..20) under a 4 by 2 image covering exactly that:
    // the left square's centre falls on pixel (1, 1), the right one's on (3, 1).
    installNumbered({squareOn(0, 0), squareOn(1, 0)});
    std::vector<uint8_t> px(4 * 2 * 4, 255);
    const auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        // Four bytes per pixel, rows one after another: pixel (3, 1) starts at (1 * 4 + 3) * 4 =
        // 28, the last four of the 32 bytes.
        uint8_t* p = px.data() + (y * 4 + x) * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    // Both rows get the same colours, so the result does not depend on which row counts as the
    // top.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) put(x, y, 255, 0, 0);
        for (int x = 2; x < 4; ++x) put(x, y, 0, 0, 255);
    }
    // The page bounds come before the image, because the new image layer takes its rectangle from
    // them.
    canvas->setPageBounds(Rect{{0, 0}, {40, 20}});
    canvas->setImage(std::make_shared<Bitmap>(4, 2, px), "");
    undo().closeEventGroup();
    ASSERT_TRUE(canvas->layers().image());
    EXPECT_EQ(canvas->layers().image()->bounds(), (Rect{{0, 0}, {40, 20}}));
    canvas->setColorsWithImage();
    undo().closeEventGroup();
    EXPECT_EQ(canvas->tiles()[0]->shapeColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(canvas->tiles()[1]->shapeColor(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(undo().undoActionName(), "Change Tile Color");
    undo().undo();
    for (const auto& tile : canvas->tiles()) EXPECT_EQ(tile->shapeColor(), (Color{1, 1, 1, 0.9f})) << "one undo reverts all";

    // Only marked tiles are sampled when any is marked.
    canvas->tiles()[1]->marked = true;
    // The undo has left both tiles white, so tile 0 would show red if it were sampled despite
    // being unmarked.
    canvas->setColorsWithImage();
    undo().closeEventGroup();
    EXPECT_EQ(canvas->tiles()[0]->shapeColor(), (Color{1, 1, 1, 0.9f}));
    EXPECT_EQ(canvas->tiles()[1]->shapeColor(), (Color{0, 0, 1, 1}));
}

TEST_F(Colors, AnImageRectangleWithoutAreaSamplesNothing) {
    install({squareOn(0, 0)});
    canvas->setPageBounds(Rect{{0, 0}, {0, 20}});
    // The single pixel is red, so a sample taken by mistake would show on the white tile.
    canvas->setImage(std::make_shared<Bitmap>(1, 1, std::vector<uint8_t>{255, 0, 0, 255}), "");
    ASSERT_TRUE(canvas->layers().image());
    canvas->setColorsWithImage();
    EXPECT_EQ(canvas->tiles()[0]->shapeColor(), (Color{1, 1, 1, 0.9f}));
    // NaN needs its own case: comparisons such as width <= 0 are false for it, so a plain test for
    // an empty rectangle would let it through to the division.
    canvas->layers().image()->setBounds(Rect{{0, 0}, {NAN, 20}});
    canvas->setColorsWithImage();
    EXPECT_EQ(canvas->tiles()[0]->shapeColor(), (Color{1, 1, 1, 0.9f}));
}

TEST_F(Colors, ImageSetRemovedAndUndone) {
    canvas->setPageBounds(Rect{{0, 0}, {40, 20}});
    const auto image = std::make_shared<Bitmap>(1, 1, std::vector<uint8_t>{0, 255, 0, 255});
    canvas->setImage(image, "file:///a.png");
    // Setting and removing the image must be separate undo steps; in one group the first undo
    // below would revert both.
    undo().closeEventGroup();
    ASSERT_TRUE(canvas->layers().image());
    EXPECT_EQ(canvas->layers().image()->superlayer(), canvas->rootLayer().get());
    EXPECT_EQ(canvas->layers().image()->zPosition(), -1);
    EXPECT_EQ(canvas->layers().image()->contents(), image);
    ASSERT_TRUE(canvas->layout().imageSize());
    canvas->removeImage();
    undo().closeEventGroup();
    EXPECT_FALSE(canvas->layers().image());
    EXPECT_FALSE(canvas->layout().imageSize());
    for (const auto& l : canvas->rootLayer()->sublayers()) EXPECT_FALSE(l->contents()) << "the old layer left the tree";
    undo().undo();
    ASSERT_TRUE(canvas->layers().image()) << "undoing the removal brings the image back";
    EXPECT_EQ(canvas->layers().image()->contents(), image);
    // The first undo took back the removal; this one takes back the first set, and the redo then
    // repeats that set.
    undo().undo();
    EXPECT_FALSE(canvas->layers().image()) << "undoing the first set leaves no image";
    undo().redo();
    EXPECT_TRUE(canvas->layers().image());
    canvas->setImage(nullptr, "");
    EXPECT_FALSE(canvas->layers().image()) << "no picture removes the image";
}

TEST_F(Colors, ColourListSortedOnceAndNamedTavrikWithoutName) {
    // Two of the three tiles are green, so the list of two colours shows that duplicates are
    // merged. Red comes first because its hue is 0 and green's is 1/3.
    auto a = squareOn(0, 0), b = squareOn(1, 0), c = squareOn(2, 0);
    a->setShapeColor({0, 1, 0, 1});
    b->setShapeColor({1, 0, 0, 1});
    c->setShapeColor({0, 1, 0, 1});
    install({a, b, c});
    const auto list = canvas->colorList();
    EXPECT_EQ(list->name(), "Tavrik");
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(list->colorWithKey(list->allKeys()[0]), (Color{1, 0, 0, 1}));
    EXPECT_EQ(list->colorWithKey(list->allKeys()[1]), (Color{0, 1, 0, 1}));
    // The new blue must not appear in the list: later calls return the list already built,
    // whatever the tiles look like by then.
    a->setShapeColor({0, 0, 1, 1});
    EXPECT_EQ(canvas->colorList(), list);
    EXPECT_EQ(list->count(), 2u) << "built once";
    const auto offered = [&] {
        const auto& lists = colorLists().availableColorLists();
        return std::find(lists.begin(), lists.end(), list) != lists.end();
    };
    EXPECT_TRUE(offered()) << "the palette offers it";
    // The document's link is cleared before the fixture drops its pointer, so the document is not
    // left referring to a canvas that is gone.
    document.setViewController(nullptr);
    canvas.reset();
    EXPECT_FALSE(offered()) << "and lets it go with the canvas";
}

// --- Copy, cut and paste of a group ---------------------------------------------

class Clipboard : public Colors {
protected:
    // Three squares in a row, red, green and blue.
    void SetUp() override {
        Colors::SetUp();
        // The current group belongs to no single canvas and would carry over from an earlier test,
        // making the checks for its absence meaningless.
        MultiShape::setCurrent(nullptr);
        auto a = squareOn(0, 0), b = squareOn(1, 0), c = squareOn(2, 0);
        a->setShapeColor(red), b->setShapeColor(green), c->setShapeColor(blue);
        installNumbered({a, b, c});
        canvas->updateTransform(false, 1);
        window.tools = {Shapes::square};
        canvas->selectTools({Shapes::square});
        canvas->clearHover();  // the marks alone say what is cut and copied
    }
    void TearDown() override {
        MultiShape::setCurrent(nullptr);
        Colors::TearDown();
    }
    void mark(std::initializer_list<int> indices) {
        // All the marks go into one closed undo step, so an undo after a later command reverts
        // that command and leaves these marks in place.
        for (int i : indices) canvas->selectTile(i);
        canvas->updateMarkLayer();
        undo().closeEventGroup();
    }
    // A free spot for the pasted group: the first candidate of the Multi tool that fits.
    std::shared_ptr<NeighborModel> groupCandidate() {
        // The search only queues its work, so candidates appear on the edges once the scheduler
        // has run. The Multi tool has to be selected first, which copy() does; if no candidate
        // fits, the result is null.
        canvas->searchNeighbors(canvas->tiles().back()->center());
        scheduler->runAll();
        for (const auto& edge : canvas->borderSearch().edges())
            for (const auto& c : edge->neighbors->candidates(Shapes::multi))
                if (!canvas->overlapsBorder(*c)) return c;
        return nullptr;
    }
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
};

TEST_F(Clipboard, CopiedGroupHasTheOuterBorderAndPlacesItsTilesWithUndo) {
    mark({0, 1});
    canvas->copy();
    undo().closeEventGroup();
    const auto group = MultiShape::current();
    ASSERT_TRUE(group);
    EXPECT_EQ(canvas->multiShape(), group);
    EXPECT_EQ(canvas->selectedTools(), std::set<Shapes>{Shapes::multi});
    EXPECT_EQ(canvas->tiles().size(), 3u) << "copying keeps the tiles";
    // The outline of two unit squares side by side: a 2 by 1 rectangle, no inner edge.
    const auto& outline = group->figure()->vertices;
    // The extremes start at opposite infinities, so the first vertex replaces all four. The figure
    // is measured in tile units, hence 2 by 1 and not 40 by 20.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const Vertex& v : outline) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(maxX - minX, 2, 1e-9);
    EXPECT_NEAR(maxY - minY, 1, 1e-9);
    for (const Vertex& v : outline) {
        // Vertices where the two squares meet would lie on the long sides, so they pass if the
        // outline keeps them; a vertex strictly inside fails.
        const bool rim = std::abs(v.x - minX) < 1e-9 || std::abs(v.x - maxX) < 1e-9 || std::abs(v.y - minY) < 1e-9 ||
                         std::abs(v.y - maxY) < 1e-9;
        EXPECT_TRUE(rim) << "every outline vertex lies on the outer border";
    }

    const auto candidate = groupCandidate();
    ASSERT_TRUE(candidate);
    canvas->showHover(candidate);
    ASSERT_TRUE(canvas->keyDown(KeyEvent{{key::carriageReturn}, 0, host.id}));
    undo().closeEventGroup();
    ASSERT_EQ(canvas->tiles().size(), 5u);
    std::vector<Color> placed{canvas->tiles()[3]->shapeColor(), canvas->tiles()[4]->shapeColor()};
    // Sorting makes the check independent of the order in which the group lays its tiles. The two
    // new ones follow the three that were there, at indices 3 and 4.
    std::sort(placed.begin(), placed.end(), colorPrecedes);
    EXPECT_EQ(placed, (std::vector<Color>{red, green})) << "the group's tiles with their colours";
    undo().undo();
    ASSERT_EQ(canvas->tiles().size(), 3u);
    EXPECT_EQ(canvas->tiles()[0]->shapeColor(), red);
    EXPECT_EQ(canvas->tiles()[1]->shapeColor(), green);
    EXPECT_EQ(canvas->tiles()[2]->shapeColor(), blue);
}

TEST_F(Clipboard, CutRemovesTheTilesIntoTheGroupAndUndoBringsThemBack) {
    mark({1, 2});
    canvas->cut();
    undo().closeEventGroup();
    ASSERT_EQ(canvas->tiles().size(), 1u);
    EXPECT_EQ(canvas->tiles()[0]->shapeColor(), red);
    ASSERT_TRUE(MultiShape::current());
    EXPECT_EQ(MultiShape::current()->templates().size(), 2u);
    EXPECT_EQ(canvas->selectedTools(), std::set<Shapes>{Shapes::multi});
    undo().undo();
    ASSERT_EQ(canvas->tiles().size(), 3u);
    // The tiles must return to their old indices as well as to the canvas, hence the check of each
    // position's colour.
    EXPECT_EQ(canvas->tiles()[1]->shapeColor(), green);
    EXPECT_EQ(canvas->tiles()[2]->shapeColor(), blue);
}

// With nothing marked, copy falls back on the hovered tile: its colour goes into the drawing style
// and its kind becomes the tool.
TEST_F(Clipboard, CopyOfOneHoveredTilePicksItUpWithoutAGroup) {
    canvas->hoverHitTest(canvas->tiles()[2]->center());
    ASSERT_EQ(canvas->hovered(), canvas->tiles()[2]);
    canvas->copy();
    EXPECT_FALSE(MultiShape::current());
    EXPECT_EQ(canvas->style().shapeColor, blue);
    EXPECT_EQ(canvas->selectedTools(), std::set<Shapes>{Shapes::square});
}

TEST_F(Clipboard, RightClickMarksTheClickedTileAloneAndOpensTheColourChooser) {
    mark({0, 1});
    canvas->hoverHitTest(canvas->tiles()[2]->center());
    canvas->rightMouseDown(MouseEvent{windowPoint(canvas->tiles()[2]->center()), 0, 1, host.id});
    undo().closeEventGroup();
    EXPECT_FALSE(canvas->tiles()[0]->marked);
    EXPECT_FALSE(canvas->tiles()[1]->marked);
    EXPECT_TRUE(canvas->tiles()[2]->marked);
    EXPECT_EQ(document.shapeColor(), blue);
    EXPECT_EQ(window.colorPopovers, 1);
    // This reverts the click's change of marks alone, as mark() closed its own step before.
    undo().undo();
    EXPECT_TRUE(canvas->tiles()[0]->marked && canvas->tiles()[1]->marked && !canvas->tiles()[2]->marked);
    // Over a marked tile: no marks change, the chooser opens.
    canvas->hoverHitTest(canvas->tiles()[0]->center());
    canvas->rightMouseDown(MouseEvent{});
    EXPECT_TRUE(canvas->tiles()[0]->marked && canvas->tiles()[1]->marked);
    EXPECT_EQ(window.colorPopovers, 2);
}

// --- Menu validation and paste ----------------------------------------------

MenuItemState item(const char* action, long long tag = 0) {
    // The state works both ways: action and tag go in, and validateMenuItem() fills in the check
    // mark and image.
    MenuItemState state;
    state.action = action;
    state.tag = tag;
    return state;
}

TEST_F(CanvasTest, ValidationOfPasteRemoveImageAndCheckMarks) {
    MultiShape::setCurrent(nullptr);
    MenuItemState paste = item("paste:");
    EXPECT_FALSE(canvas->validateMenuItem(paste)) << "nothing copied yet";
    const auto grabbed = squareOn(0, 0);
    // The first argument is the grabbed tile, which also has to be listed among the group's tiles.
    auto group = MultiShape::make(grabbed, {grabbed, squareOn(1, 0)});
    MultiShape::setCurrent(group);
    EXPECT_TRUE(canvas->validateMenuItem(paste));
    canvas->paste(false);
    EXPECT_EQ(canvas->multiShape(), group);
    EXPECT_EQ(canvas->selectedTools(), std::set<Shapes>{Shapes::multi});
    EXPECT_FALSE(canvas->validateMenuItem(paste)) << "already pasted";
    const auto tools = window.tools;
    canvas->paste(false);
    EXPECT_EQ(window.tools, tools) << "a second paste does nothing";

    // Pasting is refused while the canvas already holds the group with its tool chosen. Choosing
    // another tool is enough to allow it again, with no new copy.
    canvas->selectTools({Shapes::square});
    EXPECT_TRUE(canvas->validateMenuItem(paste));
    canvas->paste(true);
    EXPECT_EQ(canvas->selectedTools(), (std::set<Shapes>{Shapes::square, Shapes::multi})) << "tag 1 adds the Multi tool";

    MenuItemState remove = item("removeImage:");
    EXPECT_FALSE(canvas->validateMenuItem(remove));
    canvas->setImage(std::make_shared<Bitmap>(1, 1, std::vector<uint8_t>{0, 0, 0, 255}), "");
    EXPECT_TRUE(canvas->validateMenuItem(remove));

    // Square and Multi are selected at this point, after the paste that adds. Tags that name no
    // kind keep the item enabled, but without check mark or image.
    struct Check {
        long long tag;
        bool checked;
        bool image;
    } checks[] = {{shapes::rawValue(Shapes::square), true, true},
                  {shapes::rawValue(Shapes::triangle), false, true},
                  {shapes::rawValue(Shapes::multi), true, false},
                  {0, false, false},
                  {335, false, false}};
    for (const Check& c : checks) {
        MenuItemState tool = item("selectTool:", c.tag);
        EXPECT_TRUE(canvas->validateMenuItem(tool));
        EXPECT_EQ(tool.checked, c.checked) << c.tag;
        EXPECT_EQ(tool.image.has_value(), c.image) << c.tag;
    }
    MenuItemState other = item("undo:", shapes::rawValue(Shapes::square));
    EXPECT_TRUE(canvas->validateMenuItem(other));
    EXPECT_TRUE(other.checked) << "every other item is checked by its tag";
    MultiShape::setCurrent(nullptr);
}

// A tag without a kind must leave the selection as it is, not empty it; the square chosen first
// makes the difference visible.
TEST_F(CanvasTest, ToolTagsOutsideTheCatalogueSelectNothing) {
    canvas->selectTools({Shapes::square});
    for (long long tag : {0LL, -1LL, 334LL, 335LL}) {
        canvas->selectTool(tag, 0);
        EXPECT_EQ(canvas->selectedTools(), std::set<Shapes>{Shapes::square}) << tag;
    }
    canvas->selectTool(shapes::rawValue(Shapes::triangle), modifier::shift);
    EXPECT_EQ(canvas->selectedTools(), (std::set<Shapes>{Shapes::square, Shapes::triangle}));
}

// --- Select menu --------------------------------------------------------------

TEST_F(CanvasTest, SelectMenuListsKindsByCountStably) {
    EXPECT_TRUE(canvas->updateSelectMenu().empty());
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int i = 0; i < 3; ++i) tiles.push_back(tileAt(Shapes::triangle, AffineTransform::translation(100.0 * i, 500)));
    for (int i = 0; i < 5; ++i) tiles.push_back(squareOn(i, 0));
    // One hexagon and one pentagon tie at a count of 1, which lets the order of equal counts be
    // checked by their index.
    tiles.push_back(tileAt(Shapes::hexagon, AffineTransform::translation(0, 900)));
    tiles.push_back(tileAt(Shapes::pentagon, AffineTransform::translation(300, 900)));
    install(tiles);
    // The menu sorts by the tile counts, so they are brought up to date after the tiles are
    // installed and before it is built.
    canvas->updateCounts();
    const auto menu = canvas->updateSelectMenu();
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].kind, Shapes::square);
    EXPECT_EQ(menu[1].kind, Shapes::triangle);
    // Equal counts keep case order.
    EXPECT_LT(shapes::index(menu[2].kind), shapes::index(menu[3].kind));
    EXPECT_EQ(menu[0].title, shapes::displayName(Shapes::square));
    EXPECT_EQ(menu[0].orientations.size(), 1u) << "five squares lying one way";
}

}  // namespace
}  // namespace tavrik::canvas_testing
