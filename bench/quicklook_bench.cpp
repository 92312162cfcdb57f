// A thumbnail and a preview of a 10,000-tile document (the most a thumbnail
// reads) beside their baseline: reading the same text and writing its SVG,
// which every request does before it draws anything.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "document/tavrik.h"
#include "quicklook/plugin/generator.h"
#include "tiling/catalogue.h"

namespace {

using namespace tavrik;

// Squares in rows of 100, each row glued to the top of the one below.
const std::string& documentPath() {
    static const std::string path = [] {
        std::string text = "Tavrik 0.4\n12\n";
        int index = 0;
        for (int y = 0; y < 100; ++y) {
            const int rowStart = index;
            for (int x = 1; x < 100; ++x) {
                text += std::to_string(x == 1 ? rowStart : index) + (x == 1 ? ",1,12,0\n" : ",2,12,0\n");
                index = index + 1;
            }
            if (y < 99) text += std::to_string(rowStart) + ",2,12,0\n", ++index;
        }
        text += "patternMode: 1\nbackgroundColor: F0E0C0FF\n";
        const std::string p = "/tmp/tavrik-quicklook-bench.tavrik";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return p;
    }();
    return path;
}

std::string documentText() {
    std::ifstream in(documentPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadAndSvg(benchmark::State& state) {
    figures();
    const std::string text = documentText();
    for (auto _ : state) {
        Tavrik model;
        ql::readDocument(model, text, ql::RequestKind::thumbnail);
        benchmark::DoNotOptimize(model.svg());
        state.counters["tiles"] = double(model.shapes.size());
    }
}
BENCHMARK(BM_ReadAndSvg)->Unit(benchmark::kMillisecond);

void BM_Request(benchmark::State& state, ql::RequestKind kind) {
    figures();
    for (auto _ : state) {
        ql::Request request(kind, documentPath(), {256, 256});
        ql::generate(kind, request, documentPath().c_str(), request.maxSize());
        if (!request.result()) state.SkipWithError("nothing drawn");
        benchmark::DoNotOptimize(request.result());
    }
}
BENCHMARK_CAPTURE(BM_Request, thumbnail256, ql::RequestKind::thumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Request, preview, ql::RequestKind::preview)->Unit(benchmark::kMillisecond);

}  // namespace
