// Building figures with both patterns, as the figure table does at launch.
// Baseline: the outline walk alone (setDividends), so the ratio shows what
// the strapwork construction adds.

#include <benchmark/benchmark.h>

#include "tiling/figure.h"

namespace {

using tavrik::Figure;
using tavrik::Shapes;

void BM_RegularOutlinesOnly(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 3; n <= 42; ++n) {
            Figure f(Shapes(0), "Regular");
            f.setDividends(std::vector<int>(size_t(n), 1));
            benchmark::DoNotOptimize(f.vertices.data());
        }
    }
}
BENCHMARK(BM_RegularOutlinesOnly)->Unit(benchmark::kMicrosecond);

void BM_RegularFiguresWithPatterns(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 3; n <= 42; ++n) {
            Figure f(Shapes(0), "Regular");
            f.setDividends(std::vector<int>(size_t(n), 1));
            f.pattern->update(f.vertices, f, Figure::defaultPatternAngle, 0);
            f.starPattern->update(f.vertices, f, Figure::defaultStarPatternAngle, 0);
            benchmark::DoNotOptimize(f.pattern->pathElements.data());
        }
    }
}
BENCHMARK(BM_RegularFiguresWithPatterns)->Unit(benchmark::kMicrosecond);

// The figure table's share: its regular polygons (7 to 20 sides as the
// catalogue has them) with both patterns.
void BM_CatalogueRegularPolygons(benchmark::State& state) {
    const int sides[] = {7, 8, 9, 10, 12, 15, 18, 20};
    for (auto _ : state) {
        for (int n : sides) {
            Figure f(Shapes(0), "Regular");
            f.setDividends(std::vector<int>(size_t(n), 1));
            f.pattern->update(f.vertices, f, Figure::defaultPatternAngle, 0);
            f.starPattern->update(f.vertices, f, Figure::defaultStarPatternAngle, 0);
            benchmark::DoNotOptimize(f.pattern->pathElements.data());
        }
    }
}
BENCHMARK(BM_CatalogueRegularPolygons)->Unit(benchmark::kMicrosecond);

}  // namespace
