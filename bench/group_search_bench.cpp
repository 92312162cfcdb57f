// The search for a copied group's candidates. A tiling of 200 pentagons is
// grown with the canvas, every tile copied into the group, and the pointer
// moved beside the tiling. Each benchmark sits beside its baseline, the same
// move with the pentagon kind selected instead of the group:
//
// - FirstMove: the move queues the searches of the border edges near the
//   pointer, the queue (its thread already running) computes them, and the
//   hover test picks among what arrived. Between moves the candidates are
//   dropped, so each move finds nothing computed. `heapMB` is the memory the
//   move's candidates hold once it is done.
// - WarmMove: the pointer goes back and forth between two spots whose
//   candidates and verdicts are there already.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "canvas_support.h"
#include "platform/undo_manager.h"
#include "tiling/catalogue.h"
#include "tiling/operations.h"

namespace {

using namespace tavrik;

double heapInUse() { return double(mallinfo2().uordblks); }

Vertex start(const Edge& e) {
    const auto tile = e.shape.lock();
    const Point p = tile->transformation.apply({e.vertex.x, e.vertex.y});
    return {p.x, p.y};
}

Vertex end(const Edge& e) { return start(*e.next.lock()); }

// A canvas grown from one pentagon: at each step a border edge drawn at
// random takes the first pentagon that does not overlap the tiling, if any.
struct GrownCanvas {
    bench::Host host;
    HeldScheduler* scheduler = nullptr;
    UndoManager undo;
    std::shared_ptr<ViewController> canvas;

    explicit GrownCanvas(size_t count) {
        auto held = std::make_unique<HeldScheduler>();
        scheduler = held.get();
        canvas = ViewController::make(&host, std::move(held));
        canvas->viewDidLoad();
        canvas->selectTools({});  // the growth searches by itself; chosen before undo is kept
        canvas->setUndoManager(&undo);
        auto root = shapes::makeShape(Shapes::pentagon);
        root->transformation = AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale);
        root->updateLayer();
        canvas->setShapes({root});
        canvas->updateBorder();
        const auto& figure = figures().pointer(Shapes::pentagon);
        std::mt19937 random(32);  // the engine's output is the same everywhere
        while (canvas->tiles().size() < count) {
            const auto& edges = canvas->borderSearch().edges();
            const auto& edge = edges[random() % edges.size()];
            const auto tile = edge->shape.lock();
            for (auto& c : gluedCandidates(figure, parentEdgeMap(*edge, tile->transformation), edge, 0, figure->variantCount)) {
                if (canvas->overlapsBorder(*c)) continue;
                canvas->place(Shape::fromModel(c));
                canvas->commitAddedTiles();
                break;
            }
        }
        undo.removeAllActions();
        scheduler->runAll();
        canvas->updateTransform(false, 1);
    }

    Point window(Vertex v) const { return canvas->layers().tiles()->toRoot().apply({v.x, v.y}); }
    void move(Vertex v) { canvas->mouseMoved(MouseEvent{window(v), 0, 0, 1}); }

    // Copies every tile into the group and selects the group kind alone.
    void copyAll() {
        canvas->selectAll(0);
        canvas->hoverHitTest(canvas->tiles().front()->center());
        canvas->copy();
        canvas->selectAll(modifier::option);
        canvas->clearHover();
        undo.removeAllActions();
    }

    // A canvas point 10 points outside the middle of the border edge at the
    // given rank from the left.
    Vertex beside(size_t rank) const {
        auto edges = canvas->borderSearch().edges();
        std::stable_sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) {
            return start(*a).x + end(*a).x < start(*b).x + end(*b).x;
        });
        const Edge& e = *edges[std::min(rank, edges.size() - 1)];
        const Vertex a = start(e), b = end(e);
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        return {(a.x + b.x) / 2 + 10 * dy / l, (a.y + b.y) / 2 - 10 * dx / l};
    }

    // Drops the candidates of the kind from the border edges.
    void dropCandidates(Shapes kind) {
        if (kind == Shapes::multi) {
            canvas->cancelNeighborOperations();
        } else {
            for (const auto& e : canvas->borderSearch().edges()) e->neighbors->remove(kind);
        }
        scheduler->runAll();  // what was cancelled is only dropped
    }
};

GrownCanvas& pentagons() {
    static GrownCanvas* grown = [] {
        figures();
        auto* g = new GrownCanvas(200);
        g->copyAll();
        return g;
    }();
    return *grown;
}

void firstMove(benchmark::State& state, Shapes kind) {
    auto& g = pentagons();
    g.canvas->selectTools({kind});
    g.undo.removeAllActions();
    const Vertex spot = g.beside(0);
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.dropCandidates(kind);
        g.canvas->clearHover();
        const double before = heapInUse();
        state.ResumeTiming();
        g.move(spot);
        g.scheduler->runAll();
        state.PauseTiming();
        heap = std::max(heap, heapInUse() - before);
        state.ResumeTiming();
    }
    if (!std::dynamic_pointer_cast<NeighborModel>(g.canvas->hovered()))
        state.SkipWithError("no candidate under the pointer");
    state.counters["heapMB"] = heap / 1e6;
    state.counters["tiles"] = double(g.canvas->tiles().size());
    state.counters["outline"] = double(g.canvas->multiShape()->figure()->vertices.size());
    g.dropCandidates(kind);
}

void warmMove(benchmark::State& state, Shapes kind) {
    auto& g = pentagons();
    g.canvas->selectTools({kind});
    g.undo.removeAllActions();
    const Vertex a = g.beside(0), b = g.beside(4);
    for (Vertex v : {a, b, a, b}) {
        g.move(v);
        g.scheduler->runAll();
    }
    bool flip = false;
    for (auto _ : state) {
        g.move(flip ? a : b);
        flip = !flip;
        g.scheduler->runAll();  // nothing left to compute
    }
    if (!std::dynamic_pointer_cast<NeighborModel>(g.canvas->hovered()))
        state.SkipWithError("no candidate under the pointer");
    g.dropCandidates(kind);
}

void BM_FirstMove_Pentagon(benchmark::State& s) { firstMove(s, Shapes::pentagon); }
void BM_FirstMove_GroupOf200Pentagons(benchmark::State& s) { firstMove(s, Shapes::multi); }
void BM_WarmMove_Pentagon(benchmark::State& s) { warmMove(s, Shapes::pentagon); }
void BM_WarmMove_GroupOf200Pentagons(benchmark::State& s) { warmMove(s, Shapes::multi); }
BENCHMARK(BM_FirstMove_Pentagon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstMove_GroupOf200Pentagons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmMove_Pentagon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmMove_GroupOf200Pentagons)->Unit(benchmark::kMillisecond);

}  // namespace
