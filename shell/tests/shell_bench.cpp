// The clock's work per tick and per wheel paint, on the headless backend
// with the real windows: one UfUpdateClock without and with the body
// update, one in the precise mode, and one paint of the wheel window at its
// default size. The clock moves 4 s a tick, as the window's does, so that
// each tick changes the texts a real one changes.
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "temp_dir.h"
#include "pmbackend.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

// A system clock on 21 December 2026 at 4 h west, from 06:00 local: each
// MovingClockTick moves it by one tick of the window's timer (4 s), back
// to 06:00 after 18:00 so that the date, and with it the day's cubics,
// stays the same.
constexpr int kTickSeconds = 4, kFirstSecond = 6 * 3600, kLastSecond = 18 * 3600;
int g_localSecond = kFirstSecond; // s since the local midnight
void MovingClock(DATETIME *dt) {
  *dt = DATETIME{};
  dt->year = 2026, dt->month = 12, dt->day = 21, dt->weekday = 1;
  dt->hours = static_cast<BYTE>(g_localSecond / 3600);
  dt->minutes = static_cast<BYTE>(g_localSecond / 60 % 60);
  dt->seconds = static_cast<BYTE>(g_localSecond % 60);
  dt->timezone = 240;
}
void MovingClockTick() {
  g_localSecond += kTickSeconds;
  if (g_localSecond >= kLastSecond) g_localSecond = kFirstSecond;
}

struct Clock {
  test_support::WorkingTempDir dir;
  Clock() {
    std::filesystem::copy_file(VELORIN_HELP_LIBRARY, dir / "Velorin.Hlp");
    std::filesystem::copy_file(VELORIN_TABLE_LBR, dir / "TABLE.LBR");
    g_localSecond = kFirstSecond;
    UfSetClockSource(MovingClock);
    PmSelectBackend(PM_BACKEND_HEADLESS);
    VelorinStartup();
  }
  ~Clock() {
    VelorinShutdown();
    UfSetClockSource(nullptr);
  }
  void Drain() {
    QMSG q;
    while (WinGetMsg(habMainTask, &q, 0, 0, 0)) WinDispatchMsg(habMainTask, &q);
  }
};

void UpdateClock(benchmark::State &state, bool bodies) {
  Clock c;
  auto *pgp = static_cast<PGPFPARMS>(WinQueryWindowPtr(hwndMainWindow, QWL_USER));
  for (auto _ : state) {
    PlanetCounter = bodies ? 1 : 5;
    UfUpdateClock(pgp);
    state.PauseTiming();
    c.Drain(); // the wheel's repaint request is not part of the tick
    MovingClockTick();
    state.ResumeTiming();
  }
}

void BM_UpdateClock(benchmark::State &state) { UpdateClock(state, false); }
void BM_UpdateClockWithBodies(benchmark::State &state) { UpdateClock(state, true); }
// The precise tick: the library's nutation, the apparent sidereal time and
// converged cusps.
void BM_UpdateClockPrecise(benchmark::State &state) {
  if (!UfOpenPrecise()) {
    state.SkipWithError("no Swiss Ephemeris");
    return;
  }
  clockMode.precise = true;
  UpdateClock(state, false);
  clockMode.precise = false;
}

// The tick with the details view open: the chart's meaning read and its
// 36 lines set (the planetary hour kept between ticks, as it is while an
// hour lasts), in both modes.
void TickWithDetails(benchmark::State &state, bool precise) {
  if (precise && !UfOpenPrecise()) {
    state.SkipWithError("no Swiss Ephemeris");
    return;
  }
  clockMode.precise = precise;
  Clock c;
  ShowDetailsWindow();
  c.Drain();
  auto *pgp = static_cast<PGPFPARMS>(WinQueryWindowPtr(hwndMainWindow, QWL_USER));
  for (auto _ : state) {
    PlanetCounter = 5;
    UfUpdateClock(pgp);
    UpdateDetailsWindow();
    state.PauseTiming();
    c.Drain();
    MovingClockTick();
    state.ResumeTiming();
  }
  clockMode.precise = false;
}
void BM_TickWithDetails(benchmark::State &state) { TickWithDetails(state, false); }
void BM_TickWithDetailsPrecise(benchmark::State &state) { TickWithDetails(state, true); }

// The wheel's paint with the aspect lines.
void BM_PaintWheelWithAspectLines(benchmark::State &state) {
  Clock c;
  UfSetAspectLines(true);
  for (auto _ : state) WinInvalidateRect(hwndWndWheel, nullptr, kTrue);
  UfSetAspectLines(false);
}

void BM_PaintWheelWindow(benchmark::State &state) {
  Clock c;
  SWP swp{};
  WinQueryWindowPos(hwndWndWheel, &swp);
  state.SetLabel(std::to_string(swp.cx) + "x" + std::to_string(swp.cy) + " pels");
  for (auto _ : state) WinInvalidateRect(hwndWndWheel, nullptr, kTrue); // painted at once
}

// One press of a time key, as the window takes it: the key's message, the
// step (a day: that day's cubics prepared in memory; a minute: the same
// day's), the update of every text and the wheel's repaint, all within the
// frame the press is shown in.
void TimeKeyStep(benchmark::State &state, USHORT flags) {
  Clock c;
  int n = 0;
  for (auto _ : state) {
    PmHeadlessKey(hwndFrameMainWindow, (n++ / 50) % 2 ? VK_LEFT : VK_RIGHT, 0, flags);
    c.Drain();
  }
  UfShowNow();
}
void BM_TimeKeyDay(benchmark::State &state) { TimeKeyStep(state, KC_ALT); }
void BM_TimeKeyMinute(benchmark::State &state) { TimeKeyStep(state, KC_CTRL); }

} // namespace

BENCHMARK(BM_TimeKeyDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeKeyMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateClock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateClockWithBodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateClockPrecise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWheelWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWithDetails)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWithDetailsPrecise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWheelWithAspectLines)->Unit(benchmark::kMicrosecond);
