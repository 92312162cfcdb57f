// The canvas controller on large documents. Each benchmark runs on 10,000
// tiles beside its baseline, the same work on 100 tiles of the same layout,
// so the ratio shows what the size costs: a warm pointer move (hover test
// and neighbour search, candidates already computed), placing and committing
// a tile, and installing 100,000 tiles beside linking their edges alone.

#include <benchmark/benchmark.h>

#include <cmath>

#include "canvas/view_controller.h"
#include "canvas_support.h"
#include "platform/operation_queue.h"
#include "platform/undo_manager.h"
#include "tiling/catalogue.h"
#include "tiling/edge_linking.h"
#include "tiling/operations.h"

namespace {

using namespace tavrik;

using bench::Host;
using bench::tile;

// Runs what is queued when asked; otherwise drops it (the warm state: every
// candidate near the pointer is there already, and a real queue would skip them).
class BenchScheduler : public NeighborScheduler {
public:
    bool keep = true;
    void run() {
        for (auto& op : held_) queue_.addOperation(op);
        held_.clear();
        queue_.waitUntilAllOperationsAreFinished();
    }
    void addOperation(std::shared_ptr<Operation> operation) override {
        if (keep) held_.push_back(std::move(operation));
    }
    void cancelAllOperations() override {
        for (auto& op : held_) op->cancel();
    }
    void cancelOperations(const std::function<bool(const Operation&)>& matching) override {
        for (auto& op : held_)
            if (matching(*op)) op->cancel();
    }
    void setResultsReady(std::function<void()>) override {}

private:
    std::vector<std::shared_ptr<Operation>> held_;
    OperationQueue queue_{"bench", 1};
};

enum class Layout { squareGrid, hexagonal, sparse };

std::vector<std::shared_ptr<Shape>> document(Layout layout, int count) {
    const int side = int(std::ceil(std::sqrt(double(count))));
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int i = 0; i < count; ++i) {
        const int a = i % side, b = i / side;
        switch (layout) {
        case Layout::squareGrid: tiles.push_back(tile(Shapes::square, 20.0 * a, 20.0 * b)); break;
        case Layout::sparse: tiles.push_back(tile(Shapes::square, 60.0 * a, 60.0 * b)); break;
        case Layout::hexagonal:
            tiles.push_back(tile(Shapes::honeycomb, 30.0 * a, 20 * std::sqrt(3.0) * (b + 0.5 * (a % 2))));
            break;
        }
    }
    return tiles;
}

// Two canvas points beside the tiling's border, in different candidates.
std::pair<Vertex, Vertex> pointerSpots(Layout layout) {
    switch (layout) {
    case Layout::squareGrid: return {{-10, 50}, {-10, 70}};
    case Layout::hexagonal: return {{-20, 1}, {-20, 35}};  // centres of two cells left of the first column
    case Layout::sparse: return {{30, 10}, {30, 70}};
    }
    return {};
}

struct Canvas {
    Host host;
    BenchScheduler* scheduler = nullptr;
    UndoManager undo;
    std::shared_ptr<ViewController> controller;

    Canvas(Layout layout, int count) {
        auto s = std::make_unique<BenchScheduler>();
        scheduler = s.get();
        controller = ViewController::make(&host, std::move(s));
        controller->viewDidLoad();
        // Before the undo manager: choosing the tool is no step to undo.
        controller->selectTools({layout == Layout::hexagonal ? Shapes::honeycomb : Shapes::square});
        controller->setUndoManager(&undo);
        controller->setShapes(document(layout, count));
        controller->updateBorder();
        controller->updateTransform(false, 1);
        // Warm: the candidates near both spots computed, their verdicts cached.
        const auto [a, b] = pointerSpots(layout);
        for (Vertex v : {a, b}) {
            move(v);
            scheduler->run();
            move(v);
        }
        scheduler->keep = false;
    }
    Point window(Vertex v) const { return controller->layers().tiles()->toRoot().apply({v.x, v.y}); }
    void move(Vertex v) { controller->mouseMoved(MouseEvent{window(v), 0, 0, 1}); }
};

void pointerMove(benchmark::State& state, Layout layout, int count) {
    figures();
    Canvas canvas(layout, count);
    const auto [a, b] = pointerSpots(layout);
    bool flip = false;
    for (auto _ : state) {
        canvas.move(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(canvas.controller->hovered());
    }
    if (!std::dynamic_pointer_cast<NeighborModel>(canvas.controller->hovered()))
        state.SkipWithError("no candidate under the pointer");
}

// The same move with the production scheduler: each move hands its
// operations to the canvas's own queue thread, which finds the candidates there.
void pointerMoveOnTheQueue(benchmark::State& state, int count) {
    figures();
    Host host;
    auto canvas = ViewController::make(&host);
    canvas->viewDidLoad();
    canvas->selectTools({Shapes::square});
    canvas->setShapes(document(Layout::squareGrid, count));
    canvas->updateBorder();
    canvas->updateTransform(false, 1);
    const auto [a, b] = pointerSpots(Layout::squareGrid);
    const auto move = [&](Vertex v) {
        canvas->mouseMoved(MouseEvent{canvas->layers().tiles()->toRoot().apply({v.x, v.y}), 0, 0, 1});
    };
    for (int i = 0; i < 50; ++i) {  // warm: let the queue compute both spots
        move(a);
        move(b);
        MainThreadQueue::shared().drain();
    }
    bool flip = false;
    for (auto _ : state) {
        move(flip ? a : b);
        flip = !flip;
        MainThreadQueue::shared().drain();
    }
    canvas->windowWillClose();
}
void BM_SquareGrid_PointerMoveOnTheQueue_100(benchmark::State& s) { pointerMoveOnTheQueue(s, 100); }
void BM_SquareGrid_PointerMoveOnTheQueue_10000(benchmark::State& s) { pointerMoveOnTheQueue(s, 10000); }
BENCHMARK(BM_SquareGrid_PointerMoveOnTheQueue_100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SquareGrid_PointerMoveOnTheQueue_10000)->Unit(benchmark::kMicrosecond);

// Places the candidate under the pointer and commits it, undoing each
// placement outside the timing; false when there is no candidate.
bool placeAndUndo(benchmark::State& state, Canvas& canvas) {
    const auto candidate = std::dynamic_pointer_cast<NeighborModel>(canvas.controller->hovered());
    if (!candidate) {
        state.SkipWithError("no candidate under the pointer");
        return false;
    }
    for (auto _ : state) {
        canvas.controller->place(Shape::fromModel(candidate));
        canvas.controller->commitAddedTiles();
        canvas.undo.closeEventGroup();
        state.PauseTiming();
        canvas.undo.undo();
        canvas.undo.removeAllActions();
        state.ResumeTiming();
    }
    return true;
}

void placeAndCommit(benchmark::State& state, Layout layout, int count) {
    figures();
    Canvas canvas(layout, count);
    const auto spot = pointerSpots(layout).first;
    canvas.move(spot);
    if (!placeAndUndo(state, canvas)) return;
    state.counters["tiles"] = double(canvas.controller->tiles().size());
    state.counters["border"] = double(canvas.controller->borderSearch().edges().size());
}

// Placing where the strapwork and its crossing marks are shown.
void placeWithPattern(benchmark::State& state, int count) {
    figures();
    Canvas canvas(Layout::squareGrid, count);
    canvas.controller->setPatternMode(PatternMode::shapeAndPattern);
    const auto spot = pointerSpots(Layout::squareGrid).first;
    canvas.scheduler->keep = true;
    canvas.move(spot);
    canvas.scheduler->run();
    canvas.scheduler->keep = false;
    canvas.controller->clearHover();
    canvas.move(spot);
    placeAndUndo(state, canvas);
}
void BM_SquareGrid_PlaceWithPattern_100(benchmark::State& s) { placeWithPattern(s, 100); }
void BM_SquareGrid_PlaceWithPattern_10000(benchmark::State& s) { placeWithPattern(s, 10000); }
BENCHMARK(BM_SquareGrid_PlaceWithPattern_100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SquareGrid_PlaceWithPattern_10000)->Unit(benchmark::kMicrosecond);

void install(benchmark::State& state, bool wholeCanvas) {
    figures();
    for (auto _ : state) {
        state.PauseTiming();
        auto tiles = document(Layout::squareGrid, 100000);
        Host host;
        auto canvas = ViewController::make(&host, std::make_unique<BenchScheduler>());
        canvas->viewDidLoad();
        state.ResumeTiming();
        if (wholeCanvas) {
            canvas->setShapes(std::move(tiles));
            canvas->updateBorder();
            canvas->updateTransform(false, 1);
        } else {
            linkEdgesInParallel(tiles);
        }
        state.PauseTiming();
        canvas.reset();
        tiles.clear();
        state.ResumeTiming();
    }
}

#define CANVAS_PAIR(name, layout)                                                                            \
    void BM_##name##_PointerMove_100(benchmark::State& s) { pointerMove(s, layout, 100); }                   \
    void BM_##name##_PointerMove_10000(benchmark::State& s) { pointerMove(s, layout, 10000); }               \
    void BM_##name##_PlaceAndCommit_100(benchmark::State& s) { placeAndCommit(s, layout, 100); }             \
    void BM_##name##_PlaceAndCommit_10000(benchmark::State& s) { placeAndCommit(s, layout, 10000); }         \
    BENCHMARK(BM_##name##_PointerMove_100)->Unit(benchmark::kMicrosecond);                                   \
    BENCHMARK(BM_##name##_PointerMove_10000)->Unit(benchmark::kMicrosecond);                                 \
    BENCHMARK(BM_##name##_PlaceAndCommit_100)->Unit(benchmark::kMicrosecond);                                \
    BENCHMARK(BM_##name##_PlaceAndCommit_10000)->Unit(benchmark::kMicrosecond);

CANVAS_PAIR(SquareGrid, Layout::squareGrid)
CANVAS_PAIR(Hexagonal, Layout::hexagonal)
CANVAS_PAIR(Sparse, Layout::sparse)

void BM_Install100000_LinkingOnly(benchmark::State& s) { install(s, false); }
void BM_Install100000_Canvas(benchmark::State& s) { install(s, true); }
BENCHMARK(BM_Install100000_LinkingOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Install100000_Canvas)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
