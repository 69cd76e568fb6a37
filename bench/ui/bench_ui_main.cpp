// The benchmarks of the program with its windows: one application object,
// offscreen unless a platform is named, then the registered benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ZarnApplication.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ZarnApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
