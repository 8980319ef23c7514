// The meaning of the clock's chart, at the instant of its last update.
#include "velorin_uf.h"

namespace {

SiteNow g_at;                 // UfComputeClock's instant
double g_cubicTime = 0.0;     // and its cubics' time
PlanetaryHourKeeper g_hours;  // the hour, kept while it lasts

} // namespace

void UfNoteInstant(const SiteNow &at, double cubicTime) {
  g_at = at;
  g_cubicTime = cubicTime;
}

const SiteNow &UfLastInstant() { return g_at; }

void UfReadChart(ChartReading *out) {
  const SwissEphemeris *swe = clockMode.precise ? UfPreciseEphemeris() : nullptr;
  BodyMotion bodies[kBodyCount];
  if (swe == nullptr || !SweMotions(swe, timeData.JD, bodies))
    CubicMotions(cubicRecord, g_cubicTime, bodies);
  const SunSite site{terrData.Latitude * kDegPerRad, terrData.Longitude * kDegPerRad};
  PlanetaryHour hour;
  g_hours.At(timeData.JD, site, swe, &hour);
  ReadChart(&terrData, &timeData, clockMode.houses, bodies, clockMode.orbs, hour, out);
}
