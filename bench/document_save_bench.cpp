// Saving a 10,000-tile document in place, the way autosave does (its text,
// a temporary file beside the target, the rename), beside the baseline of
// building the same text in memory only.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "document/qt/tavrik_document.h"
#include "figures/registration.h"

namespace {

using namespace tavrik;

// A row of squares with a column hanging from each: 100 × 100 tiles.
QByteArray tenThousandTiles() {
    QByteArray text = "Tavrik 0.4\n12,FF0000FF,FFFFFFE5,00AAAA00\n";
    int line = 0;
    int rowTile = 0;
    for (int x = 0; x < 100; ++x) {
        if (x > 0) {
            text += QByteArray::number(rowTile) + ",1,12,3,FF0000FF,FFFFFFE5,00AAAA00\n";
            rowTile = ++line;
        }
        int below = rowTile;
        for (int y = 1; y < 100; ++y) {
            text += QByteArray::number(below) + ",2,12,0,00FF00FF,FFFFFFE5,00AAAA00\n";
            below = ++line;
        }
    }
    return text + "patternMode: 5\n";
}

struct Fixture {
    QTemporaryDir dir;
    TavrikDocument document;
    Fixture() {
        QString reason;
        document.readFromData(tenThousandTiles(), &reason);
        document.saveToPath(dir.filePath(QStringLiteral("large.tavrik")));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_DocumentTextInMemory(benchmark::State& state) {
    Document& d = fixture().document.document();
    for (auto _ : state) benchmark::DoNotOptimize(d.makeData());
    state.counters["tiles"] = double(d.model.size());
}
BENCHMARK(BM_DocumentTextInMemory)->Unit(benchmark::kMillisecond);

void BM_SaveInPlace(benchmark::State& state) {
    TavrikDocument& doc = fixture().document;
    double width = 2;
    for (auto _ : state) {
        doc.document().setLineWidth(width += 1);  // an edit, so that autosave writes
        doc.document().undoManager()->closeEventGroup();
        if (!doc.autosave()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveInPlace)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
