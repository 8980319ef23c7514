// One complete UFAGPIHOUSEWHEEL call through librotula.so into an
// 800 x 600 image presentation space at 96 dpi (3780 pels per metre).
#include <cstring>

#include <benchmark/benchmark.h>

#include "gpi.h"
#include "rotula.h"

namespace {

void BM_HouseWheel(benchmark::State &state) {
  const LONG res[2] = {3780, 3780};
  const POINTL centre{400, 300};
  HPS hps = PsCreateImage(800, 600, res[0], res[1]);
  PsSetFontName(hps, "10.Courier Bold");
  // The sample chart (J2000.0 bodies), radius as the clock picks it for
  // 800 x 600 pels: 158 mm / 2 - 5.
  ChartPositions chart;
  std::memset(&chart, 0, sizeof chart);
  chart.AscPos = 995400;
  chart.MCPos = 760320;
  const LONG cusps[4] = {846000, 921600, 1141200, 1292400};
  const LONG bodies[10] = {1009328, 803966, 978801, 869637, 1180668,
                           90911,   145424, 1133313, 1091495, 905237};
  std::memcpy(chart.CuspPos, cusps, sizeof cusps);
  std::memcpy(chart.BodyPos, bodies, sizeof bodies);
  for (auto _ : state) {
    GpiSetColor(hps, CLR_DARKBLUE);
    benchmark::DoNotOptimize(UFAGPIHOUSEWHEEL(hps, res, &centre, 74, &chart));
  }
  PsDestroy(hps);
}
BENCHMARK(BM_HouseWheel)->Unit(benchmark::kMicrosecond);

// The crowded case at 192 dpi (7559 pels per metre), 1600 x 1200 pels: the
// cusps of a polar site within 10 degrees and six bodies within 4, so that
// labels are turned and symbols moved.
void BM_CrowdedHouseWheel(benchmark::State &state) {
  const LONG res[2] = {7559, 7559};
  const POINTL centre{800, 600};
  HPS hps = PsCreateImage(1600, 1200, res[0], res[1]);
  PsSetFontName(hps, "10.Courier Bold");
  ChartPositions chart;
  std::memset(&chart, 0, sizeof chart);
  chart.MCPos = 100 * 3600;
  chart.AscPos = 104 * 3600;
  const LONG cusps[4] = {101 * 3600, 102 * 3600 + 1800, 106 * 3600, 108 * 3600 + 1800};
  const LONG bodies[10] = {280 * 3600, 281 * 3600, 282 * 3600, 279 * 3600 + 1800, 283 * 3600,
                           280 * 3600 + 1800, 40 * 3600, 314 * 3600, 303 * 3600, 251 * 3600};
  std::memcpy(chart.CuspPos, cusps, sizeof cusps);
  std::memcpy(chart.BodyPos, bodies, sizeof bodies);
  for (auto _ : state) {
    GpiSetColor(hps, CLR_DARKBLUE);
    benchmark::DoNotOptimize(UFAGPIHOUSEWHEEL(hps, res, &centre, 74, &chart));
  }
  PsDestroy(hps);
}
BENCHMARK(BM_CrowdedHouseWheel)->Unit(benchmark::kMicrosecond);

} // namespace
