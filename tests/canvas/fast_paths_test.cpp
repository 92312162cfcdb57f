// The canvas's edits on many tiles against the rules as written, tile by
// tile: on random tilings of glued squares with random groups, marks and a
// random history of edits, each edit leaves the same tiles, marks, statuses,
// links and undo steps as the rule run step by step.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "canvas_fixture.h"
#include "document/tavrik.h"
#include "document/text_values.h"
#include "platform/color_list.h"
#include "platform/undo_manager.h"
#include "tiling/modes.h"

namespace tavrik::canvas_testing {
namespace {

// A canvas of its own, with an undo manager.
struct Canvas {
    FakeHost host;
    FakeWindowController window;
    UndoManager undo;
    HeldScheduler* scheduler = nullptr;
    std::shared_ptr<ViewController> c;

    Canvas() {
        c = makeCanvas(host, window, scheduler);
        c->setUndoManager(&undo);
        c->selectTools({Shapes::square});
    }
    ~Canvas() { window.canvas = nullptr; }
    MouseEvent at(Vertex p, ModifierFlags modifiers = 0) const {
        return MouseEvent{c->layers().tiles()->toRoot().apply({p.x, p.y}), modifiers, 1, host.id};
    }
};

// The square glued to `parent` across the side facing cell (x, y), by a
// random edge of its own.
std::shared_ptr<Shape> glueToward(const Shape& parent, int x, int y, std::mt19937& random) {
    const Point side{20.0 * x + 10, 20.0 * y + 10};
    const Point from{parent.center().x, parent.center().y};
    const Point mid{(side.x + from.x) / 2, (side.y + from.y) / 2};
    for (const auto& e : parent.edges()) {
        const Point a = parent.transformation.apply({e->vertex.x, e->vertex.y});
        const auto n = e->next.lock();
        const Point b = parent.transformation.apply({n->vertex.x, n->vertex.y});
        if (std::hypot((a.x + b.x) / 2 - mid.x, (a.y + b.y) / 2 - mid.y) > 1e-6) continue;
        auto child = shapes::makeShape(Shapes::square);
        e->joinChild(child->edges()[random() % 4]);
        child->updateTransformation();
        return child;
    }
    return nullptr;
}

// Squares on the cells of a small grid with holes, glued as random trees
// grown from a few roots, listed in a random order; random groups (now and
// then joined from one side only, or on an edge glued to nothing) and marks.
void randomTiling(Canvas& k, std::mt19937& random) {
    const int w = std::uniform_int_distribution(2, 9)(random), h = std::uniform_int_distribution(1, 7)(random);
    std::map<std::pair<int, int>, std::shared_ptr<Shape>> placed;
    std::vector<std::shared_ptr<Shape>> tiles;
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (random() % 5) cells.emplace_back(x, y);
    std::shuffle(cells.begin(), cells.end(), random);
    for (const auto& [x, y] : cells) {
        std::vector<std::shared_ptr<Shape>> beside;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (auto it = placed.find({x + dx, y + dy}); it != placed.end()) beside.push_back(it->second);
        std::shared_ptr<Shape> t;
        if (!beside.empty() && random() % 6) t = glueToward(*beside[random() % beside.size()], x, y, random);
        if (!t) t = squareOn(x, y);
        t->updateLayer();
        placed[{x, y}] = t;
        tiles.push_back(t);
    }
    std::shuffle(tiles.begin(), tiles.end(), random);
    k.c->setShapes(tiles);
    k.c->renumberTiles();
    k.c->updateBorder();
    const bool oneSided = random() % 3 == 0;
    std::set<const Edge*> seen;
    for (const auto& t : k.c->tiles())
        for (const auto& e : t->edges()) {
            seen.insert(e.get());
            const auto f = e->join.lock();
            if (!f) {
                if (random() % 20 == 0) e->groupJoin = true;
                continue;
            }
            if (seen.count(f.get())) continue;  // each glue once
            const int r = int(random() % 10);
            if (r < 4) e->groupJoin = f->groupJoin = true;
            if (oneSided && r == 4) e->groupJoin = true;
        }
    for (const auto& t : k.c->tiles()) t->marked = random() % 2;
    k.c->updateMarkLayer();
    k.undo.closeEventGroup();
}

Vertex randomPoint(std::mt19937& random) {
    return {std::uniform_real_distribution(-30.0, 200.0)(random), std::uniform_real_distribution(-30.0, 160.0)(random)};
}

ModifierFlags randomRelease(std::mt19937& random) {
    const ModifierFlags choices[] = {0, modifier::shift, modifier::option, modifier::option | modifier::shift};
    return choices[random() % 4];
}

// A rubber band between two points, released with the given modifiers.
void band(Canvas& k, Vertex a, Vertex b, ModifierFlags release) {
    k.c->mouseDown(k.at(a, modifier::function));
    k.c->mouseDragged(k.at(b));
    k.c->mouseUp(k.at(b, release));
    k.undo.closeEventGroup();
}

// A random history: bands, deletes, drags that grab or delete tiles,
// grouping, undo and redo. Two canvases given the same seed end alike.
void randomHistory(Canvas& k, std::mt19937& random) {
    const int steps = int(random() % 8);
    for (int s = 0; s < steps; ++s) {
        switch (random() % 7) {
        case 0: band(k, randomPoint(random), randomPoint(random), randomRelease(random)); break;
        case 1: k.c->deleteSelection(); break;
        case 2:
        case 3: {
            if (k.c->tiles().empty()) break;
            const Vertex p = k.c->tiles()[random() % k.c->tiles().size()]->center();
            const double d = random() % 2 ? 3 : 120;  // a nudge, or far enough to delete
            k.c->mouseMoved(k.at(p));
            k.c->mouseDown(k.at(p));
            k.c->mouseDragged(k.at({p.x + d, p.y}));
            k.c->mouseUp(k.at({p.x + d, p.y}));
            break;
        }
        case 4: random() % 2 ? k.c->group() : k.c->ungroup(); break;
        case 5: k.undo.undo(); break;
        case 6: k.undo.redo(); break;
        }
        k.undo.closeEventGroup();
    }
    k.c->clearHover();
}

// Both canvases given the same random tiling and the same random edits: the
// fast path works on one, the rule it must match on the other.
void sameRandomCanvases(Canvas& fast, Canvas& rule, unsigned seed) {
    for (Canvas* k : {&fast, &rule}) {
        std::mt19937 random(seed);
        randomTiling(*k, random);
        randomHistory(*k, random);
    }
}

// Everything the edits may change, tile by tile, as positions.
std::string describe(const ViewController& c) {
    std::map<const Edge*, std::pair<int64_t, size_t>> where;
    for (size_t i = 0; i < c.tiles().size(); ++i)
        for (size_t e = 0; e < c.tiles()[i]->edges().size(); ++e) where[c.tiles()[i]->edges()[e].get()] = {int64_t(i), e};
    const auto place = [&](const std::shared_ptr<Edge>& e) {
        if (!e) return std::string("-");
        const auto it = where.find(e.get());
        return it == where.end() ? std::string("?") : std::to_string(it->second.first) + "." + std::to_string(it->second.second);
    };
    std::string out;
    char line[160];
    for (const auto& t : c.tiles()) {
        std::snprintf(line, sizeof line, "%lld (%.3f %.3f) m%d s%d p%s o%d |", (long long)t->index, t->center().x,
                      t->center().y, int(t->marked), int(t->status()), place(t->parent.lock()).c_str(), t->edgeOffset);
        out += line;
        for (const auto& e : t->edges())
            out += " " + place(e->join.lock()) + "/" + place(e->edge.lock()) + (e->groupJoin ? "g" : "");
        out += "\n";
    }
    out += "moving:";
    for (const auto& t : c.marks().moving()) out += " " + std::to_string(t->index);
    return out;
}

std::vector<bool> marks(const ViewController& c) {
    std::vector<bool> out;
    for (const auto& t : c.tiles()) out.push_back(t->marked);
    return out;
}

// The band's commit as the table gives it: every tile in turn, each test
// reading the marks the turns before it left.
void bandRule(ViewController& c, const Path& path, bool option, bool keep) {
    for (size_t i = 0; i < c.tiles().size(); ++i) {
        const auto t = c.tiles()[i];
        const Vertex centre = t->center();
        const bool inside = path.contains({centre.x, centre.y}, FillRule::nonZero);
        const bool grouped = t->hasGroupJoin();
        if (inside) {
            if (option) {
                if (grouped)
                    t->marked ? c.unmarkGroup(t, false) : c.markGroup(t, false);
                else
                    t->marked ? c.deselectTile(t->index) : c.selectTile(t->index);
            } else {
                grouped ? c.markGroup(t, false) : c.selectTile(t->index);
            }
        } else if (!keep) {
            grouped ? c.unmarkGroup(t, false) : c.deselectTile(t->index);
        }
    }
    c.updateMarkLayer();
}

TEST(FastPaths, RubberBandMarksAsTileByTile) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        Canvas fast, rule;
        sameRandomCanvases(fast, rule, seed);
        ASSERT_EQ(describe(*fast.c), describe(*rule.c)) << "seed " << seed;
        std::mt19937 random(seed * 7919);
        const Vertex a = randomPoint(random), b = randomPoint(random);
        const ModifierFlags release = randomRelease(random);
        const auto before = marks(*fast.c);
        band(fast, a, b, release);
        rule.c->mouseDown(rule.at(a, modifier::function));
        rule.c->mouseDragged(rule.at(b));
        bandRule(*rule.c, rule.c->layers().rubberband()->path(), release & modifier::option,
                 release & (modifier::option | modifier::shift));
        rule.undo.closeEventGroup();
        ASSERT_EQ(marks(*fast.c), marks(*rule.c)) << "seed " << seed;
        EXPECT_TRUE(fast.c->layers().marks()->path() == rule.c->layers().marks()->path()) << "seed " << seed;
        if (marks(*fast.c) != before) {
            // The step undoes to the marks before it, under the rule's name.
            EXPECT_EQ(fast.undo.undoActionName(), rule.undo.undoActionName()) << "seed " << seed;
            fast.undo.undo();
            rule.undo.undo();
            EXPECT_EQ(marks(*fast.c), before) << "seed " << seed;
            EXPECT_EQ(marks(*rule.c), before) << "seed " << seed;
            fast.undo.redo();
            rule.undo.redo();
            EXPECT_EQ(marks(*fast.c), marks(*rule.c)) << "seed " << seed;
            EXPECT_TRUE(fast.c->layers().marks()->path() == rule.c->layers().marks()->path()) << "seed " << seed;
        }
    }
}

// The moving set's marking as written: each grabbed tile's subtree walked
// and revived in turn.
void markingRule(ViewController& c) {
    for (const auto& g : std::vector(c.marks().moving()))
        if (g->parent.expired()) c.reroot(*g);
    const size_t grabbed = c.marks().moving().size();
    for (size_t i = 0; i < grabbed; ++i) {
        Shape& g = *c.marks().moving()[i];
        c.markMoving(g);
        g.setStatus(ShapeStatus::marked);
        c.propagateStatus(g);
    }
    std::vector<std::shared_ptr<Shape>> moving = c.marks().moving();
    for (const auto& t : c.tiles())
        if (t->status() == ShapeStatus::moving) moving.push_back(t);
    c.setMovingTiles(std::move(moving));
}

TEST(FastPaths, MovingSetMarksAsGrabByGrab) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Canvas fast, rule;
        sameRandomCanvases(fast, rule, seed);
        if (fast.c->tiles().empty()) continue;
        // Some of the tiles in a random order, all of them, or all last to
        // first as undoing an addition takes them.
        std::mt19937 random(seed * 104729);
        std::vector<size_t> grab(fast.c->tiles().size());
        for (size_t i = 0; i < grab.size(); ++i) grab[i] = i;
        switch (seed % 3) {
        case 0: std::reverse(grab.begin(), grab.end()); break;
        case 1: std::shuffle(grab.begin(), grab.end(), random); break;
        case 2:
            std::shuffle(grab.begin(), grab.end(), random);
            grab.resize(1 + random() % grab.size());
            break;
        }
        for (Canvas* k : {&fast, &rule}) {
            std::vector<std::shared_ptr<Shape>> moving;
            for (size_t i : grab) moving.push_back(k->c->tiles()[i]);
            k->c->setMovingTiles(std::move(moving));
        }
        fast.c->markMovingTiles();
        markingRule(*rule.c);
        ASSERT_EQ(describe(*fast.c), describe(*rule.c)) << "seed " << seed;
    }
}

// Which template edge each template edge is joined to, the group joins and
// the outline.
std::string describe(const MultiShape& group) {
    std::map<const Edge*, std::pair<size_t, size_t>> where;
    const auto& templates = group.templates();
    for (size_t i = 0; i < templates.size(); ++i)
        for (size_t e = 0; e < templates[i]->edges().size(); ++e) where[templates[i]->edges()[e].get()] = {i, e};
    const auto place = [&](const Edge* e) {
        if (!e) return std::string("-");
        const auto it = where.find(e);
        return it == where.end() ? std::string("?") : std::to_string(it->second.first) + "." + std::to_string(it->second.second);
    };
    std::string out;
    for (const auto& t : templates) {
        for (const auto& e : t->edges())
            out += " " + place(e->join.lock().get()) + "/" + place(e->edge.lock().get()) + (e->groupJoin ? "g" : "");
        out += "\n";
    }
    out += "border:";
    for (const auto& e : group.border()) out += " " + place(e.get());
    char v[64];
    for (const Vertex& p : group.figure()->vertices) {
        std::snprintf(v, sizeof v, " (%.9g %.9g)", p.x, p.y);
        out += v;
    }
    return out;
}

bool touch(const Box& a, const Box& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
           b.min.y <= a.max.y;
}

TEST(FastPaths, CopiedGroupJoinsAsPairByPair) {
    int copied = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        Canvas fast, rule;
        sameRandomCanvases(fast, rule, seed);
        fast.c->copy();
        rule.c->moveSelection();
        if (rule.c->marks().moving().size() < 2) continue;
        std::vector<std::shared_ptr<Shape>> copies;
        for (const auto& t : rule.c->marks().moving()) copies.push_back(t->copy());
        for (const auto& a : copies)
            for (const auto& b : copies)
                if (touch(a->bounds(), b->bounds())) a->joinEdges(*b);
        const auto group = MultiShape::make(copies.front(), copies);
        ASSERT_TRUE(fast.c->multiShape()) << "seed " << seed;
        ASSERT_EQ(describe(*fast.c->multiShape()), describe(*group)) << "seed " << seed;
        ++copied;
    }
    EXPECT_GT(copied, 40);
}

TEST(FastPaths, ColorListAsColourByColour) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Color palette[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {0.f, 0, 0, 1}, {-0.f, 0, 0, 1},
                             {nan, 0, 0, 1}, {1, 1, 1, 0.9f}, {0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 0.99999f},
                             {2, -1, 0.5f, 1}, {0, 0, 0, 0}, {nan, nan, nan, nan}};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Canvas k;
        std::mt19937 random(seed);
        randomTiling(k, random);
        for (const auto& t : k.c->tiles()) t->setShapeColor(palette[random() % std::size(palette)]);
        const auto list = k.c->colorList();
        std::vector<Color> colors;
        for (const auto& t : k.c->tiles())
            if (std::find(colors.begin(), colors.end(), t->shapeColor()) == colors.end()) colors.push_back(t->shapeColor());
        std::stable_sort(colors.begin(), colors.end(), colorPrecedes);
        ColorList expected("Tavrik");
        for (const Color& c : colors) expected.setColor(colorText(c), c);
        ASSERT_EQ(list->allKeys(), expected.allKeys()) << "seed " << seed;
        for (const auto& key : expected.allKeys()) {
            const Color a = *list->colorWithKey(key), b = *expected.colorWithKey(key);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "seed " << seed << " key " << key;
        }
        colorLists().removeList(*list);
    }
}

// A tile's layers that exist, in the order they move, with their container.
std::vector<std::pair<const Layer*, int>> routed(const Shape& t) {
    using L = Shape::LayerName;
    const std::pair<L, int> order[] = {{L::face, 0},    {L::border, 1}, {L::balls, 2},    {L::pattern3, 3},
                                       {L::pattern, 3}, {L::pattern2, 4}, {L::star3, 5},  {L::star, 5},
                                       {L::star2, 6},   {L::angle3, 7}, {L::angle, 7},    {L::angle2, 8}};
    std::vector<std::pair<const Layer*, int>> out;
    for (const auto& [name, k] : order)
        if (const Layer* l = t.existingLayer(name)) out.emplace_back(l, k);
    return out;
}

// What putting the tiles' layers, tile after tile, last in the containers gives.
void expectLayersIn(const std::array<Layer*, 9>& containers, const std::vector<std::shared_ptr<Shape>>& tiles,
                    const std::vector<std::vector<const Layer*>>& before, unsigned seed) {
    auto expected = before;
    for (const auto& t : tiles)
        for (const auto& [l, k] : routed(*t)) {
            for (auto& list : expected) std::erase(list, l);
            expected[size_t(k)].push_back(l);
        }
    for (size_t k = 0; k < containers.size(); ++k) {
        std::vector<const Layer*> now;
        for (const auto& l : containers[k]->sublayers()) {
            now.push_back(l.get());
            EXPECT_EQ(l->superlayer(), containers[k]);
        }
        EXPECT_EQ(now, expected[k]) << "container " << k << ", seed " << seed;
    }
}

std::vector<std::vector<const Layer*>> listsOf(const std::array<Layer*, 9>& containers) {
    std::vector<std::vector<const Layer*>> out;
    for (Layer* c : containers) {
        out.emplace_back();
        for (const auto& l : c->sublayers()) out.back().push_back(l.get());
    }
    return out;
}

// The containers of a drag, named one by one, in the order of the resting ones.
std::array<Layer*, 9> moveContainers(const ViewController& c) {
    const auto& l = c.layers();
    return {l.moveTiles().get(),    l.moveBorders().get(), l.moveBalls().get(), l.movePattern().get(), l.movePattern2().get(),
            l.moveStar().get(),     l.moveStar2().get(),   l.moveAngle().get(), l.moveAngle2().get()};
}

// Dragging the tiles (all of them, whose layers change hands container by
// container, or some) and letting them go: the containers hold what moving
// each tile's layers in turn would leave.
TEST(FastPaths, DraggedLayersMoveAsTileByTile) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Canvas k;
        std::mt19937 random(seed);
        randomTiling(k, random);
        randomHistory(k, random);
        if (k.c->tiles().empty()) continue;
        for (const auto& t : k.c->tiles()) t->marked = seed % 4 != 0 || random() % 2;
        const auto& grabbed = k.c->tiles()[random() % k.c->tiles().size()];
        grabbed->marked = true;
        const Vertex p = grabbed->center();
        k.c->mouseMoved(k.at(p));
        k.c->mouseDown(k.at(p));
        const auto moving = k.c->marks().moving();
        const auto move = moveContainers(*k.c);
        const auto rest = k.c->layers().resting();
        auto restBefore = listsOf(rest);
        const auto moveBefore = listsOf(move);
        k.c->mouseDragged(k.at({p.x + 3, p.y}));
        expectLayersIn(move, moving, moveBefore, seed);
        for (const auto& t : moving)
            for (const auto& [l, c] : routed(*t))
                for (auto& list : restBefore) std::erase(list, l);
        EXPECT_EQ(listsOf(rest), restBefore) << "seed " << seed;
        k.c->mouseUp(k.at({p.x + 3, p.y}));
        expectLayersIn(rest, moving, restBefore, seed);
        for (Layer* c : move) EXPECT_TRUE(c->sublayers().empty()) << "seed " << seed;
    }
}

// The drag of every tile of a large tiling, which is read in runs of tiles:
// handed over whole when each container holds the layers in the tiles'
// order, and moved tile by tile, to the same end, when one layer late in
// the list (or the last) is out of that order.
TEST(FastPaths, EveryTileOfALargeTilingDraggedAsTileByTile) {
    const struct {
        const char* name;
        int misplaced;  // the tile whose face or border goes last in its container; -1 none
        bool border;
    } cases[] = {{"in order", -1, false}, {"a face late in the list", 700, false}, {"the last border", 899, true},
                 {"the first face", 0, false}};
    for (const auto& c : cases) {
        Canvas k;
        std::vector<std::shared_ptr<Shape>> tiles;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y) {
                auto t = squareOn(x, y);
                t->updateLayer();
                tiles.push_back(t);
            }
        k.c->setShapes(tiles);
        k.c->renumberTiles();
        k.c->updateBorder();
        for (const auto& t : k.c->tiles()) t->marked = true;
        if (c.misplaced >= 0) {
            const auto& t = k.c->tiles()[size_t(c.misplaced)];
            const auto& l = c.border ? t->borderLayer() : t->layer();
            l->superlayer()->addSublayer(l);  // last, out of the tiles' order
        }
        const Vertex p = k.c->tiles()[450]->center();
        k.c->mouseMoved(k.at(p));
        k.c->mouseDown(k.at(p));
        const auto moving = k.c->marks().moving();
        ASSERT_EQ(moving.size(), tiles.size()) << c.name;
        const auto move = moveContainers(*k.c);
        const auto rest = k.c->layers().resting();
        auto restBefore = listsOf(rest);
        const auto moveBefore = listsOf(move);
        k.c->mouseDragged(k.at({p.x + 3, p.y}));
        expectLayersIn(move, moving, moveBefore, 0);
        for (const auto& t : moving)
            for (const auto& [l, n] : routed(*t))
                for (auto& list : restBefore) std::erase(list, l);
        EXPECT_EQ(listsOf(rest), restBefore) << c.name;
        for (const auto& list : restBefore) EXPECT_TRUE(list.empty()) << c.name;
    }
}

// A tile's layers by name: whether each exists, and what it draws with.
std::string describeLayers(const ViewController& c) {
    std::map<const Layer*, std::string> where;
    for (const auto* container : c.layers().resting())
        for (size_t i = 0; i < container->sublayers().size(); ++i) where[container->sublayers()[i].get()] = std::to_string(i);
    std::string out;
    char line[256];
    for (const auto& t : c.tiles()) {
        for (int n = 0; n < 12; ++n) {
            const ShapeLayer* l = t->existingLayer(Shape::LayerName(n));
            if (!l) {
                out += "-";
                continue;
            }
            const auto color = [](const std::optional<Color>& k) {
                return k ? std::to_string(k->red) + "," + std::to_string(k->alpha) : std::string("none");
            };
            std::snprintf(line, sizeof line, "[%d %s %s w%g j%d m%g r%d @%s %zu]", n, color(l->fillColor()).c_str(),
                          color(l->strokeColor()).c_str(), l->lineWidth(), int(l->lineJoin()), l->miterLimit(),
                          int(l->fillRule()), where.count(l) ? where.at(l).c_str() : "?", l->path().size());
            out += line;
        }
        out += "\n";
    }
    return out;
}

// A mode shows the layers of its families: made for every tile when a mode
// first shows them, they are what tiles installed in that mode have, in
// the same places.
TEST(FastPaths, LayersMadeWhenAModeShowsThemAsIfMadeFirst) {
    const ShapeMode shapeModes[] = {ShapeMode::polygon, ShapeMode::balls, ShapeMode::ballsPolygon,
                                    ShapeMode::ballsLinePolygon, ShapeMode::smallerBallsLinePolygon};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        const auto mode = *pattern_mode::fromRawValue(1 + int(random() % 15));
        const auto shapeMode = shapeModes[random() % 5];
        Canvas late, first;
        late.c->setPatternMode(PatternMode::shape);
        late.c->setShapeMode(ShapeMode::polygon);
        first.c->setPatternMode(mode);
        first.c->setShapeMode(shapeMode);
        for (Canvas* k : {&late, &first}) {
            std::mt19937 tiling(seed);
            randomTiling(*k, tiling);
        }
        late.c->setPatternMode(mode);
        late.c->setShapeMode(shapeMode);
        ASSERT_EQ(describeLayers(*late.c), describeLayers(*first.c)) << "seed " << seed;
    }
}

// The tile lines as the format gives them: breadth first from the root,
// each line made when its tile is found through the edge it hangs from.
std::string tileLinesRule(Shape& root, const Layer* container) {
    const auto onCanvas = [&](Shape& t) { return t.layer()->superlayer() == container; };
    const auto colours = [](const Shape& t) {
        return "," + colorText(t.fillColor()) + "," + colorText(t.shapeColor()) + "," + colorText(t.fillColor2());
    };
    const auto flags = [](const Shape& t) {
        std::string out;
        bool any = false;
        for (const auto& e : t.edges()) {
            out += e->groupJoin ? ",1" : ",0";
            any = any || e->groupJoin;
        }
        return any ? out : std::string();
    };
    if (!onCanvas(root)) return "";
    std::deque<std::pair<Shape*, std::string>> queue;
    queue.emplace_back(&root, std::to_string(shapes::rawValue(root.figure().tool)) + colours(root) + flags(root) + "\n");
    std::string out;
    long long i = 0;
    while (!queue.empty()) {
        auto [tile, line] = queue.front();
        queue.pop_front();
        out += line;
        const auto& edges = tile->edges();
        for (size_t n = 0; n < edges.size(); ++n) {
            const auto childEdge = edges[n]->edge.lock();
            const auto child = childEdge ? childEdge->shape.lock() : nullptr;
            if (!child || child.get() == tile || child->parent.lock() != edges[n] || !onCanvas(*child)) continue;
            queue.emplace_back(child.get(), std::to_string(i) + "," + std::to_string(n) + "," +
                                                std::to_string(shapes::rawValue(child->figure().tool)) + "," +
                                                std::to_string(child->edgeOffset) + colours(*child) + flags(*child) + "\n");
        }
        ++i;
    }
    return out;
}

TEST(FastPaths, TileLinesAsTheFormatGivesThem) {
    const Color palette[] = {{1, 0, 0, 1}, {0, 0, 0, 0}, {0.5f, 0.25f, 1, 0.9f}, {0.2f, 0.4f, 0.6f, 1}};
    for (unsigned seed = 1; seed <= 80; ++seed) {
        Canvas k;
        std::mt19937 random(seed);
        randomTiling(k, random);
        randomHistory(k, random);
        for (const auto& t : k.c->tiles()) {
            t->setFillColor(palette[random() % 4]);
            t->setShapeColor(palette[random() % 4]);
            t->setFillColor2(palette[random() % 4]);
            // Now and then a tile off the canvas: it and what hangs from it are left out.
            if (random() % 12 == 0) t->layer()->removeFromSuperlayer();
        }
        for (const auto& t : k.c->tiles()) {
            if (!t->parent.expired()) continue;
            EXPECT_EQ(tilesText(*t, k.c->layers().tiles().get()), tileLinesRule(*t, k.c->layers().tiles().get())) << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace tavrik::canvas_testing
