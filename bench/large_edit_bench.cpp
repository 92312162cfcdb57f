// Edits whose cost must grow with what they touch, not with its square, on
// tilings of thousands of squares glued edge to edge (rows hanging from the
// first column, or one long chain). Each sits beside the baseline it is
// judged against, in the same run:
//   - a rubber band over half of a tiling that is one group, beside the
//     same band over the ungrouped tiling;
//   - undoing Select All, beside Select All;
//   - Copy of every tile, placing the copied group beside the tiling and
//     undoing that placement, beside undoing a deletion of every tile (the
//     grid join of a restoration);
//   - the document's colour list of 10,000 distinct colours, beside sorting
//     those colours once;
//   - redoing Delete after Select All on a chain, a grid, and a grid as its
//     document lists it, beside the delete.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "canvas/view_controller.h"
#include "document/tavrik.h"
#include "canvas_support.h"
#include "platform/color_list.h"
#include "platform/undo_manager.h"
#include "tiling/catalogue.h"
#include "tiling/operations.h"

namespace {

using namespace tavrik;

std::shared_ptr<Shape> glue(const std::shared_ptr<Shape>& parent, int parentEdge, int childEdge) {
    auto t = shapes::makeShape(Shapes::square);
    parent->edges()[size_t(parentEdge)]->joinChild(t->edges()[size_t(childEdge)]);
    t->updateTransformation();
    return t;
}

std::shared_ptr<Shape> root() {
    auto t = shapes::makeShape(Shapes::square);
    t->transformation = AffineTransform::scaling(20, 20);
    return t;
}

// Rows of `side` squares, row by row; each row hangs from the first column.
std::vector<std::shared_ptr<Shape>> grid(int count, int side) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int i = 0; i < count; ++i) {
        const int x = i % side;
        if (i == 0)
            tiles.push_back(root());
        else if (x == 0)
            tiles.push_back(glue(tiles[size_t(i - side)], 2, 0));
        else
            tiles.push_back(glue(tiles.back(), 1, 3));
    }
    return tiles;
}

// One row: every square hangs from the one before it.
std::vector<std::shared_ptr<Shape>> chain(int count) { return grid(count, count); }

struct Canvas : bench::EditingCanvas {
    int side = 0;

    Canvas(std::vector<std::shared_ptr<Shape>> tiles, int columns) : side(columns) {
        for (const auto& t : tiles) t->updateLayer();
        controller->setShapes(std::move(tiles));
        controller->renumberTiles();  // as reading a document numbers them
        ready();
    }
    static std::unique_ptr<Canvas> grid(int count) {
        const int side = int(std::ceil(std::sqrt(double(count))));
        return std::make_unique<Canvas>(::grid(count, side), side);
    }
    static std::unique_ptr<Canvas> chain(int count) { return std::make_unique<Canvas>(::chain(count), count); }
    // The grid as a saved document lists it: breadth first from its root.
    static std::unique_ptr<Canvas> read(int count) {
        const int side = int(std::ceil(std::sqrt(double(count))));
        auto tiles = ::grid(count, side);
        auto container = Layer::make();
        for (const auto& t : tiles) container->addSublayer(t->layer());
        Tavrik model;
        model.read(documentText(tiles, container.get(), DocumentSettings{}));
        return std::make_unique<Canvas>(std::move(model.shapes), side);
    }
    static std::unique_ptr<Canvas> make(int count, int layout) {
        return layout == 1 ? chain(count) : layout == 2 ? read(count) : grid(count);
    }
    void selectAll() {
        controller->selectAll(0);
        undo.closeEventGroup();
    }
};

// A band from below the first row to above the last, over the left half of
// the columns, released without a modifier: the tiles outside lose their
// marks, the tiles inside keep or gain them.
void rubberBand(benchmark::State& state, bool grouped) {
    figures();
    const int count = int(state.range(0));
    bool wrong = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto c = Canvas::grid(count);
        c->selectAll();
        if (grouped) {
            c->controller->group();
            c->undo.closeEventGroup();
        }
        const double half = 20.0 * (c->side / 2);
        const double top = 20.0 * ((count + c->side - 1) / c->side);
        state.ResumeTiming();
        c->controller->mouseDown(c->at({-5, -5}, modifier::shift));
        c->controller->mouseDragged(c->at({half, top + 5}));
        c->controller->mouseUp(c->at({half, top + 5}));
        c->undo.closeEventGroup();
        state.PauseTiming();
        // The group takes the turn of its last member, which lies outside.
        const int64_t marked = c->controller->selectedShapeCount();
        wrong = wrong || (grouped ? marked != 0 : marked == 0 || marked == count);
        c.reset();
        state.ResumeTiming();
    }
    if (wrong) state.SkipWithError("the marks are not what the band leaves");
}
void BM_BandOverOneGroup(benchmark::State& s) { rubberBand(s, true); }
void BM_BandUngrouped(benchmark::State& s) { rubberBand(s, false); }
BENCHMARK(BM_BandOverOneGroup)->Arg(1600)->Arg(3600)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BandUngrouped)->Arg(1600)->Arg(3600)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The loop of the rows below: `prepare` makes the canvas and `check` names
// what came out wrong (or gives null), both untimed, around the timed `act`.
template <class Prepare, class Act, class Check>
void timedEdit(benchmark::State& state, Prepare prepare, Act act, Check check) {
    figures();
    const char* failure = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Canvas> c = prepare();
        state.ResumeTiming();
        act(*c);
        state.PauseTiming();
        if (const char* wrong = check(*c)) failure = wrong;
        c.reset();
        state.ResumeTiming();
    }
    if (failure) state.SkipWithError(failure);
}

const char* nothingToCheck(const Canvas&) { return nullptr; }

// A grid of the row's size with every tile marked.
std::unique_ptr<Canvas> markedGrid(const benchmark::State& state) {
    auto c = Canvas::grid(int(state.range(0)));
    c->selectAll();
    return c;
}

void BM_SelectAll(benchmark::State& state) {
    timedEdit(
        state, [&] { return Canvas::grid(int(state.range(0))); }, [](Canvas& c) { c.selectAll(); }, nothingToCheck);
}
BENCHMARK(BM_SelectAll)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoSelectAll(benchmark::State& state) {
    timedEdit(
        state, [&] { return markedGrid(state); }, [](Canvas& c) { c.undo.undo(); },
        [](const Canvas& c) {
            return c.controller->hasSelectedShapes() || !c.controller->layers().marks()->path().isEmpty() ? "marks left"
                                                                                                  : nullptr;
        });
}
BENCHMARK(BM_UndoSelectAll)->Arg(4900)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline of the copy rows: a deletion of every tile undone, which
// joins the restored tiles through a grid of their boxes.
void BM_UndoDeleteAll(benchmark::State& state) {
    timedEdit(
        state,
        [&] {
            auto c = markedGrid(state);
            c->controller->deleteSelection();
            c->undo.closeEventGroup();
            return c;
        },
        [](Canvas& c) { c.undo.undo(); },
        [&](const Canvas& c) { return c.controller->tiles().size() != size_t(state.range(0)) ? "tiles missing" : nullptr; });
}
BENCHMARK(BM_UndoDeleteAll)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyAll(benchmark::State& state) {
    timedEdit(
        state, [&] { return markedGrid(state); },
        [](Canvas& c) {
            c.controller->copy();
            c.undo.closeEventGroup();
        },
        [](const Canvas& c) {
            return !c.controller->multiShape() || c.controller->multiShape()->border().empty() ? "no group outline" : nullptr;
        });
}
BENCHMARK(BM_CopyAll)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The copied group as a candidate glued by the left edge of its first tile
// to the right edge of the tiling's first row: it lies beside the tiling.
std::shared_ptr<NeighborModel> groupBesideTheTiling(Canvas& c) {
    const auto& group = *c.controller->multiShape();
    const auto& first = group.templates().front();
    int offset = -1;
    for (size_t k = 0; k < group.border().size(); ++k)
        if (group.border()[k] == first->edges()[3]) offset = int(k);
    if (offset < 0) return nullptr;
    const auto& tile = c.controller->tiles()[size_t(c.side - 1)];
    const auto& edge = tile->edges()[1];
    return gluedCandidates(group.figure(), parentEdgeMap(*edge, tile->transformation), edge, offset, 1).front();
}

void placeGroup(benchmark::State& state, bool undo) {
    figures();
    const int count = int(state.range(0));
    const char* failure = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        auto c = Canvas::grid(count);
        c->selectAll();
        c->controller->copy();
        c->undo.closeEventGroup();
        auto candidate = groupBesideTheTiling(*c);
        if (!candidate) {
            state.SkipWithError("no edge of the group on its first tile's left");
            break;
        }
        if (!undo) state.ResumeTiming();
        c->controller->place(Shape::fromModel(candidate));
        c->controller->commitAddedTiles();
        c->undo.closeEventGroup();
        if (undo) {
            state.ResumeTiming();
            c->undo.undo();
        }
        state.PauseTiming();
        if (c->controller->tiles().size() != size_t(undo ? count : 2 * count)) failure = "wrong tile count";
        c.reset();
        state.ResumeTiming();
    }
    if (failure) state.SkipWithError(failure);
}
void BM_PlaceCopiedGroup(benchmark::State& s) { placeGroup(s, false); }
void BM_UndoPlacedGroup(benchmark::State& s) { placeGroup(s, true); }
BENCHMARK(BM_PlaceCopiedGroup)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoPlacedGroup)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every tile its own colour.
void paintDistinct(Canvas& c) {
    const auto& tiles = c.controller->tiles();
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->setShapeColor({float(i % 100) / 100, float(i / 100 % 100) / 100, float(i / 10000) / 10, 1});
}

void BM_SortColors(benchmark::State& state) {
    figures();
    auto c = Canvas::grid(int(state.range(0)));
    paintDistinct(*c);
    for (auto _ : state) {
        std::vector<Color> colors;
        for (const auto& t : c->controller->tiles()) colors.push_back(t->shapeColor());
        std::stable_sort(colors.begin(), colors.end(), colorPrecedes);
        benchmark::DoNotOptimize(colors.data());
    }
}
BENCHMARK(BM_SortColors)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ColorList(benchmark::State& state) {
    figures();
    auto c = Canvas::grid(int(state.range(0)));
    paintDistinct(*c);
    const char* failure = nullptr;
    for (auto _ : state) {
        auto list = makeColorList(c->controller->tiles(), "Tavrik");
        if (list->count() != size_t(state.range(0))) failure = "colours missing";
    }
    if (failure) state.SkipWithError(failure);
}
BENCHMARK(BM_ColorList)->Arg(10000)->Unit(benchmark::kMillisecond);

const char* const kLayouts[] = {"grid", "chain", "grid read from its text"};

// Select All, Delete, undo: the state both rows start from.
std::unique_ptr<Canvas> deletedAndBack(int count, int layout) {
    auto c = Canvas::make(count, layout);
    c->selectAll();
    c->controller->deleteSelection();
    c->undo.closeEventGroup();
    c->undo.undo();
    return c;
}

const char* tilesLeft(const Canvas& c) { return c.controller->tiles().empty() ? nullptr : "tiles left"; }

void BM_DeleteAfterSelectAll(benchmark::State& state) {
    timedEdit(
        state,
        [&] {
            auto c = Canvas::make(int(state.range(0)), int(state.range(1)));
            c->selectAll();
            return c;
        },
        [](Canvas& c) {
            c.controller->deleteSelection();
            c.undo.closeEventGroup();
        },
        tilesLeft);
    state.SetLabel(kLayouts[state.range(1)]);
}

void BM_RedoDelete(benchmark::State& state) {
    timedEdit(
        state, [&] { return deletedAndBack(int(state.range(0)), int(state.range(1))); }, [](Canvas& c) { c.undo.redo(); },
        tilesLeft);
    state.SetLabel(kLayouts[state.range(1)]);
}

// Both rows on the same sizes and layouts, so each redo sits beside its delete.
void deleteRows(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{2500, 5000, 10000, 20000}, {1}})
        ->Args({10000, 0})
        ->Args({100000, 2})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}
BENCHMARK(BM_DeleteAfterSelectAll)->Apply(deleteRows);
BENCHMARK(BM_RedoDelete)->Apply(deleteRows);

}  // namespace
