// One chart computation of a clock tick: CalcPlanets at the default site.
#include <benchmark/benchmark.h>

#include "terr.h"

static void BM_CalcPlanets(benchmark::State &state) {
  TerrData terr{};
  TimeData time{};
  InitTerr(&terr, &time);
  double hours = 12.0;
  for (auto _ : state) {
    CalcPlanets(1, 1, 2000, hours, &terr, &time);
    benchmark::DoNotOptimize(terr);
    hours += 1.0 / 900.0; // one 4-second tick
  }
}
BENCHMARK(BM_CalcPlanets);
