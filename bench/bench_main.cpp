// The main of the benchmark programs: the program's start, as every Tavrik
// program makes it, then Google Benchmark's own.

#include <benchmark/benchmark.h>

#include "figures/registration.h"

int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
