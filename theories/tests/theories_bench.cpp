// The work of one epoch of the preparer: all ten theories, with the read of
// TABLE.LBR (the one the build makes) that the outer planets need.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "theories.h"

namespace {

void RunEpoch(double T) {
  double lon[10];
  benchmark::DoNotOptimize(TheoryLongitudes(T * 36525.0 + 2415020.0, lon));
  benchmark::DoNotOptimize(lon);
}

void BM_AllTheoriesOneEpoch(benchmark::State &state) {
  std::filesystem::current_path(VELORIN_TABLE_DIR);
  double T = 1.2436; // 2024
  for (auto _ : state) {
    RunEpoch(T);
    T += 1.0 / 36525.0;
  }
}
BENCHMARK(BM_AllTheoriesOneEpoch)->Unit(benchmark::kMicrosecond);

// The same without the outer planets' file read: the series alone.
void BM_SeriesOneEpoch(benchmark::State &state) {
  double T = 1.2436;
  for (auto _ : state) {
    const double U = TimeU(T);
    BodyRecord moon, mercury, venus, mars, pluto;
    MoonPos(T, &moon);
    Nutation(U);
    SunPos(U, &SunRecord);
    MercuryPos(U, &mercury);
    VenusPos(U, &venus);
    MarsPos(U, &mars);
    PlutoPos(T, &pluto);
    benchmark::DoNotOptimize(moon.GeoLong + mercury.GeoLong + venus.GeoLong + mars.GeoLong +
                             pluto.GeoLong);
    T += 1.0 / 36525.0;
  }
}
BENCHMARK(BM_SeriesOneEpoch)->Unit(benchmark::kMicrosecond);

} // namespace
