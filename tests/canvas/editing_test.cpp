#include <cstdio>
#include <random>
#include <set>

#include "canvas_fixture.h"
#include "document/document.h"
#include "platform/undo_manager.h"

namespace tavrik::canvas_testing {
namespace {

class Editing : public CanvasTest {
protected:
    void SetUp() override {
        window.tools = {Shapes::square};
        canvas->setDocument(&document);
        document.setViewController(canvas.get());
        canvas->syncFromDocument();
        undo().closeEventGroup();
    }
    void TearDown() override { document.setViewController(nullptr); }
    UndoManager& undo() { return *document.undoManager(); }

    static Vertex centre(int x, int y) { return {20.0 * x + 10, 20.0 * y + 10}; }
    // Places a square on grid cell (x, y) with a click, as one user event.
    void placeAt(int x, int y) {
        const Point w = windowPoint(centre(x, y));
        moveTo(w);
        scheduler->runAll();
        click(w);
        undo().closeEventGroup();
    }
    std::shared_ptr<Shape> tileOn(int x, int y) const {
        for (const auto& t : canvas->shapes)
            if (std::abs(t->center().x - centre(x, y).x) < 1e-6 && std::abs(t->center().y - centre(x, y).y) < 1e-6)
                return t;
        return nullptr;
    }
    MouseEvent at(Vertex p, ModifierFlags mods = 0, int clicks = 1) {
        return MouseEvent{windowPoint(p), mods, clicks, host.id};
    }
    // Press on a canvas point, drag by an offset, release: one user event each.
    void drag(Vertex from, Vertex offset, ModifierFlags mods = 0) {
        moveTo(windowPoint(from));
        canvas->mouseDown(at(from, mods));
        undo().closeEventGroup();
        const Vertex to{from.x + offset.x, from.y + offset.y};
        canvas->mouseDragged(at(to, mods));
        canvas->mouseUp(at(to, mods));
        undo().closeEventGroup();
    }
    // A tile's parent is the tile glued to its parent edge, and that edge points back.
    void expectTree() {
        for (size_t i = 0; i < canvas->shapes.size(); ++i) {
            const auto& t = canvas->shapes[i];
            ASSERT_EQ(t->index, int64_t(i));
            ASSERT_EQ(t->status(), ShapeStatus::live);
            const auto P = t->parent.lock();
            if (!P) continue;
            const auto Q = P->shape.lock();
            ASSERT_TRUE(Q && Q->index >= 0 && size_t(Q->index) < canvas->shapes.size() &&
                        canvas->shapes[size_t(Q->index)] == Q)
                << "tile " << i << " hangs from a tile that is not placed";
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
        std::multiset<std::string> out;
        for (const auto& t : canvas->shapes) {
            char b[160];
            std::snprintf(b, sizeof b, "%d %.6f %.6f %d %08x", shapes::rawValue(t->figure().tool), t->center().x,
                          t->center().y, int(t->marked), unsigned(t->shapeColor().red * 255) << 24);
            out.insert(b);
        }
        return out;
    }

    Document document;
};

// A 3 by 2 block of squares: R(0,0), then (1,0), (2,0), (0,1), (1,1), (2,1).
class EditingBlock : public Editing {
protected:
    void SetUp() override {
        Editing::SetUp();
        click({123, 456});
        undo().closeEventGroup();
        for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}) placeAt(x, y);
        ASSERT_EQ(canvas->shapes.size(), 6u);
    }
};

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
        const auto T = tileOn(2, 1);
        if (c.several) {
            canvas->selectAll(0);
        }
        moveTo(windowPoint(centre(2, 1)));
        canvas->mouseDown(at(centre(2, 1)));
        ASSERT_EQ(canvas->moving.size(), c.several ? 6u : 1u);
        const Vertex sp = canvas->selectedPoint;
        canvas->dragStep(MouseEvent{}, {sp.x + c.dx, sp.y + c.dy});
        EXPECT_EQ(canvas->dragAction, c.zone);
        EXPECT_EQ(T->status(), c.status);
        // Back to the start: nothing happens at the release.
        canvas->dragStep(MouseEvent{}, sp);
        EXPECT_EQ(canvas->dragAction, DragAction::ignore);
        canvas->mouseUp(at(centre(2, 1)));
        undo().closeEventGroup();
        EXPECT_EQ(canvas->shapes.size(), 6u);
        canvas->selectAll(modifier::option);
        undo().closeEventGroup();
        expectTree();
    }
}

TEST_F(EditingBlock, EveryEditUndoesAndRedoesExactly) {
    struct Step {
        const char* name;
        std::function<void()> prepare;  // events of their own, not compared
        std::function<void()> edit;     // one user event
        const char* undoName;
        size_t tilesAfter;
    };
    const auto mark = [&](std::vector<std::pair<int, int>> cells) {
        return [&, cells] {
            canvas->selectAll(modifier::option);
            for (auto [x, y] : cells) canvas->selectTile(tileOn(x, y)->index);
            canvas->updateMarkLayer();
            undo().closeEventGroup();
        };
    };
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
        const std::string before = text();
        s.edit();
        undo().closeEventGroup();
        expectTree();
        EXPECT_EQ(canvas->shapes.size(), s.tilesAfter);
        EXPECT_EQ(undo().undoActionName(), s.undoName);
        const std::string after = text();
        undo().undo();
        expectTree();
        EXPECT_EQ(text(), before);
        undo().redo();
        expectTree();
        EXPECT_EQ(text(), after);
    }
}

TEST_F(EditingBlock, CopyDragOfSeveralTilesMakesTheGroupAndKeepsTheOriginals) {
    canvas->selectTile(tileOn(0, 0)->index);
    canvas->selectTile(tileOn(1, 0)->index);
    undo().closeEventGroup();
    const auto before = tiling();
    drag(centre(1, 0), {30, 0});
    EXPECT_EQ(canvas->shapes.size(), 6u);
    ASSERT_NE(canvas->multiShape, nullptr);
    EXPECT_EQ(canvas->multiShape->templates().size(), 2u);
    EXPECT_EQ(canvas->selectedTools, std::set<Shapes>{Shapes::multi});
    EXPECT_EQ(undo().undoActionName(), "Select Tools");
    undo().undo();
    EXPECT_EQ(canvas->selectedTools, std::set<Shapes>{Shapes::square});
    EXPECT_EQ(tiling(), before);
    expectTree();
}

TEST_F(Editing, DeletingTheRootTakesThatTileOnly) {
    // R–A–B, R the root.
    click({123, 456});
    undo().closeEventGroup();
    placeAt(1, 0);
    placeAt(2, 0);
    const auto R = canvas->shapes[0];
    ASSERT_TRUE(R->parent.expired());
    const auto before = tiling();
    moveTo(windowPoint(centre(0, 0)));
    canvas->deleteSelection();
    undo().closeEventGroup();
    ASSERT_EQ(canvas->shapes.size(), 2u);
    EXPECT_TRUE(tileOn(1, 0) && tileOn(2, 0));
    expectTree();
    undo().undo();
    EXPECT_EQ(canvas->shapes.size(), 3u);
    expectTree();
    undo().redo();
    EXPECT_EQ(canvas->shapes.size(), 2u);
    undo().undo();
    EXPECT_EQ(tiling(), before) << "same tiles back";
}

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
    canvas->moveSelection();
    canvas->markMovingTiles();
    canvas->resetMoveLayer();
    canvas->moving.clear();
    ASSERT_EQ(B->parent.lock()->shape.lock(), tileOn(0, 1));
    EXPECT_EQ(undo().undoActionName(), "Add Tile");
    undo().undo();  // "Add Tile" of A
    ASSERT_EQ(canvas->shapes.size(), 3u);
    EXPECT_EQ(tileOn(1, 1), B);
    EXPECT_EQ(tileOn(0, 1), nullptr);
    expectTree();
    undo().redo();
    EXPECT_EQ(canvas->shapes.size(), 4u);
    expectTree();
}

TEST_F(EditingBlock, MarkingAGroupReachesMembersBehindMarkedOnes) {
    canvas->selectAll(0);
    canvas->group();
    canvas->selectAll(modifier::option);
    undo().closeEventGroup();
    // The middle of the bottom row marked alone: the tiles behind it are still reached.
    canvas->selectTile(tileOn(1, 0)->index);
    canvas->markGroup(tileOn(0, 0), false);
    EXPECT_EQ(canvas->selectedShapeCount(), 6);
    canvas->unmarkGroup(tileOn(0, 0), false);
    EXPECT_EQ(canvas->selectedShapeCount(), 0);
}

TEST_F(EditingBlock, RestoreSkipsBrokenRecords) {
    const size_t n = canvas->shapes.size();
    ShapeInfo good = ShapeInfo::of(*tileOn(2, 1));
    canvas->deleteSelection();  // nothing hovered, nothing marked: no change
    EXPECT_EQ(canvas->shapes.size(), n);
    struct Case {
        const char* name;
        int tag, index, parent;
    };
    const Case cases[] = {{"no kind", 0, 0, 0}, {"past the kinds", 335, 0, 0}, {"index beyond", 12, 99, 0},
                          {"parent beyond", 12, 0, 99}, {"own parent", 12, 3, 3}};
    for (const auto& c : cases) {
        ShapeInfo bad = good;
        bad.tag = c.tag;
        bad.index = c.index;
        bad.parentShapeIndex = c.parent;
        bad.hadParent = true;
        canvas->restore({bad});
        EXPECT_EQ(canvas->shapes.size(), n) << c.name;
        expectTree();
    }
}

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
    canvas->mouseDown(at(centre(1, 0), 0, 2));
    canvas->mouseUp(at(centre(1, 0), modifier::option, 2));
    undo().closeEventGroup();
    EXPECT_EQ(canvas->selectedShapeCount(), 6);
}

TEST_F(EditingBlock, RubberBandSelectsByCentreWithOptionToggling) {
    const auto inside = [&](Vertex a, Vertex b, ModifierFlags mods) {
        moveTo(windowPoint(a));
        canvas->mouseDown(at(a, modifier::shift));
        EXPECT_EQ(canvas->dragAction, DragAction::rubberband);
        canvas->mouseDragged(at(b, modifier::shift));
        canvas->mouseUp(at(b, mods));
        undo().closeEventGroup();
        EXPECT_NE(canvas->dragAction, DragAction::rubberband);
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

TEST_F(Editing, RemovalOfALongChainNeedsNoDeepStack) {
    // 100,000 squares in one chain, each hanging from the one before.
    std::string t = "Tavrik 0.4\n12,00AAAAFF,FFFFFFE5,00AAAA00\n";
    for (int i = 1; i < 100000; ++i) t += std::to_string(i - 1) + ",2,12,0,00AAAAFF,FFFFFFE5,00AAAA00\n";
    Document big;
    ASSERT_EQ(big.read(t), ReadRefusal::none);
    reset();
    canvas->setDocument(&big);
    big.setViewController(canvas.get());
    canvas->syncFromDocument();
    ASSERT_EQ(canvas->shapes.size(), 100000u);
    // Grabbing the second tile takes the whole chain behind it.
    canvas->selectedShape = canvas->shapes[1];
    canvas->moveSelection();
    canvas->markMovingTiles();
    EXPECT_EQ(canvas->moving.size(), 99999u);
    canvas->deleteMovingTiles();
    EXPECT_EQ(canvas->shapes.size(), 1u);
    big.undoManager()->closeEventGroup();
    big.undoManager()->undo();
    EXPECT_EQ(canvas->shapes.size(), 100000u);
    big.setViewController(nullptr);
}

TEST_F(EditingBlock, RandomEditsAndUndosGiveTheTextBack) {
    std::mt19937 rng(15);
    for (int round = 0; round < 12; ++round) {
        undo().removeAllActions();
        const std::string start = text();
        int done = 0;
        for (int step = 0; step < 25; ++step) {
            const auto& tiles = canvas->shapes;
            const int what = int(rng() % 10);
            if (what == 9 && undo().canUndo()) {
                undo().undo();
                --done;
                continue;
            }
            if (tiles.empty()) {
                click({123, 456});
            } else {
                const auto t = tiles[rng() % tiles.size()];
                const Vertex c = t->center();
                switch (what) {
                    case 0: canvas->selectTile(t->index); break;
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
