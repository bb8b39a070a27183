// Every benchmark program's entry: the game's classes are in the field table before the first run.
#include <benchmark/benchmark.h>

#include "game/Classes.h"

int main(int argc, char** argv) {
    game::registerClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
