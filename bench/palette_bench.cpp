// The tile palette's refresh after a recount: all nine categories rebuilt
// from the catalogue's kept measures, titles included. Beside it the
// baseline of one stable sort of the catalogue by edges and smallest angle,
// so the ratio reads as "a refresh costs this many catalogue sorts".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "chrome/palette_categories.h"

namespace {

using namespace tavrik;

const std::vector<KindMeasure>& kinds() {
    static const std::vector<KindMeasure> k = kindMeasures(catalogueMeasureRows());
    return k;
}

struct Canvas {
    std::vector<int> counts = std::vector<int>(334, 0);
    std::vector<Shapes> recent;
    Canvas() {
        for (int raw = 1; raw <= 333; raw += 5) counts[size_t(raw)] = raw % 7;
        for (int i = 0; i < 333; i += 11) recent.push_back(Shapes(i));
    }
};

void BM_PaletteRefresh(benchmark::State& state) {
    const Canvas canvas;
    const Usage usage{canvas.counts, canvas.recent};
    PaletteCategories palette;
    for (auto _ : state) {
        palette.updateItems(kinds(), &usage);
        palette.updateSectionNames(kinds(), &usage);
        benchmark::DoNotOptimize(palette.items.data());
    }
}
BENCHMARK(BM_PaletteRefresh)->Unit(benchmark::kMicrosecond);

void BM_Baseline_OneCatalogueSort(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<const KindMeasure*> v;
        v.reserve(kinds().size());
        for (const KindMeasure& k : kinds()) v.push_back(&k);
        std::stable_sort(v.begin(), v.end(), [](const KindMeasure* a, const KindMeasure* b) {
            if (a->edges != b->edges) return a->edges < b->edges;
            if (a->angle != b->angle) return a->angle < b->angle;
            return a->caseIndex() < b->caseIndex();
        });
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_Baseline_OneCatalogueSort)->Unit(benchmark::kMicrosecond);

}  // namespace
