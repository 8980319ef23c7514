// One reading of the clock without a display: printed, or drawn into a
// picture of the window.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart_json.h"
#include "pmbackend.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

// The order must match the indexes of ClockTexts::bodies, as ReadingText() pairs the two by
// position.
const char *const kBodyLabels[kBodyCount] = {"Sun",     "Moon",   "Mercury", "Venus",
                                             "Mars",    "Jupiter", "Saturn", "Uranus",
                                             "Neptune", "Pluto"};

} // namespace

// Used by --print and by --follow, which adds the empty line itself. Label and value are separated
// by a tab, one pair a line.
std::string ReadingText(const ClockTexts &t) {
  std::string text = std::string(t.clock) + "\n";
  const struct {
    const char *label, *value;
  } rows[] = {{"Sid Time", t.sidTime}, {"MC", t.mc},         {"11th House", t.cusp11},
              {"12th House", t.cusp12}, {"Asc", t.asc},       {"2nd House", t.cusp2},
              {"3rd House", t.cusp3}};
  for (const auto &r : rows) text += std::string(r.label) + "\t" + r.value + "\n";
  for (int i = 0; i < kBodyCount; ++i)
    text += std::string(kBodyLabels[i]) + "\t" + t.bodies[i] + "\n";
  return text;
}

void PrintReading(const ClockTexts &t) { std::fputs(ReadingText(t).c_str(), stdout); }

// Takes no reading as argument but draws on the clock's shared state, so the clock must have been
// computed first: VelorinPrint() and FollowTicks() both do so before they call it.
std::string ChartJsonLine() {
  ChartReading chart;
  UfReadChart(&chart);
  const DATETIME &local = UfLastInstant().local;
  // The fields are filled by position. Angles are turned from radians into degrees, and Ramc
  // further into hours at 15 degrees an hour: 90 degrees give 6.0.
  ChartJsonContext context{terrData.Latitude * kDegPerRad,
                           terrData.Longitude * kDegPerRad,
                           timeData.TimeZone,
                           UfSiteZoneName(),
                           clockMode.precise,
                           terrData.Ramc * kDegPerRad / 15.0,
                           local.year,
                           local.month,
                           local.day,
                           local.hours,
                           local.minutes,
                           local.seconds};
  return ChartJson(chart, context) + "\n";
}

int VelorinPrint(bool json) {
  UfInitVelorin();
  const SiteNow now = UfSiteNow();
  ClockTexts t;
  // The precise mode can have failed in the initialisation already or fail in the computation,
  // hence a test before and after it.
  if (!UfPreciseFailed()) UfComputeClock(&now, true, &t);
  if (UfPreciseFailed()) return 1; // its notice given; nothing printed
  if (json) std::fputs(ChartJsonLine().c_str(), stdout);
  else PrintReading(t);
  return 0; // a failed standard output is the caller's to report
}

namespace {

// Runs the messages that are waiting, on the headless backend.
void DrainQueue() {
  QMSG qmsg;
  while (WinGetMsg(habMainTask, &qmsg, 0, 0, 0)) WinDispatchMsg(habMainTask, &qmsg);
}

} // namespace

int VelorinSnapshot(const char *path, LONG cx, LONG cy, LONG dpi) {
  PmSelectBackend(PM_BACKEND_HEADLESS);
  // An inch is 0.0254 m, so 96 dots per inch give 3779.5, rounded to 3780.
  const LONG ppm = static_cast<LONG>(std::lround(dpi / 0.0254)); // pels per metre
  PmHeadlessSetResolution(ppm, ppm);
  const int early = VelorinStartup();
  // A negative value means that the start succeeded. An early end with 0 becomes 1, because no
  // picture was written.
  if (early >= 0) return early == 0 ? 1 : early;
  SIZEL least{};
  PmQueryFrameMinimumSize(hwndFrameMainWindow, &least);
  // Possible only after the start, which creates the frame. From here on, each return must be
  // preceded by VelorinShutdown().
  if (cx > 0 && cy > 0 && (cx < least.cx || cy < least.cy)) {
    std::fprintf(stderr, "velorin: --size %ldx%ld is below the window's minimum size %ldx%ld\n",
                 static_cast<long>(cx), static_cast<long>(cy), static_cast<long>(least.cx),
                 static_cast<long>(least.cy));
    VelorinShutdown();
    return 2;
  }
  if (cx > 0 && cy > 0)
    WinSetWindowPos(hwndFrameMainWindow, 0, 0, 0, cx, cy, SWP_SIZE);
  DrainQueue();
  PmHeadlessAdvance(4000); // the first tick: the bodies
  DrainQueue();
  // Cleared so that an older error is not reported as the cause; if it is still 0 after a failure,
  // the message blames the undrawn window.
  errno = 0;
  const bool ok = PmSnapshotFrame(hwndFrameMainWindow, path);
  if (!ok)
    std::fprintf(stderr, "velorin: cannot write the snapshot %s: %s\n", path,
                 errno ? std::strerror(errno) : "the window is not drawn");
  VelorinShutdown();
  return ok ? 0 : 1;
}

