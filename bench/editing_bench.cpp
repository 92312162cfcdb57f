// Editing on large tilings. Each benchmark runs on 10,000 tiles beside its
// baseline, the same work on 100 tiles of the same layout, so the ratio
// shows what the size costs: one drag step of a grabbed selection, Select
// All then Delete, and undoing that deletion.

#include <benchmark/benchmark.h>

#include <cmath>

#include "canvas/view_controller.h"
#include "canvas_support.h"
#include "platform/undo_manager.h"
#include "tiling/catalogue.h"

namespace {

using namespace tavrik;


// A square grid whose parent tree runs along the rows, the rows hanging
// from the first column: every tile has a parent but the first.
struct Canvas : bench::EditingCanvas {
    int side = 0;

    explicit Canvas(int count) {
        side = int(std::ceil(std::sqrt(double(count))));
        std::vector<std::shared_ptr<Shape>> tiles;
        for (int i = 0; i < count; ++i) {
            auto t = bench::tile(Shapes::square, 20.0 * (i % side), 20.0 * (i / side));
            t->updateLayer();
            tiles.push_back(t);
        }
        controller->setShapes(tiles);
        const auto& s = controller->tiles();
        for (int i = 1; i < count; ++i) {
            const int parent = i % side ? i - 1 : i - side;
            for (const auto& e : s[size_t(i)]->edges()) {
                auto j = e->join.lock();
                if (!j || j->shape.lock() != s[size_t(parent)]) continue;
                s[size_t(i)]->parent = j;
                s[size_t(i)]->edgeOffset = e->index();
                j->edge = e;
                break;
            }
        }
        ready();
    }
};

// One step of a drag of every tile, after the first (which moves the layers).
void dragStep(benchmark::State& state, int count) {
    figures();
    Canvas c(count);
    c.controller->selectAll(0);
    c.undo.closeEventGroup();
    const Vertex grab{10, 10};
    c.controller->mouseMoved(c.at(grab));
    c.controller->mouseDown(c.at(grab));
    c.controller->mouseDragged(c.at({15, 10}));
    if (c.controller->marks().moving().size() != size_t(count)) state.SkipWithError("not every tile grabbed");
    bool flip = false;
    for (auto _ : state) {
        // Between the no-op and the copy zone: the zone changes at every step.
        c.controller->mouseDragged(c.at(flip ? Vertex{15, 10} : Vertex{40, 30}));
        flip = !flip;
    }
    c.controller->mouseDragged(c.at({40, 30}));
    if (c.controller->dragAction() != DragAction::copy) state.SkipWithError("the drag did not reach the copy zone");
    c.controller->mouseUp(c.at({15, 10}));
}
void BM_DragStep_100(benchmark::State& s) { dragStep(s, 100); }
void BM_DragStep_10000(benchmark::State& s) { dragStep(s, 10000); }
BENCHMARK(BM_DragStep_100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_10000)->Unit(benchmark::kMicrosecond);

// The first step of that drag: the tiles' layers move into the move layer.
void firstDragStep(benchmark::State& state, int count) {
    figures();
    Canvas c(count);
    c.controller->selectAll(0);
    c.undo.closeEventGroup();
    const Vertex grab{10, 10};
    for (auto _ : state) {
        state.PauseTiming();
        c.controller->mouseMoved(c.at(grab));
        c.controller->mouseDown(c.at(grab));
        state.ResumeTiming();
        c.controller->mouseDragged(c.at({15, 10}));
        state.PauseTiming();
        c.controller->mouseUp(c.at({15, 10}));
        c.undo.closeEventGroup();
        state.ResumeTiming();
    }
}
void BM_FirstDragStep_100(benchmark::State& s) { firstDragStep(s, 100); }
void BM_FirstDragStep_10000(benchmark::State& s) { firstDragStep(s, 10000); }
BENCHMARK(BM_FirstDragStep_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDragStep_10000)->Unit(benchmark::kMillisecond);

void selectAllDelete(benchmark::State& state, int count) {
    figures();
    for (auto _ : state) {
        state.PauseTiming();
        Canvas c(count);
        state.ResumeTiming();
        c.controller->selectAll(0);
        c.undo.closeEventGroup();
        c.controller->deleteSelection();
        c.undo.closeEventGroup();
        benchmark::DoNotOptimize(c.controller->tiles().size());
        state.PauseTiming();
        const bool left = !c.controller->tiles().empty();
        state.ResumeTiming();
        if (left) {
            state.SkipWithError("tiles left");
            break;
        }
    }
}
void BM_SelectAllDelete_100(benchmark::State& s) { selectAllDelete(s, 100); }
void BM_SelectAllDelete_10000(benchmark::State& s) { selectAllDelete(s, 10000); }
BENCHMARK(BM_SelectAllDelete_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllDelete_10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void undoDelete(benchmark::State& state, int count) {
    figures();
    for (auto _ : state) {
        state.PauseTiming();
        Canvas c(count);
        c.controller->selectAll(0);
        c.undo.closeEventGroup();
        c.controller->deleteSelection();
        c.undo.closeEventGroup();
        state.ResumeTiming();
        c.undo.undo();
        state.PauseTiming();
        const bool missing = c.controller->tiles().size() != size_t(count);
        state.ResumeTiming();
        if (missing) {
            state.SkipWithError("tiles missing");
            break;
        }
    }
}
void BM_UndoDelete_100(benchmark::State& s) { undoDelete(s, 100); }
void BM_UndoDelete_10000(benchmark::State& s) { undoDelete(s, 10000); }
BENCHMARK(BM_UndoDelete_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDelete_10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
