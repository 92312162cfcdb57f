/*
 * Plays edits on a canvas of squares, through simulated mouse events and direct calls, and checks
 * the tiles, their parent links, the undo names and the serialized text that result. The undo
 * manager groups changes into events, so a test closes the event group after an edit before it
 * calls undo() and compares. Exact comparisons use the text, which holds the parent links; where
 * the tree may hang differently afterwards, the placements alone are compared. Tests built on the
 * 3 by 2 block rely on its cells and on its placements already lying on the undo stack.
 */
#include <cstdio>
#include <random>
#include <set>

#include "document_canvas_fixture.h"
#include "document/document.h"
#include "platform/undo_manager.h"

namespace tavrik::canvas_testing {
namespace {

// Lookup and consistency checks shared by the tests below. Tests that derive from this class
// directly start with an empty canvas and place their own root.
class Editing : public SquareCanvasTest {
protected:
    // Finds the tile by its centre, within 1e-6 on each axis because centres are computed in
    // floating point: cell (2, 1) means the centre (50, 30). An empty cell gives null, so a caller
    // that dereferences the result at once relies on the cell being filled.
    std::shared_ptr<Shape> tileOn(int x, int y) const {
        for (const auto& t : canvas->tiles())
            if (std::abs(t->center().x - centre(x, y).x) < 1e-6 && std::abs(t->center().y - centre(x, y).y) < 1e-6)
                return t;
        return nullptr;
    }
    // A tile's parent is the tile glued to its parent edge, and that edge points back.
    void expectTree() {
        // The ASSERTs here leave this helper, not the calling test, which goes on after a failure.
        // The index check comes first because the later checks use a tile's index to find it in
        // the list.
        for (size_t i = 0; i < canvas->tiles().size(); ++i) {
            const auto& t = canvas->tiles()[i];
            ASSERT_EQ(t->index, int64_t(i));
            ASSERT_EQ(t->status(), ShapeStatus::live);
            const auto P = t->parent.lock();
            // A tile without a parent is a root and has no link to compare. How many roots there
            // are is not checked.
            if (!P) continue;
            const auto Q = P->shape.lock();
            ASSERT_TRUE(Q && Q->index >= 0 && size_t(Q->index) < canvas->tiles().size() &&
                        canvas->tiles()[size_t(Q->index)] == Q)
                << "tile " << i << " hangs from a tile that is not placed";
            // edgeOffset picks the tile's own edge on the side of its parent. Three links must
            // agree: the parent's edge names this edge as its child, and the two edges name each
            // other as joined.
            const auto& own = t->edges()[size_t(t->edgeOffset)];
            EXPECT_EQ(P->edge.lock(), own) << "tile " << i;
            EXPECT_EQ(own->join.lock(), P) << "tile " << i;
            EXPECT_EQ(P->join.lock(), own) << "tile " << i;
        }
    }
    std::string text() { return document.makeData(); }
    // The tiles as a set of placements (kind, centre, colours, mark), without
    // the parent links: a press re-roots and re-hangs the tree for good.
    std::multiset<std::string> tiling() {
        // A multiset, so that two tiles with the same placement count twice and the order in the
        // tile list does not matter.
        std::multiset<std::string> out;
        for (const auto& t : canvas->tiles()) {
            char b[160];
            // Centres are rounded to six decimals so that tiny floating point differences do not
            // split equal placements. The last field holds the red part of the shape colour in its
            // top byte: red 1.0 gives ff000000.
            std::snprintf(b, sizeof b, "%d %.6f %.6f %d %08x", shapes::rawValue(t->figure().tool), t->center().x,
                          t->center().y, int(t->marked), unsigned(t->shapeColor().red * 255) << 24);
            out.insert(b);
        }
        return out;
    }
};

// A 3 by 2 block of squares: R(0,0), then (1,0), (2,0), (0,1), (1,1), (2,1).
class EditingBlock : public Editing {
protected:
    // The click on the empty canvas places the root, on cell (0, 0). Each placement closes its own
    // event, so one undo() at the start of a test would take back just the square on (2, 1).
    void SetUp() override {
        Editing::SetUp();
        click({123, 456});
        undo().closeEventGroup();
        // The order matters: each square touches one placed before it, so there is a candidate to
        // click. (0, 1), for instance, sits on the root.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}) placeAt(x, y);
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // tileOn() for these six cells.
        ASSERT_EQ(canvas->tiles().size(), 6u);
    }
};

// The zone follows from the squared distance to the grab point, and the cases sit just below and
// exactly on each limit: 19.9² + 20² = 796.01 is still ignored, while 20² + 20² = 800 copies. From
// 3200 a single tile is removed but several are cut, and several are removed from 7200.
TEST_F(EditingBlock, DragZonesAtTheirBoundaries) {
    struct Case {
        double dx, dy;
        bool several;
        DragAction zone;
        ShapeStatus status;
    };
    const Case cases[] = {
        {19.9, 20, false, DragAction::ignore, ShapeStatus::marked},
        {20, 20, false, DragAction::copy, ShapeStatus::copy},            // 800
        {40, 39.9, false, DragAction::copy, ShapeStatus::copy},
        {40, 40, false, DragAction::remove, ShapeStatus::moving},        // 3200, one tile
        {40, 40, true, DragAction::cutAndPaste, ShapeStatus::cut},       // 3200, several
        {60, 59.9, true, DragAction::cutAndPaste, ShapeStatus::cut},
        {60, 60, true, DragAction::remove, ShapeStatus::moving},         // 7200
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << (c.several ? " several" : " one"));
        // Held by pointer for the whole case, since tileOn() searches by centre and the status is
        // read while the tile is being dragged.
        const auto T = tileOn(2, 1);
        if (c.several) {
            canvas->selectAll(0);
        }
        moveTo(windowPoint(centre(2, 1)));
        canvas->mouseDown(at(centre(2, 1)));
        // With everything marked, the press on one tile takes all six; with no marks it takes just
        // the tile on (2, 1).
        ASSERT_EQ(canvas->marks().moving().size(), c.several ? 6u : 1u);
        // Offsets are added to the canvas's own grab point, not to the tile's centre, so that the
        // distances hit the limits exactly.
        const Vertex sp = canvas->borderSearch().hoverPoint();
        canvas->dragStep(MouseEvent{}, {sp.x + c.dx, sp.y + c.dy});
        EXPECT_EQ(canvas->dragAction(), c.zone);
        EXPECT_EQ(T->status(), c.status);
        // The zone's look: larger for a copy, tilted (shortened) for a delete,
        // and the grab point stays under the pointer.
        const AffineTransform look = canvas->layers().move()->transform();
        // The determinant is the factor by which the look scales areas. A copy gives 2.25, as 1.5
        // times in both directions would; a removal gives the cosine of a hundredth of the
        // distance, so at (40, 40), 56.57 away, about 0.844. In the other zones it stays 1.
        const double det = look.a * look.d - look.b * look.c;
        EXPECT_NEAR(det, c.zone == DragAction::copy ? 2.25 : c.zone == DragAction::remove ? std::cos(std::sqrt(c.dx * c.dx + c.dy * c.dy) * 0.01) : 1, 1e-9);
        const Point fixed = look.apply({sp.x, sp.y});
        EXPECT_NEAR(fixed.x, sp.x, 1e-9);
        EXPECT_NEAR(fixed.y, sp.y, 1e-9);
        // Back to the start: nothing happens at the release.
        canvas->dragStep(MouseEvent{}, sp);
        EXPECT_EQ(canvas->dragAction(), DragAction::ignore);
        canvas->mouseUp(at(centre(2, 1)));
        undo().closeEventGroup();
        EXPECT_EQ(canvas->tiles().size(), 6u);
        // With Option, selectAll clears the marks instead of setting them. The next case may
        // expect a single moving tile, which marks left over from this one would spoil.
        canvas->selectAll(modifier::option);
        undo().closeEventGroup();
        expectTree();
    }
}

// The steps run one after another on the same canvas, each starting from the redone result of the
// one before. Inserting or reordering a step therefore changes the cells and tile counts that
// later steps expect.
TEST_F(EditingBlock, EveryEditUndoesAndRedoesExactly) {
    struct Step {
        const char* name;
        std::function<void()> prepare;  // events of their own, not compared
        std::function<void()> edit;     // one user event
        const char* undoName;
        size_t tilesAfter;
    };
    // Returns a function that runs later, so the cells are captured by value; a reference would
    // dangle once this call has returned. Old marks are cleared first, so exactly the given cells
    // end up marked.
    const auto mark = [&](std::vector<std::pair<int, int>> cells) {
        return [&, cells] {
            canvas->selectAll(modifier::option);
            for (auto [x, y] : cells) canvas->selectTile(tileOn(x, y)->index);
            canvas->updateMarkLayer();
            undo().closeEventGroup();
        };
    };
    // Like drag(), but the group of the release stays open for the loop to close. The press has
    // its own group, yet the single undo() in the loop must still bring back the text taken before
    // the press. Both arguments are captured by value because they end with this call.
    const auto release = [&](Vertex from, Vertex offset) {
        return [&, from, offset] {
            moveTo(windowPoint(from));
            canvas->mouseDown(at(from));
            undo().closeEventGroup();
            const Vertex to{from.x + offset.x, from.y + offset.y};
            canvas->mouseDragged(at(to));
            canvas->mouseUp(at(to));
        };
    };
    const auto none = [] {};
    // The offsets are chosen by zone. One tile moved by 80 gives 6400, above 3200, and is removed;
    // two tiles moved by (50, 30) give 2500 + 900 = 3400, between 3200 and 7200, and are cut. The
    // counts run 6, 7, 6, 5, 3, and the cut leaves (1, 0), (0, 1) and (1, 1), two of which are
    // then grouped.
    const std::vector<Step> steps = {
        {"place", none, [&] { placeAt(3, 0); }, "Add Tile", 7},
        {"delete drag", none, release(centre(3, 0), {80, 0}), "Remove Tile", 6},
        {"delete drag of a root", none, release(centre(0, 0), {0, -90}), "Remove Tile", 5},
        {"cut drag", mark({{2, 0}, {2, 1}}), release(centre(2, 1), {50, 30}), "Select Tools", 3},
        {"group", mark({{1, 0}, {1, 1}}), [&] { canvas->group(); }, "Group Shapes", 3},
        {"ungroup", none, [&] { canvas->ungroup(); }, "Ungroup Shapes", 3},
        {"select all", none, [&] { canvas->selectAll(0); }, "Select Tile", 3},
        {"delete all", none, [&] { canvas->deleteSelection(); }, "Remove Tiles", 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.prepare();
        // Taken after prepare(), whose marking is an event of its own that the undo below must
        // leave alone.
        const std::string before = text();
        s.edit();
        // Without this the edit's event would still be open when undo() is called.
        undo().closeEventGroup();
        expectTree();
        EXPECT_EQ(canvas->tiles().size(), s.tilesAfter);
        EXPECT_EQ(undo().undoActionName(), s.undoName);
        const std::string after = text();
        // Undo must give the earlier text exactly, and redo the later one, parent links included.
        // The tree is checked at each stop, since matching text alone does not show that the edges
        // of the live tiles point at each other.
        undo().undo();
        expectTree();
        EXPECT_EQ(text(), before);
        undo().redo();
        expectTree();
        EXPECT_EQ(text(), after);
    }
}

// An offset of 30 gives 900, between 800 and 3200, which is the copy zone. The press lands on one
// of the two marked tiles, so both are dragged.
TEST_F(EditingBlock, CopyDragOfSeveralTilesMakesTheGroupAndKeepsTheOriginals) {
    canvas->selectTile(tileOn(0, 0)->index);
    canvas->selectTile(tileOn(1, 0)->index);
    undo().closeEventGroup();
    // Taken while the two tiles are marked. The mark is part of each placement, so the undo has to
    // bring the marks back as well as the tool.
    const auto before = tiling();
    drag(centre(1, 0), {30, 0});
    EXPECT_EQ(canvas->tiles().size(), 6u);
    ASSERT_NE(canvas->multiShape(), nullptr);
    EXPECT_EQ(canvas->multiShape()->templates().size(), 2u);
    EXPECT_EQ(canvas->selectedTools(), std::set<Shapes>{Shapes::multi});
    EXPECT_EQ(undo().undoActionName(), "Select Tools");
    undo().undo();
    EXPECT_EQ(canvas->selectedTools(), std::set<Shapes>{Shapes::square});
    EXPECT_EQ(tiling(), before);
    expectTree();
}

// Removing tiles one after the other, renumbering after each, as a plain
// recursion: what the deletion must give, computed the slow way.
void removeOneByOne(ViewController& c, const std::shared_ptr<Shape>& X, std::vector<ShapeInfo>& records) {
    // An earlier recursion may already have removed this tile. An index alone can't tell, since
    // another tile may have moved into that position, so the entry is compared with the tile
    // itself.
    if (X->index < 0 || size_t(X->index) >= c.tiles().size() || c.tiles()[size_t(X->index)] != X) return;
    // Children are followed just for a tile whose layer lies in the tiles layer. For a tile on
    // another layer this part is skipped and its child links stay as they are.
    if (X->layer()->superlayer() == c.layers().tiles().get()) {
        for (const auto& e : X->edges()) {
            auto child = e->edge.lock();
            auto C = child ? child->shape.lock() : nullptr;
            if (!C) continue;
            // The link is cut before the recursion, so the child, when it is erased, finds no link
            // back to itself to clear. The test against X below stops a tile that is linked to
            // itself from recursing without end.
            e->edge.reset();
            if (C != X) removeOneByOne(c, C, records);
        }
    }
    // A tile without a parent goes through reroot() before it leaves the list, so that the tiles
    // hanging from it are not left under an erased tile. Renumbering follows because the erase
    // below relies on X's index.
    if (X->parent.expired()) c.reroot(*X);
    c.renumberTiles();
    if (c.tiles()[size_t(X->index)] != X) return;
    c.tiles().erase(c.tiles().begin() + X->index);
    // Recorded between the erase and the next renumbering, while X keeps the index it was removed
    // from and its link to the parent. Indices are thus relative to the list at that moment:
    // removing tile 2 and then the former tile 3 records 2 twice.
    records.push_back(ShapeInfo::of(*X));
    // The parent's link is cleared just when it still points at X; by now it may be empty or lead
    // to another tile.
    if (auto P = X->parent.lock(); P && P->edge.lock() && P->edge.lock()->shape.lock() == X) P->edge.reset();
    c.renumberTiles();
}

// Builds the same tiling in two canvases, deletes the same tiles from one with deleteMovingTiles()
// and from the other one by one, and compares what is left and what each way restores.
TEST_F(Editing, DeletionRecordsWhatRemovingOneByOneRecords) {
    // The fixed seed makes each run produce the same tilings, and the plain remainder keeps them
    // the same with any standard library, which a distribution class would not.
    std::mt19937 rng(7);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        reset();
        Document a;
        canvas->setDocument(&a);
        a.setViewController(canvas.get());
        canvas->syncFromDocument();
        click({123, 456});
        // A random blob of squares grown from the root.
        for (int i = 0; i < 30; ++i) {
            const auto& t = canvas->tiles()[rng() % canvas->tiles().size()];
            // Goes from a centre to its cell and then up to one cell sideways: 50 / 20 = 2.5 gives
            // cell 2, then 1, 2 or 3. floor matters left of the origin, where -10 / 20 = -0.5 must
            // give cell -1 and a plain cast would give 0. Occupied cells are skipped, so the
            // blob's size varies.
            const int x = int(std::floor(t->center().x / 20)) + int(rng() % 3) - 1;
            const int y = int(std::floor(t->center().y / 20)) + int(rng() % 3) - 1;
            if (!tileOn(x, y)) {
                const Point w = windowPoint(centre(x, y));
                moveTo(w);
                scheduler->runAll();
                click(w);
            }
        }
        const std::string generated = a.makeData();
        a.setViewController(nullptr);
        // The same tiling read back twice: one for each way of deleting.
        Document a2;
        ASSERT_EQ(a2.read(generated), ReadRefusal::none);
        reset();
        canvas->setDocument(&a2);
        a2.setViewController(canvas.get());
        canvas->syncFromDocument();
        // The second document is read from this text, not from the generated one, so both canvases
        // start from the same written form.
        const std::string original = a2.makeData();
        Document b;
        ASSERT_EQ(b.read(original), ReadRefusal::none);
        auto other = ViewController::make(&host, std::make_unique<HeldScheduler>());
        other->viewDidLoad();
        other->setDocument(&b);
        b.setViewController(other.get());
        other->syncFromDocument();
        ASSERT_EQ(other->tiles().size(), canvas->tiles().size());
        // The two canvases own separate tiles, so links are compared by the parent's index and the
        // index of the parent's edge, not by pointer. A failed ASSERT ends this lambda, and the
        // test goes on.
        const auto sameLinks = [&](const char* when) {
            for (size_t i = 0; i < canvas->tiles().size(); ++i) {
                const auto p = canvas->tiles()[i]->parent.lock(), q = other->tiles()[i]->parent.lock();
                ASSERT_EQ(bool(p), bool(q)) << when << " " << i;
                if (p) {
                    EXPECT_EQ(p->shape.lock()->index, q->shape.lock()->index) << when << " " << i;
                    EXPECT_EQ(p->index(), q->index()) << when << " " << i;
                }
            }
        };
        sameLinks("read back");
        std::vector<size_t> picked;
        for (size_t i = 0; i < canvas->tiles().size(); ++i)
            if (rng() % 4 == 0) picked.push_back(i);
        for (size_t i : picked) canvas->tiles()[i]->marked = other->tiles()[i]->marked = true;
        // Without a hovered tile the marks alone decide what moves, which keeps the two canvases
        // alike.
        canvas->clearHover();
        other->clearHover();
        canvas->moveSelection();
        canvas->markMovingTiles();
        other->moveSelection();
        other->markMovingTiles();
        sameLinks("marked");
        std::vector<ShapeInfo> expected;
        // Runs over a copy of the moving list, so the loop does not depend on that list staying
        // unchanged while tiles are removed.
        for (const auto& t : std::vector<std::shared_ptr<Shape>>(other->marks().moving())) removeOneByOne(*other, t, expected);
        // Closes whatever came before, so that the deletion is an event by itself and the undo()
        // further down takes back nothing else.
        a2.undoManager()->closeEventGroup();
        canvas->deleteMovingTiles();
        a2.undoManager()->closeEventGroup();
        ASSERT_EQ(canvas->tiles().size(), other->tiles().size());
        for (size_t i = 0; i < canvas->tiles().size(); ++i) {
            const auto p = canvas->tiles()[i]->parent.lock(), q = other->tiles()[i]->parent.lock();
            ASSERT_EQ(bool(p), bool(q)) << i;
            if (p) {
                EXPECT_EQ(p->shape.lock()->index, q->shape.lock()->index) << i;
                EXPECT_EQ(p->index(), q->index()) << i;
            }
        }
        // The one-by-one records restore the tiling as the deletion's undo does.
        other->restore(expected);
        a2.undoManager()->undo();
        ASSERT_EQ(canvas->tiles().size(), other->tiles().size());
        for (size_t i = 0; i < canvas->tiles().size(); ++i) {
            // Comparing entry by entry also checks the order of the list, which the restored
            // indices must reproduce.
            EXPECT_EQ(canvas->tiles()[i]->figure().tool, other->tiles()[i]->figure().tool);
            EXPECT_EQ(canvas->tiles()[i]->center(), other->tiles()[i]->center()) << i;
        }
        EXPECT_EQ(a2.makeData(), original);
        // Both documents end with this round while the canvas lives on, so they are detached while
        // they still exist.
        b.setViewController(nullptr);
        a2.setViewController(nullptr);
    }
}

TEST_F(Editing, DeletingTheRootTakesThatTileOnly) {
    // R–A–B, R the root.
    click({123, 456});
    undo().closeEventGroup();
    placeAt(1, 0);
    placeAt(2, 0);
    const auto R = canvas->tiles()[0];
    ASSERT_TRUE(R->parent.expired());
    // Placements are compared here, not the text: after the deletion and its undo another tile may
    // be the root.
    const auto before = tiling();
    // Nothing is marked, so deleteSelection() acts on the tile under the pointer.
    moveTo(windowPoint(centre(0, 0)));
    canvas->deleteSelection();
    undo().closeEventGroup();
    // The two squares that hung from the root stay, and expectTree() checks that they no longer
    // hang from the removed tile.
    ASSERT_EQ(canvas->tiles().size(), 2u);
    EXPECT_TRUE(tileOn(1, 0) && tileOn(2, 0));
    expectTree();
    undo().undo();
    EXPECT_EQ(canvas->tiles().size(), 3u);
    expectTree();
    undo().redo();
    EXPECT_EQ(canvas->tiles().size(), 2u);
    undo().undo();
    EXPECT_EQ(tiling(), before) << "same tiles back";
}

// Undoing an addition must take away the added tile alone, even when an older tile has come to
// hang from it. An undo that removed the newest tile with everything below it would lose B here.
TEST_F(Editing, UndoingAnAdditionNeverRemovesOlderTiles) {
    // R; C under R; B under C; A placed last, under R and joined to B.
    click({123, 456});
    undo().closeEventGroup();
    placeAt(1, 0);  // C
    placeAt(1, 1);  // B, hanging from C
    placeAt(0, 1);  // A, hanging from R, joined to B
    const auto B = tileOn(1, 1);
    // Grabbing C re-hangs B under the newest tile A, and the release keeps
    // that link as the marking left it.
    moveTo(windowPoint(centre(1, 0)));
    // These four calls play a grab and a release without a mouse event, so nothing is recorded and
    // the newest undo is still the placement of A.
    canvas->moveSelection();
    canvas->markMovingTiles();
    canvas->resetMoveLayer();
    canvas->setMovingTiles({});
    // The setup is worth something just when B really hangs from A now, so the test stops here
    // otherwise.
    ASSERT_EQ(B->parent.lock()->shape.lock(), tileOn(0, 1));
    EXPECT_EQ(undo().undoActionName(), "Add Tile");
    undo().undo();  // "Add Tile" of A
    ASSERT_EQ(canvas->tiles().size(), 3u);
    // Compared by pointer: B must be the very tile that was placed, not a new one on the same
    // cell.
    EXPECT_EQ(tileOn(1, 1), B);
    EXPECT_EQ(tileOn(0, 1), nullptr);
    expectTree();
    undo().redo();
    EXPECT_EQ(canvas->tiles().size(), 4u);
    expectTree();
}

TEST_F(EditingBlock, MarkingAGroupReachesMembersBehindMarkedOnes) {
    canvas->selectAll(0);
    canvas->group();
    canvas->selectAll(modifier::option);
    undo().closeEventGroup();
    // The middle of the bottom row marked alone: the tiles behind it are still reached.
    canvas->selectTile(tileOn(1, 0)->index);
    // The walk starts at (0, 0) and meets (1, 0) already marked. It must go on through it and
    // count it once: one marked before and five added make 6.
    canvas->markGroup(tileOn(0, 0), false);
    EXPECT_EQ(canvas->selectedShapeCount(), 6);
    canvas->unmarkGroup(tileOn(0, 0), false);
    EXPECT_EQ(canvas->selectedShapeCount(), 0);
}

TEST_F(EditingBlock, RestoreSkipsBrokenRecords) {
    const size_t n = canvas->tiles().size();
    // A valid record serves as the base, and each case spoils one part of it, so the part named is
    // what makes restore() skip it.
    ShapeInfo good = ShapeInfo::of(*tileOn(2, 1));
    canvas->deleteSelection();  // nothing hovered, nothing marked: no change
    EXPECT_EQ(canvas->tiles().size(), n);
    struct Case {
        const char* name;
        int tag, index, parent;
    };
    // There are six tiles, so 99 lies beyond the list both as an index and as a parent. The last
    // case gives a tile the index 3 and the parent 3, so it would hang from itself.
    const Case cases[] = {{"no kind", 0, 0, 0}, {"past the kinds", 335, 0, 0}, {"index beyond", 12, 99, 0},
                          {"parent beyond", 12, 0, 99}, {"own parent", 12, 3, 3}};
    for (const auto& c : cases) {
        ShapeInfo bad = good;
        bad.tag = c.tag;
        bad.index = c.index;
        bad.parentShapeIndex = c.parent;
        // Set for all cases, so that the parent index counts as part of the record.
        bad.hadParent = true;
        canvas->restore({bad});
        EXPECT_EQ(canvas->tiles().size(), n) << c.name;
        expectTree();
    }
}

// A plain click toggles: the same click on (1, 0) first selects and then deselects, each as an
// event with its own name.
TEST_F(EditingBlock, ClickRulesPerModifier) {
    const auto T = tileOn(1, 0);
    click(windowPoint(centre(1, 0)));
    undo().closeEventGroup();
    EXPECT_TRUE(T->marked);
    EXPECT_EQ(undo().undoActionName(), "Select Tile");
    click(windowPoint(centre(1, 0)));
    undo().closeEventGroup();
    EXPECT_FALSE(T->marked);
    EXPECT_EQ(undo().undoActionName(), "Deselect Tile");
    // Option double click: every ungrouped tile of the kind.
    moveTo(windowPoint(centre(1, 0)));
    canvas->mouseDown(at(centre(1, 0), modifier::option));
    canvas->mouseUp(at(centre(1, 0), modifier::option));
    // Of the four events, the last release alone carries both Option and a click count of 2. The
    // second press has the count without the modifier.
    canvas->mouseDown(at(centre(1, 0), 0, 2));
    canvas->mouseUp(at(centre(1, 0), modifier::option, 2));
    undo().closeEventGroup();
    EXPECT_EQ(canvas->selectedShapeCount(), 6);
}

// The three bands build on each other's marks, so their order matters. A tile counts as inside
// when its centre is in the band, whatever its outline does.
TEST_F(EditingBlock, RubberBandSelectsByCentreWithOptionToggling) {
    // Shift on the press starts the band even on top of a tile; the modifiers of the release then
    // decide between replacing and toggling.
    const auto inside = [&](Vertex a, Vertex b, ModifierFlags mods) {
        moveTo(windowPoint(a));
        canvas->mouseDown(at(a, modifier::shift));
        EXPECT_EQ(canvas->dragAction(), DragAction::rubberband);
        canvas->mouseDragged(at(b, modifier::shift));
        canvas->mouseUp(at(b, mods));
        undo().closeEventGroup();
        EXPECT_NE(canvas->dragAction(), DragAction::rubberband);
    };
    // Around the bottom row's first two centres, drawn from upper right to lower left.
    inside({35, 15}, {5, 5}, 0);
    EXPECT_TRUE(tileOn(0, 0)->marked && tileOn(1, 0)->marked);
    EXPECT_EQ(canvas->selectedShapeCount(), 2);
    // With Option: toggles the tiles inside and keeps the others.
    inside({25, 5}, {55, 15}, modifier::option);
    EXPECT_TRUE(tileOn(0, 0)->marked);
    EXPECT_FALSE(tileOn(1, 0)->marked);
    EXPECT_TRUE(tileOn(2, 0)->marked);
    // Without keep: the tiles outside lose their marks.
    inside({5, 25}, {15, 35}, 0);
    EXPECT_EQ(canvas->selectedShapeCount(), 1);
    EXPECT_TRUE(tileOn(0, 1)->marked);
}

// A removal that called itself once per tile would need a stack 100,000 levels deep, as
// removeOneByOne() would. Reading, grabbing, deleting and undoing all have to cope with this
// depth.
TEST_F(Editing, RemovalOfALongChainNeedsNoDeepStack) {
    // 100,000 squares in one chain, each hanging from the one before.
    std::string t = "Tavrik 0.4\n12,00AAAAFF,FFFFFFE5,00AAAA00\n";
    // Each line begins with the index of its parent, i - 1; the root's line above has no such
    // field.
    for (int i = 1; i < 100000; ++i) t += std::to_string(i - 1) + ",2,12,0,00AAAAFF,FFFFFFE5,00AAAA00\n";
    Document big;
    ASSERT_EQ(big.read(t), ReadRefusal::none);
    reset();
    canvas->setDocument(&big);
    big.setViewController(canvas.get());
    canvas->syncFromDocument();
    ASSERT_EQ(canvas->tiles().size(), 100000u);
    // Grabbing the second tile takes the whole chain behind it.
    canvas->showHover(canvas->tiles()[1]);
    canvas->moveSelection();
    canvas->markMovingTiles();
    EXPECT_EQ(canvas->marks().moving().size(), 99999u);
    canvas->deleteMovingTiles();
    EXPECT_EQ(canvas->tiles().size(), 1u);
    // The undo stack of this document is used, since undo() in the fixture belongs to the
    // fixture's own document.
    big.undoManager()->closeEventGroup();
    big.undoManager()->undo();
    EXPECT_EQ(canvas->tiles().size(), 100000u);
    big.setViewController(nullptr);
}

// What a press does is fixed at the press, from the thing under the pointer, the modifiers and
// whether the page layer is shown. The checks therefore come before the release.
TEST_F(EditingBlock, PressDecidesWhatTheGestureIs) {
    struct Case {
        const char* name;
        Vertex at;
        ModifierFlags mods;
        bool pageEditing;
        size_t tiles;          // after the press
        bool grabbed, band;
    };
    const Case cases[] = {
        {"plain on a tile grabs it", centre(1, 0), 0, false, 6, true, false},
        {"plain on a candidate places it", centre(3, 0), 0, false, 7, false, false},
        {"Alt on a candidate starts a band", centre(3, 0), modifier::option, false, 6, false, true},
        {"Shift on a tile starts a band", centre(1, 0), modifier::shift, false, 6, false, true},
        {"Meta on a tile starts a band", centre(1, 0), modifier::function, false, 6, false, true},
        {"page editing captures the page", centre(1, 0), 0, true, 6, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A visible page layer is what turns page editing on. It is set in each case, so the last
        // one leaves nothing to the others' order.
        canvas->layers().page()->setHidden(!c.pageEditing);
        moveTo(windowPoint(c.at));
        scheduler->runAll();
        // Moved again after the scheduler has run its work, so that the press meets a hover set
        // with that work done.
        moveTo(windowPoint(c.at));
        canvas->mouseDown(at(c.at, c.mods));
        EXPECT_TRUE(document.gestureInProgress()) << "no autosave while the button is down";
        // A candidate becomes a tile at the press already, not at the release: 7 tiles while the
        // button is still down.
        EXPECT_EQ(canvas->tiles().size(), c.tiles);
        EXPECT_EQ(!canvas->marks().moving().empty(), c.grabbed);
        EXPECT_EQ(canvas->layers().rubberband()->superlayer() != nullptr, c.band);
        if (c.pageEditing) {
            EXPECT_EQ(document.pageBounds(), canvas->layout().snappedPageBounds());
        }
        canvas->mouseUp(at(c.at, c.mods));
        EXPECT_FALSE(document.gestureInProgress());
        undo().closeEventGroup();
        // Takes a placed square back, so that the next case finds six tiles and (3, 0) free again.
        // Marks left by a click or a band are cleared as well.
        if (canvas->tiles().size() > 6) undo().undo();
        canvas->selectAll(modifier::option);
        undo().closeEventGroup();
    }
}

// The expected rectangles all start from the page measured once here, so each case has to put the
// automatic page back at its end.
TEST_F(EditingBlock, PageHandlesSnapBackInsteadOfReachingZeroSize) {
    canvas->layers().page()->setHidden(false);
    const Rect page = canvas->layout().snappedPageBounds();
    const auto windowOf = [&](Point q) { return canvas->layers().page()->toRoot().apply(q); };
    struct Case {
        const char* name;
        Point grab;
        Point by;
        Rect expected;
    };
    const double w = page.size.width, h = page.size.height;
    // y grows upwards, so maxY is the top edge. Moving the bottom left corner by (5, 5) shifts the
    // origin and takes 5 off both sides. Dragging the right edge by -(w + 30) would give a width
    // of -30, and the page returns to its size at the press.
    const Case cases[] = {
        {"right wider", {page.maxX(), page.midY()}, {10, 0}, {page.origin, {w + 10, h}}},
        {"right past the left edge", {page.maxX(), page.midY()}, {-(w + 30), 0}, page},
        {"top lower", {page.midX(), page.maxY()}, {0, -10}, {page.origin, {w, h - 10}}},
        {"bottom left corner", {page.minX(), page.minY()}, {5, 5}, {{page.minX() + 5, page.minY() + 5}, {w - 5, h - 5}}},
        {"move by the whole displacement", {page.midX(), page.midY()}, {7, -3}, {{page.minX() + 7, page.minY() - 3}, {w, h}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point from = windowOf(c.grab);
        // The move selects the handle, which the press then drags. The check below it relies on
        // the order of DragAction, where the handles start at rightBounds.
        canvas->mouseMoved(MouseEvent{from, 0, 0, host.id});
        ASSERT_GE(canvas->dragAction(), DragAction::rightBounds);
        canvas->mouseDown(MouseEvent{from, 0, 1, host.id});
        // Two steps: the rectangle follows the whole displacement since the press.
        const Point half = windowOf({c.grab.x + c.by.x / 2, c.grab.y + c.by.y / 2});
        canvas->mouseDragged(MouseEvent{half, 0, 1, host.id});
        const Point to = windowOf({c.grab.x + c.by.x, c.grab.y + c.by.y});
        canvas->mouseDragged(MouseEvent{to, 0, 1, host.id});
        EXPECT_NEAR(canvas->layout().manualPageBounds().minX(), c.expected.minX(), 1e-6);
        EXPECT_NEAR(canvas->layout().manualPageBounds().minY(), c.expected.minY(), 1e-6);
        EXPECT_NEAR(canvas->layout().manualPageBounds().size.width, c.expected.size.width, 1e-6);
        EXPECT_NEAR(canvas->layout().manualPageBounds().size.height, c.expected.size.height, 1e-6);
        canvas->mouseUp(MouseEvent{to, 0, 1, host.id});
        EXPECT_TRUE(document.isEdited());
        // Back to the automatic page for the next case.
        canvas->resetPageBounds();
        // An empty rectangle in the document stands for the automatic page.
        EXPECT_EQ(document.pageBounds(), (Rect{{0, 0}, {0, 0}}));
    }
}

// Placing a group adds several tiles but must be one event: 6 + 2 = 8 tiles after one click, and a
// single undo gives the earlier text back.
TEST_F(EditingBlock, PastedGroupIsOneStepAddTiles) {
    canvas->selectTile(tileOn(0, 0)->index);
    canvas->selectTile(tileOn(1, 0)->index);
    undo().closeEventGroup();
    drag(centre(1, 0), {30, 0});  // copy zone: the two become the group
    ASSERT_NE(canvas->multiShape(), nullptr);
    canvas->selectAll(modifier::option);
    undo().closeEventGroup();
    // Taken after the marks are cleared and that event is closed, so the placement is the one
    // change between the two texts.
    const std::string before = text();
    bool placed = false;
    // Which cell offers the group depends on how the candidate lies against the block, so several
    // free cells around it are tried and the first with a group candidate is used.
    for (Vertex spot : {centre(3, 0), centre(4, 0), centre(3, 1), centre(4, 1), centre(0, 2), centre(1, 2)}) {
        moveTo(windowPoint(spot));
        scheduler->runAll();
        moveTo(windowPoint(spot));
        const auto candidate = canvas->hovered();
        // The pointer may be over nothing, or over something that is not the group; clicking there
        // would test another edit.
        if (!candidate || candidate->figure().tool != Shapes::multi) continue;
        click(windowPoint(spot));
        undo().closeEventGroup();
        placed = true;
        break;
    }
    ASSERT_TRUE(placed) << "no group candidate beside the block";
    EXPECT_EQ(canvas->tiles().size(), 8u);
    EXPECT_EQ(undo().undoActionName(), "Add Tiles");
    expectTree();
    const std::string after = text();
    undo().undo();
    EXPECT_EQ(text(), before);
    EXPECT_EQ(undo().redoActionName(), "Add Tiles");
    expectTree();
    undo().redo();
    EXPECT_EQ(text(), after);
    expectTree();
}

TEST_F(EditingBlock, ImageHandlesResizeAboutTheCentreAndEdgesKeepTheAspect) {
    // A 200 by 100 pixel picture shown on a 100 by 50 rectangle.
    const Rect start{{-50, -25}, {100, 50}};
    struct Case {
        const char* name;
        Point grab;  // in the image layer's space
        Point by;
        Rect expected;
    };
    // The picture is twice as wide as high. The right edge moved by 5 gives 100 + 2 * 5 = 110 wide
    // and 110 / 2 = 55 high; the top edge by 5 gives 60 high and 120 wide. The corner takes both
    // sides as dragged, 110 by 50 + 2 * 2 = 54, and a move shifts the origin alone.
    const Case cases[] = {
        // The right edge 5 further: 10 wider about the centre, then the height for the aspect.
        {"right edge", {50, 0}, {5, 0}, {{-55, -27.5}, {110, 55}}},
        {"top edge", {0, 25}, {0, 5}, {{-60, -30}, {120, 60}}},
        {"top right corner, aspect free", {50, 25}, {5, 2}, {{-55, -27}, {110, 54}}},
        {"move", {10, 5}, {3, -4}, {{-47, -29}, {100, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new layer with the starting bounds, so no resize carries over to the
        // next.
        auto image = ShapeLayer::make();
        image->setBounds(start);
        image->setPath(PathBuilder().moveTo({-50, -25}).lineTo({50, -25}).lineTo({50, 25}).close().build());
        canvas->rootLayer()->addSublayer(image);
        canvas->setImageLayer(image, nullptr);
        canvas->setImageSize(PageLayout::ImageSize{200, 100});
        canvas->updateBoundsLayer();
        const auto windowOf = [&](Point q) { return image->toRoot().apply(q); };
        const Point from = windowOf(c.grab);
        canvas->mouseMoved(MouseEvent{from, 0, 0, host.id});
        ASSERT_GE(canvas->dragAction(), DragAction::rightBounds);
        canvas->mouseDown(MouseEvent{from, 0, 1, host.id});
        canvas->mouseDragged(MouseEvent{windowOf({c.grab.x + c.by.x, c.grab.y + c.by.y}), 0, 1, host.id});
        // Read while the button is still down, since the release below is sent at the press point
        // and not at the end of the drag.
        const Rect b = image->bounds();
        EXPECT_NEAR(b.minX(), c.expected.minX(), 1e-6);
        EXPECT_NEAR(b.minY(), c.expected.minY(), 1e-6);
        EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-6);
        EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-6);
        canvas->mouseUp(MouseEvent{from, 0, 1, host.id});
        EXPECT_EQ(canvas->tiles().size(), 6u) << "the tiles stay";
        // The layer is taken out of the tree and out of the canvas, so that the next case's
        // picture is the one its handles belong to.
        image->removeFromSuperlayer();
        canvas->setImageLayer(nullptr, nullptr);
    }
}

TEST_F(EditingBlock, RandomEditsAndUndosGiveTheTextBack) {
    std::mt19937 rng(15);
    for (int round = 0; round < 12; ++round) {
        // The tiles stay from round to round, but the history is emptied, so undoing everything
        // leads back to exactly this round's starting text.
        undo().removeAllActions();
        const std::string start = text();
        int done = 0;
        for (int step = 0; step < 25; ++step) {
            const auto& tiles = canvas->tiles();
            // One value in ten undoes. With nothing to undo it falls through to the default branch
            // and tries to place a square instead.
            const int what = int(rng() % 10);
            if (what == 9 && undo().canUndo()) {
                undo().undo();
                --done;
                continue;
            }
            if (tiles.empty()) {
                click({123, 456});
            } else {
                // Held by value: the edits change the list, and a reference into it might no
                // longer be valid.
                const auto t = tiles[rng() % tiles.size()];
                const Vertex c = t->center();
                switch (what) {
                    case 0: canvas->selectTile(t->index); break;
                    // 90² = 8100 lies above 7200, so the drag removes whether it took one tile or
                    // several.
                    case 1: drag(c, {90, 0}); break;                          // delete
                    case 2: drag(c, {45, 0}); break;                          // cut or delete
                    case 3: moveTo(windowPoint(c)); canvas->deleteSelection(); break;
                    default: {
                        // A neighbour of some tile, where the cell is free.
                        const int x = int(std::floor(c.x / 20)) + int(rng() % 3) - 1;
                        const int y = int(std::floor(c.y / 20)) + int(rng() % 3) - 1;
                        if (!tileOn(x, y)) placeAt(x, y);
                    }
                }
            }
            undo().closeEventGroup();
            ++done;
            expectTree();
        }
        // The end of the history: what was undone last is done again.
        while (undo().canRedo()) undo().redo();
        expectTree();
        const std::string end = text();
        while (undo().canUndo()) undo().undo();
        EXPECT_EQ(text(), start) << "round " << round;
        while (undo().canRedo()) undo().redo();
        EXPECT_EQ(text(), end) << "round " << round;
        expectTree();
    }
}

}  // namespace
}  // namespace tavrik::canvas_testing
