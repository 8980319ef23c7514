// The cost of the clock's tick: an ordinary one, and the first of a new
// local date, when the clock makes the day's Cubic.Eph itself (forty body
// evaluations, the fit, the atomic write) or re-reads the file another
// program wrote.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "process_run.h"
#include "velorin_uf.h"


namespace {

DATETIME fixedNow;
void FixedClock(DATETIME *dt) { *dt = fixedNow; }

DATETIME At(int d, int h) {
  DATETIME dt{};
  dt.year = 2026;
  dt.month = 12;
  dt.day = static_cast<BYTE>(d);
  dt.hours = static_cast<BYTE>(h);
  dt.timezone = 300;
  return dt;
}

// A working directory with the site and, when withTable, TABLE.LBR.
struct Work {
  TempDir dir;
  std::filesystem::path old = std::filesystem::current_path();
  explicit Work(bool withTable, const char *zone = "5") {
    std::filesystem::current_path(dir.path());
    WriteWholeFile(dir / "Velorin.Dat", std::string(zone) + "\n71W14\n42N23\n");
    if (withTable) std::filesystem::copy_file(VELORIN_TABLE_LBR, dir / "TABLE.LBR");
    UfSetClockSource(FixedClock);
    fixedNow = At(21, 12);
    UfInitVelorin();
  }
  ~Work() {
    UfSetClockSource(nullptr);
    UfForgetEphemeris();
    std::filesystem::current_path(old);
  }
};

void BM_OrdinaryTick(benchmark::State &state) {
  Work w(true);
  ClockTexts texts;
  for (auto _ : state) {
    const SiteNow now = UfSiteNow();
    UfTick(&now, &texts);
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(BM_OrdinaryTick);

// The same with a named zone: its local time and offset at the tick's
// instant and the start of its local day, from the zone's rules.
void BM_OrdinaryTickNamedZone(benchmark::State &state) {
  Work w(true, "America/New_York");
  ClockTexts texts;
  for (auto _ : state) {
    const SiteNow now = UfSiteNow();
    UfTick(&now, &texts);
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(BM_OrdinaryTickNamedZone);

// Every tick falls on another date than the last: each makes a Cubic.Eph.
void BM_DateChangeTickPrepares(benchmark::State &state) {
  Work w(true);
  ClockTexts texts;
  int day = 21;
  for (auto _ : state) {
    day = day == 21 ? 22 : 21;
    fixedNow = At(day, 0);
    const SiteNow now = UfSiteNow();
    UfTick(&now, &texts);
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(BM_DateChangeTickPrepares)->Unit(benchmark::kMillisecond);

} // namespace
