// The document text of a 100,000-tile tiling, each direction beside a
// baseline that only formats (or parses) the same numbers with to_chars
// (from_chars): the integers and colour words of every tile line. And a line
// of 200 MB read beside finding its end.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "document/tavrik.h"
#include "document/text_values.h"
#include "tiling/catalogue.h"

namespace {

using namespace tavrik;

struct Document {
    std::shared_ptr<Layer> container = Layer::make();
    std::vector<std::shared_ptr<Shape>> tiles;
    std::string text;
};

// A grid of squares as a tree: a row glued edge to edge, a column up from each.
const Document& document() {
    static const Document doc = [] {
        Document d;
        const int side = 317;
        std::vector<std::shared_ptr<Shape>> row;
        auto add = [&](const std::shared_ptr<Shape>& t) {
            d.container->addSublayer(t->layer());
            d.tiles.push_back(t);
        };
        auto root = shapes::makeShape(Shapes::square);
        root->transformation = AffineTransform::scaling(20, 20);
        add(root);
        std::shared_ptr<Shape> previous = root;
        for (int x = 0; x < side && int(d.tiles.size()) < 100000; ++x) {
            if (x > 0) {
                auto t = shapes::makeShape(Shapes::square);
                previous->edges()[1]->joinChild(t->edges()[3]);
                t->updateTransformation();
                add(t);
                previous = t;
            }
            std::shared_ptr<Shape> below = previous;
            for (int y = 1; y < side && int(d.tiles.size()) < 100000; ++y) {
                auto t = shapes::makeShape(Shapes::square);
                below->edges()[2]->joinChild(t->edges()[0]);
                t->updateTransformation();
                t->setFillColor({float(x % 256) / 255, float(y % 256) / 255, 0.5f, 1});
                add(t);
                below = t;
            }
        }
        d.text = documentText(d.tiles, d.container.get(), DocumentSettings{});
        return d;
    }();
    return doc;
}

void BM_FormatBaseline(benchmark::State& state) {
    const auto& d = document();
    for (auto _ : state) {
        std::string out;
        out.reserve(d.text.size());
        char buffer[32];
        for (size_t i = 0; i < d.tiles.size(); ++i) {
            for (long long v : {(long long)i, 2LL, 12LL, 0LL}) {
                out.append(buffer, std::to_chars(buffer, buffer + 32, v).ptr);
                out += ',';
            }
            for (uint32_t c : {0x00AAAAFFu, 0xFFFFFFE5u, 0x00AAAA00u}) {
                out.append(buffer, std::to_chars(buffer, buffer + 32, c, 16).ptr);
                out += ',';
            }
            out += '\n';
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FormatBaseline)->Unit(benchmark::kMillisecond);

void BM_WriteText(benchmark::State& state) {
    const auto& d = document();
    for (auto _ : state) {
        std::string text = documentText(d.tiles, d.container.get(), DocumentSettings{});
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["tiles"] = double(d.tiles.size());
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);

void BM_ParseBaseline(benchmark::State& state) {
    const auto& d = document();
    for (auto _ : state) {
        long long sum = 0;
        const char* p = d.text.data();
        const char* end = p + d.text.size();
        while (p < end) {
            long long v = 0;
            const auto r = std::from_chars(p, end, v, 16);
            sum += v;
            p = r.ptr == p ? p + 1 : r.ptr + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ParseBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadText(benchmark::State& state) {
    const auto& d = document();
    for (auto _ : state) {
        Tavrik model;
        model.read(d.text);
        benchmark::DoNotOptimize(model.shapes.data());
        state.PauseTiming();
        model.shapes.clear();  // freeing the tiles is not reading
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond)->Iterations(3);

// A file with one line of 200 MB of commas after its root tile: reading it,
// beside the least any reader does, finding where its lines end. The
// counter is how far reading raised the process's peak memory.
const std::string& commaText() {
    static const std::string text = "Tavrik 0.4\n12\n" + std::string(200'000'000, ',') + "\npatternMode: 1\n";
    return text;
}

double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_ScanLineOfCommas(benchmark::State& state) {
    const std::string& text = commaText();
    for (auto _ : state) {
        size_t lines = 0;
        for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', size_t(text.data() + text.size() - p)))); ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ScanLineOfCommas)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadLineOfCommas(benchmark::State& state) {
    const std::string& text = commaText();
    const double before = peakMegabytes();
    for (auto _ : state) {
        Tavrik model;
        model.read(text);
        if (model.shapes.size() != 1) state.SkipWithError("the root tile is not read");
        benchmark::DoNotOptimize(model.shapes.data());
    }
    state.counters["peak_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_ReadLineOfCommas)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
