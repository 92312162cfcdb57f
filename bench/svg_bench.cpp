// The SVG of a 100,000-tile model beside its floor: formatting the same
// placement numbers with std::to_chars and nothing else.

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "document/tavrik.h"
#include "glued_grid.h"
#include "tiling/catalogue.h"

namespace {

using namespace tavrik;

constexpr int kColumns = 400, kRows = 250;

// The glued grid as a model, counted.
Tavrik& squareGrid() {
    static Tavrik model = [] {
        Tavrik m;
        m.shapes = bench::gluedSquareGrid(kColumns, kRows);
        m.counts.fill(0);
        m.counts[size_t(shapes::rawValue(Shapes::square))] = int64_t(m.shapes.size());
        return m;
    }();
    return model;
}

void writeSvg(benchmark::State& state, PatternMode mode) {
    Tavrik& model = squareGrid();
    model.settings.patternMode = mode;
    size_t bytes = 0;
    for (auto _ : state) {
        model.borderEdges.clear();  // as a model read from text has it
        const std::string text = model.svg();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["tiles"] = double(model.shapes.size());
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_SvgOfSquareGrid(benchmark::State& state) { writeSvg(state, PatternMode::shape); }
BENCHMARK(BM_SvgOfSquareGrid)->Unit(benchmark::kMillisecond);

// Every layer: shapes, pattern lines with rosettes, double lines and crossing marks.
void BM_SvgOfSquareGridAllLayers(benchmark::State& state) { writeSvg(state, PatternMode::shapeAndPattern2); }
BENCHMARK(BM_SvgOfSquareGridAllLayers)->Unit(benchmark::kMillisecond);

// The floor: the six placement numbers of every tile, formatted into one string.
void BM_PlacementNumbersBaseline(benchmark::State& state) {
    const Tavrik& model = squareGrid();
    for (auto _ : state) {
        std::string out;
        out.reserve(model.shapes.size() * 120);
        char buffer[32];
        for (const auto& tile : model.shapes) {
            const AffineTransform& t = tile->transformation;
            for (double v : {0.05 * t.a, 0.05 * t.b, 0.05 * t.c, 0.05 * t.d, t.tx, t.ty}) {
                const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
                out.append(buffer, r.ptr);
                out += ',';
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlacementNumbersBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
