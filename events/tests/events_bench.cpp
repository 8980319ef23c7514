// A year of events at one site: every kind the engine finds, in the default
// mode (the theories) and the precise one (the Swiss Ephemeris).
#include <benchmark/benchmark.h>

#include "events.h"
#include "theories.h"

namespace {

constexpr double kFrom = 2461406.5; // 2027-01-01 0h UT
// Radians, with longitude positive to the west.
const EventSite kBoston{42.36 * kRadPerDeg, 71.06 * kRadPerDeg};

void Year(benchmark::State &state, bool precise, EventKinds kinds) {
  SetOuterTableDirectory(VELORIN_TABLE_DIR);
  // Static, so one opened ephemeris serves every precise run; opening it stays outside the timed
  // loop.
  static SwissEphemeris swe;
  EventSource source;
  if (precise) {
    char error[200];
    if (swe.handle == nullptr && !OpenSwissEphemeris(&swe, error, sizeof error)) {
      state.SkipWithError(error);
      return;
    }
    // With swe null, as in the default mode, FindEvents works from the theories instead.
    source.swe = &swe;
  }
  std::vector<Event> events;
  // FindEvents clears the vector on each pass but its capacity carries over, so later iterations
  // seldom pay for its growth.
  for (auto _ : state) {
    int year = 0;
    FindEvents(kFrom, kFrom + 365.0, kBoston, source, kinds, &events, &year);
    benchmark::DoNotOptimize(events.data());
  }
  // The count left by the last iteration, not a sum over them all.
  state.counters["events"] = static_cast<double>(events.size());
}

// BENCHMARK registers a function taking only the state, so each pairing of mode and kinds has its
// own wrapper.
void BM_YearDefaultKinds(benchmark::State &s) { Year(s, false, kDefaultEventKinds); }
void BM_YearAllKinds(benchmark::State &s) { Year(s, false, kAllEventKinds); }
void BM_YearDefaultKindsPrecise(benchmark::State &s) { Year(s, true, kDefaultEventKinds); }
void BM_YearAllKindsPrecise(benchmark::State &s) { Year(s, true, kAllEventKinds); }

BENCHMARK(BM_YearDefaultKinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearAllKinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearDefaultKindsPrecise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearAllKindsPrecise)->Unit(benchmark::kMillisecond);

} // namespace
