// The neighbour search and edge linking. Each benchmark sits beside its
// baseline: the parallel linking beside the serial loop it must equal, the
// group's candidates beside building the group, all kinds on one edge beside
// one kind.

#include <benchmark/benchmark.h>

#include <cmath>

#include "tiling/catalogue.h"
#include "tiling/edge_linking.h"
#include "tiling/multi_shape.h"
#include "tiling/operations.h"

namespace {

using namespace tavrik;

std::shared_ptr<Figure> unitSquare() {
    static auto f = [] {
        auto s = std::make_shared<Figure>(Shapes::square, "Square");
        s->setDividends({1, 1, 1, 1});
        return s;
    }();
    return f;
}

std::shared_ptr<Shape> squareAt(int x, int y) {
    auto s = Shape::make(unitSquare());
    s->transformation = AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::translation(20.0 * x, 20.0 * y));
    return s;
}

std::vector<std::shared_ptr<Shape>> grid(int count) {
    const int side = int(std::ceil(std::sqrt(double(count))));
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int i = 0; i < count; ++i) tiles.push_back(squareAt(i % side, i / side));
    return tiles;
}

void candidatesOnOneEdge(benchmark::State& state, std::vector<Shapes> kinds) {
    figures();
    const auto tile = squareAt(0, 0);
    const auto map = parentEdgeMap(*tile->edges()[1], tile->transformation);
    size_t made = 0;
    for (auto _ : state) {
        for (Shapes k : kinds) {
            const auto& f = figures().pointer(k);
            auto list = gluedCandidates(f, map, tile->edges()[1], 0, f->variantCount);
            made += list.size();
            benchmark::DoNotOptimize(list.data());
        }
    }
    state.counters["candidates"] = benchmark::Counter(double(made), benchmark::Counter::kIsRate);
}

void BM_OneKindOnOneEdge(benchmark::State& state) { candidatesOnOneEdge(state, {Shapes::rhombus}); }
BENCHMARK(BM_OneKindOnOneEdge)->Unit(benchmark::kMicrosecond);

void BM_AllKindsOnOneEdge(benchmark::State& state) { candidatesOnOneEdge(state, shapes::all()); }
BENCHMARK(BM_AllKindsOnOneEdge)->Unit(benchmark::kMicrosecond);

void BM_BuildGroupOf100(benchmark::State& state) {
    for (auto _ : state) {
        auto tiles = grid(100);
        linkEdgesSerially(tiles);
        auto group = MultiShape::make(tiles[0], tiles);
        benchmark::DoNotOptimize(group.get());
    }
}
BENCHMARK(BM_BuildGroupOf100)->Unit(benchmark::kMicrosecond);

void BM_CandidatesOfGroupOf100(benchmark::State& state) {
    auto tiles = grid(100);
    linkEdgesSerially(tiles);
    auto group = MultiShape::make(tiles[0], tiles);
    const auto& snapshot = group->figure();
    const auto edge = squareAt(-5, 0);
    const auto map = parentEdgeMap(*edge->edges()[0], edge->transformation);
    for (auto _ : state) {
        auto list = gluedCandidates(snapshot, map, edge->edges()[0], 0, snapshot->variantCount);
        for (auto& c : list) benchmark::DoNotOptimize(c->border().data());  // what the hover test reads first
    }
    state.counters["offsets"] = double(snapshot->variantCount);
}
BENCHMARK(BM_CandidatesOfGroupOf100)->Unit(benchmark::kMicrosecond);

void linking(benchmark::State& state, bool parallel) {
    const int count = int(state.range(0));
    // Freeing is not part of the linking. The list lives outside the loop:
    // letting its own buffer go inside the timed part would have the
    // allocator merge the chunks of every tile freed just before, which
    // takes about as long as a parallel linking.
    std::vector<std::shared_ptr<Shape>> tiles;
    for (auto _ : state) {
        state.PauseTiming();
        tiles = grid(count);
        state.ResumeTiming();
        if (parallel) {
            linkEdgesInParallel(tiles);
        } else {
            linkEdgesSerially(tiles);
        }
        state.PauseTiming();
        tiles.clear();
        state.ResumeTiming();
    }
}

// The loop as first written: every ordered pair of tiles, box test, join.
void BM_LinkAllPairsSerially(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto tiles = grid(count);
        state.ResumeTiming();
        for (const auto& t : tiles) t->bounds();
        for (const auto& ti : tiles) {
            const Box& a = ti->bounds();
            for (const auto& tj : tiles) {
                const Box& b = tj->bounds();
                if (a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y)
                    tj->joinEdges(*ti);
            }
        }
        state.PauseTiming();
        tiles.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LinkAllPairsSerially)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LinkSerially(benchmark::State& state) { linking(state, false); }
void BM_LinkInParallel(benchmark::State& state) { linking(state, true); }
BENCHMARK(BM_LinkSerially)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinkInParallel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
