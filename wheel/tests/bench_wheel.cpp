// One complete UFAGPIHOUSEWHEEL call through librotula.so into an image
// presentation space: the sample chart at 96 dpi and a crowded one at 192.
#include <cstring>

#include <benchmark/benchmark.h>

#include "gpi.h"
#include "rotula.h"

namespace {

// The chart of a Midheaven, an Ascendant, cusps 11, 12, 2, 3 and the ten
// bodies, all in arc-seconds.
ChartPositions Chart(LONG mc, LONG asc, const LONG (&cusps)[4], const LONG (&bodies)[10]) {
  ChartPositions chart;
  std::memset(&chart, 0, sizeof chart);
  chart.MCPos = mc;
  chart.AscPos = asc;
  std::memcpy(chart.CuspPos, cusps, sizeof cusps);
  std::memcpy(chart.BodyPos, bodies, sizeof bodies);
  return chart;
}

// Draws chart once an iteration, centred in a width x height image of
// pelsPerMetre, with the radius the clock picks for 800 x 600 pels at
// 96 dpi (158 mm / 2 - 5).
void DrawWheels(benchmark::State &state, LONG width, LONG height, LONG pelsPerMetre,
                const ChartPositions &chart) {
  const LONG res[2] = {pelsPerMetre, pelsPerMetre};
  const POINTL centre{width / 2, height / 2};
  HPS hps = PsCreateImage(width, height, pelsPerMetre, pelsPerMetre);
  PsSetFontName(hps, "10.Courier Bold");
  for (auto _ : state) {
    GpiSetColor(hps, CLR_DARKBLUE);
    benchmark::DoNotOptimize(UFAGPIHOUSEWHEEL(hps, res, &centre, 74, &chart));
  }
  PsDestroy(hps);
}

// The sample chart (J2000.0 bodies), 800 x 600 pels at 96 dpi.
void BM_HouseWheel(benchmark::State &state) {
  DrawWheels(state, 800, 600, 3780,
             Chart(760320, 995400, {846000, 921600, 1141200, 1292400},
                   {1009328, 803966, 978801, 869637, 1180668, 90911, 145424, 1133313, 1091495,
                    905237}));
}
BENCHMARK(BM_HouseWheel)->Unit(benchmark::kMicrosecond);

// The crowded case, 1600 x 1200 pels at 192 dpi: the cusps of a polar site
// within 10 degrees and six bodies within 4, so that labels are turned and
// symbols moved.
void BM_CrowdedHouseWheel(benchmark::State &state) {
  DrawWheels(state, 1600, 1200, 7559,
             Chart(100 * 3600, 104 * 3600,
                   {101 * 3600, 102 * 3600 + 1800, 106 * 3600, 108 * 3600 + 1800},
                   {280 * 3600, 281 * 3600, 282 * 3600, 279 * 3600 + 1800, 283 * 3600,
                    280 * 3600 + 1800, 40 * 3600, 314 * 3600, 303 * 3600, 251 * 3600}));
}
BENCHMARK(BM_CrowdedHouseWheel)->Unit(benchmark::kMicrosecond);

} // namespace
