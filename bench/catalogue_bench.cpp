// The whole figure table is built at launch, on the main thread: goal under
// 5 ms for all 334 figures with both patterns and every derived value
// computed (the table finishes each figure before handing it out). Baseline:
// creating the 334 bare figures (name, first edge, the two initial pattern
// moves) without any construction, the least the table can cost.

#include <benchmark/benchmark.h>

#include "tiling/catalogue.h"

namespace {

void BM_BareFigures(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::unique_ptr<tavrik::Figure>> table;
        for (int i = 0; i < tavrik::kShapesCount; ++i)
            table.push_back(std::make_unique<tavrik::Figure>(tavrik::Shapes(i), std::string(tavrik::shapes::displayName(tavrik::Shapes(i)))));
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_BareFigures)->Unit(benchmark::kMicrosecond);

void BM_FigureTable(benchmark::State& state) {
    for (auto _ : state) {
        auto table = tavrik::buildFigureTable();
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_FigureTable)->Unit(benchmark::kMicrosecond);

}  // namespace
