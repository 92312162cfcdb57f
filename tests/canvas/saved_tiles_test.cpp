// Every tile the canvas shows is in the text the document saves: reading a
// file into an open canvas replaces its tiles, no path makes a second tile
// without parent (the text holds one tree), and random editing keeps the
// written text equal to the canvas after every step.

#include <cmath>
#include <numbers>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "document_canvas_fixture.h"
#include "document/document.h"
#include "document/tavrik.h"
#include "document/text_values.h"
#include "platform/undo_manager.h"

namespace tavrik::canvas_testing {
namespace {

// A tile as the file can tell it: kind, centre and colours. Centres are
// rounded to a thousandth of a point, far below any real difference.
struct Placement {
    int kind = 0;
    long long x = 0, y = 0;
    std::string fill, shape, fill2;
    friend auto operator<=>(const Placement&, const Placement&) = default;
};

Placement placement(Shape& tile, const AffineTransform& to) {
    const Vertex c = tile.center();
    const Point p = to.apply({c.x, c.y});
    return {shapes::rawValue(tile.figure().tool), std::llround(p.x * 1000), std::llround(p.y * 1000),
            colorText(tile.fillColor()), colorText(tile.shapeColor()), colorText(tile.fillColor2())};
}

std::string describe(const std::multiset<Placement>& tiles) {
    std::string out;
    for (const auto& t : tiles) {
        char b[200];
        std::snprintf(b, sizeof b, "  %d (%.3f, %.3f) %s %s %s\n", t.kind, double(t.x) / 1000, double(t.y) / 1000,
                      t.fill.c_str(), t.shape.c_str(), t.fill2.c_str());
        out += b;
    }
    return out;
}

class SavedTiles : public SquareCanvasTest {
protected:
    // One user event each, as the view delivers them.
    void event() { undo().closeEventGroup(); }
    bool press(char32_t k) {
        const bool used = canvas->keyDown(KeyEvent{{k}, 0, host.id});
        event();
        return used;
    }

    // The canvas's tiles, in the frame the written text puts its root in.
    std::multiset<Placement> canvasTiles() {
        std::multiset<Placement> out;
        std::shared_ptr<Shape> root;
        for (const auto& t : canvas->tiles())
            if (t->parent.expired()) {
                root = t;
                break;
            }
        const AffineTransform toFile =
            root ? AffineTransform::concat(root->transformation.inverted(),
                                           AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale))
                 : AffineTransform::identity();
        for (const auto& t : canvas->tiles()) out.insert(placement(*t, toFile));
        return out;
    }
    static std::multiset<Placement> tilesOfText(const std::string& text) {
        Tavrik model;
        model.read(text);
        std::multiset<Placement> out;
        for (const auto& t : model.shapes) out.insert(placement(*t, AffineTransform::identity()));
        return out;
    }
    // Every tile drawn is in the canvas's list, once, and every listed tile is drawn.
    void expectNoGhosts() {
        const size_t n = canvas->tiles().size();
        EXPECT_EQ(canvas->layers().tiles()->sublayers().size(), n) << "main layers";
        EXPECT_EQ(canvas->layers().borders()->sublayers().size(), n) << "border layers";
        EXPECT_EQ(canvas->layers().pattern()->sublayers().size(), 2 * n) << "pattern layers";
        EXPECT_EQ(canvas->layers().angle2()->sublayers().size(), n) << "angle layers";
        for (const auto& t : canvas->tiles()) EXPECT_EQ(t->layer()->superlayer(), canvas->layers().tiles().get());
    }
    void expectSavedTextHoldsEveryTile() {
        const std::multiset<Placement> shown = canvasTiles(), saved = tilesOfText(document.makeData());
        EXPECT_EQ(describe(saved), describe(shown)) << "the saved text against the canvas";
    }
};

// --- Reading into an open canvas --------------------------------------------------

TEST_F(SavedTiles, ReadingAFileIntoTheOpenCanvasReplacesItsTiles) {
    click({123, 456});
    event();
    placeAt(1, 0);
    const std::string two = document.makeData();
    Document blank;
    const std::string none = blank.makeData();
    placeAt(2, 0);
    placeAt(1, 1);
    ASSERT_EQ(canvas->tiles().size(), 4u);

    struct Case {
        const char* what;
        const std::string& text;
        size_t tiles;
    };
    for (const Case& c : {Case{"a file with two tiles", two, 2}, Case{"a file without tiles", none, 0}}) {
        SCOPED_TRACE(c.what);
        placeAt(3, 0);  // an unsaved change, also on an empty canvas
        ASSERT_EQ(document.read(c.text), ReadRefusal::none);
        undo().removeAllActions();
        EXPECT_EQ(canvas->tiles().size(), c.tiles);
        EXPECT_EQ(document.shapeCount(), int64_t(c.tiles));
        expectNoGhosts();
        EXPECT_EQ(document.makeData(), c.text) << "what is saved next is what was read";
        // No dropped tile stays highlighted; an empty canvas offers its free candidate.
        EXPECT_EQ(std::dynamic_pointer_cast<Shape>(canvas->hovered()), nullptr);
        EXPECT_TRUE(canvas->layers().marks()->path().isEmpty());
    }
    // The emptied canvas works as a new one: its free candidate places the first tile.
    click({123, 456});
    event();
    EXPECT_EQ(canvas->tiles().size(), 1u);
    expectNoGhosts();
}

// --- No second tile without parent ---------------------------------------------------

TEST_F(SavedTiles, ArrowKeysOnATilingNeverOfferTheEmptyCanvasCandidate) {
    click({123, 456});  // the first tile, from the free candidate
    event();
    placeAt(1, 0);
    drag(centre(0, 0), {120, 0});  // the first tile goes; its neighbour becomes the root
    ASSERT_EQ(canvas->tiles().size(), 1u);
    press(key::escape);
    ASSERT_EQ(canvas->hovered(), nullptr);

    press(key::upArrow);
    press(key::carriageReturn);
    EXPECT_EQ(canvas->tiles().size(), 1u) << "a tile was placed from the candidate of the empty canvas";
    expectSavedTextHoldsEveryTile();
}

TEST_F(SavedTiles, UndoingTheRemovalOfTheOnlyTileDropsTheFreeHighlight) {
    click({123, 456});
    event();
    drag(centre(0, 0), {120, 0});
    ASSERT_TRUE(canvas->tiles().empty());
    moveTo({123, 456});  // the empty canvas highlights its free candidate again
    ASSERT_NE(std::dynamic_pointer_cast<NeighborModel>(canvas->hovered()), nullptr);

    undo().undo();
    ASSERT_EQ(canvas->tiles().size(), 1u);
    EXPECT_EQ(canvas->hovered(), nullptr);
    EXPECT_TRUE(canvas->borderSearch().freeCandidates().empty()) << "the empty canvas's candidates outlived it";
    EXPECT_FALSE(press(key::carriageReturn));
    press(key::leftArrow);
    press(key::carriageReturn);
    EXPECT_EQ(canvas->tiles().size(), 1u);
    expectSavedTextHoldsEveryTile();
}

// --- Random editing ---------------------------------------------------------------------

// Pointer moves, clicks, drags through the copy, cut and delete zones, the
// keys, copy and paste, undo, redo and revert, in random order on a tiling
// of three kinds; after every step the text written reads back as the canvas.
TEST_F(SavedTiles, RandomEditingKeepsTheTextEqualToTheCanvas) {
    const std::vector<Shapes> kinds{Shapes::square, Shapes::triangle, Shapes::hexagon};
    const char32_t arrows[] = {key::upArrow, key::downArrow, key::leftArrow, key::rightArrow};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        document.read(Document().makeData());
        undo().removeAllActions();
        canvas->selectTools(kinds);
        event();
        // A point near the tiling: a tile's centre moved by up to two edges.
        const auto nearTiling = [&]() -> Vertex {
            const auto& tiles = canvas->tiles();
            const Vertex c = tiles.empty() ? Vertex{10, 10} : tiles[rng() % tiles.size()]->center();
            std::uniform_real_distribution<double> d(-40, 40);
            return {c.x + d(rng), c.y + d(rng)};
        };
        // A random tiling to start from, grown by clicks near its tiles:
        // small ones empty easily, large ones hold long trees.
        const size_t size = seed % 3 == 0 ? 20 : seed % 3 == 1 ? 6 : 2;
        for (int grown = 0; grown < 40 && canvas->tiles().size() < size; ++grown) {
            const Point w = windowPoint(nearTiling());
            moveTo(w);
            scheduler->runAll();
            click(w);
            event();
        }
        ASSERT_GE(canvas->tiles().size(), size);
        std::string saved = document.makeData();
        for (int step = 0; step < 200; ++step) {
            const int what = int(rng() % 17);
            // A few dozen tiles, and copied groups of a few, hold every case;
            // more only cost time (a group's search is the slow one).
            const bool adds = what == 3 || what == 4 || what == 7 || what == 14;
            if (adds && canvas->tiles().size() > 24) continue;
            if (what == 10 && canvas->selectedShapeCount() > 4) continue;
            std::string name;
            switch (what) {
            case 0: case 1: case 2: {
                name = "move";
                moveTo(windowPoint(nearTiling()));
                scheduler->runAll();
                break;
            }
            case 3: case 4: {
                name = "click";
                const Point w = windowPoint(nearTiling());
                moveTo(w);
                scheduler->runAll();
                click(w);
                break;
            }
            case 5: {
                if (canvas->tiles().empty()) continue;
                const double lengths[] = {15, 40, 70, 120};
                const double a = double(rng() % 360) * std::numbers::pi / 180, r = lengths[rng() % 4];
                name = "drag " + std::to_string(int(r));
                drag(canvas->tiles()[rng() % canvas->tiles().size()]->center(), {r * std::cos(a), r * std::sin(a)});
                break;
            }
            case 6: name = "arrow"; canvas->keyDown(KeyEvent{{arrows[rng() % 4]}, 0, host.id}); scheduler->runAll(); break;
            case 7: name = "return"; canvas->keyDown(KeyEvent{{key::carriageReturn}, 0, host.id}); break;
            case 8: name = "escape"; canvas->keyDown(KeyEvent{{key::escape}, 0, host.id}); break;
            case 9: name = "delete"; canvas->deleteSelection(); break;
            case 10: name = "copy"; canvas->copy(); break;
            case 11: name = "paste"; canvas->paste(false); break;
            case 12: {
                name = "select";
                if (canvas->tiles().empty()) continue;
                canvas->selectTile(canvas->tiles()[rng() % canvas->tiles().size()]->index);
                canvas->updateMarkLayer();
                break;
            }
            case 13: name = "undo"; undo().undo(); break;
            case 14: name = "redo"; undo().redo(); break;
            case 15:
                if (rng() % 2) {
                    name = "save";
                    saved = document.makeData();
                } else {
                    name = "revert";
                    ASSERT_EQ(document.read(saved), ReadRefusal::none);
                    undo().removeAllActions();
                    EXPECT_EQ(document.makeData(), saved);
                }
                break;
            case 16: name = "select all"; canvas->selectAll(0); canvas->updateMarkLayer(); break;
            }
            event();
            SCOPED_TRACE("step " + std::to_string(step) + ": " + name);
            expectNoGhosts();
            expectSavedTextHoldsEveryTile();
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tavrik::canvas_testing
