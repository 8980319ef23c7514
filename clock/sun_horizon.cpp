// The Sun's risings and settings.
#include "sun_horizon.h"

#include <cmath>

#include "terr.h"
#include "theories.h"

namespace {

constexpr double kStep = 15.0 / 1440.0; // days between samples of the altitude
constexpr int kRefinements = 15;        // halvings of a step: 0.03 s

double Above(double jd, const SunSite &site) { return SunAltitude(jd, site) - kSunriseAltitude; }

// The crossing of the rising-and-setting altitude within the grid step k
// (from k kStep to (k + 1) kStep, Julian Days), if its ends differ in
// sign. The grid is fixed in time, so every moment finds the same event
// at the same instant to the last bit.
bool CrossingInStep(double k, const SunSite &site, SunEvent *event) {
  double a = k * kStep, b = (k + 1.0) * kStep;
  double ha = Above(a, site);
  const double hb = Above(b, site);
  if ((ha > 0.0) == (hb > 0.0)) return false;
  event->rise = hb > 0.0;
  for (int i = 0; i < kRefinements; ++i) {
    const double m = 0.5 * (a + b), hm = Above(m, site);
    if ((hm > 0.0) == (ha > 0.0)) a = m, ha = hm;
    else b = m;
  }
  event->jd = 0.5 * (a + b);
  return true;
}

// The first event after jd (dir +1) or the last at or before it (dir -1),
// within kSunSearchDays.
bool Crossing(double jd, int dir, const SunSite &site, SunEvent *event) {
  const double k0 = std::floor(jd / kStep);
  const int steps = static_cast<int>(kSunSearchDays / kStep);
  for (int i = 0; i <= steps; ++i) {
    SunEvent e;
    if (!CrossingInStep(k0 + dir * i, site, &e)) continue;
    if (dir > 0 ? e.jd > jd : e.jd <= jd) {
      *event = e;
      return true;
    }
  }
  return false;
}

// The library's last event of one kind at or before jd, within the search.
int SweLast(const SwissEphemeris *swe, double jd, const SunSite &site, bool rise, double *at) {
  double t = 0.0;
  const int r = SweSunRiseSet(swe, jd - kSunSearchDays, site.latitude, site.longitude, rise, &t);
  if (r != 0) return r;
  if (t > jd) return -2;
  for (;;) {
    double u = 0.0;
    const int s = SweSunRiseSet(swe, t + 1e-3, site.latitude, site.longitude, rise, &u);
    if (s == -1) return -1;
    if (s != 0 || u > jd) break;
    t = u;
  }
  *at = t;
  return 0;
}

} // namespace

double SunAltitude(double jd, const SunSite &site) {
  const double T = CenturiesOfJD(jd), U = TimeU(T);
  Nutation(U);
  BodyRecord sun{};
  SunPos(U, &sun);
  const double eps = MeanObliquity(T), lambda = sun.GeoLong;
  const double ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda));
  const double dec = std::asin(std::sin(eps) * std::sin(lambda));
  TerrData terr{};
  terr.Longitude = site.longitude * kRadPerDeg;
  TimeData time{};
  time.JD = jd;
  FindTerrData(&terr, &time);
  const double phi = site.latitude * kRadPerDeg, hourAngle = terr.Ramc - ra;
  const double s = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hourAngle);
  return std::asin(std::fmax(-1.0, std::fmin(1.0, s))) * kDegPerRad;
}

bool SunEventsAround(double jd, const SunSite &site, const SwissEphemeris *swe,
                     SunBracket *out) {
  *out = SunBracket{};
  if (swe == nullptr) {
    out->up = Above(jd, site) > 0.0;
    out->havePrevious = Crossing(jd, -1, site, &out->previous);
    out->haveNext = Crossing(jd, +1, site, &out->next);
    return true;
  }
  double last[2] = {0, 0}, next[2] = {0, 0};
  bool haveLast[2], haveNext[2];
  for (int k = 0; k < 2; ++k) {
    const bool rise = k == 0;
    const int a = SweLast(swe, jd, site, rise, &last[k]);
    const int b = SweSunRiseSet(swe, jd, site.latitude, site.longitude, rise, &next[k]);
    if (a == -1 || b == -1) return false;
    haveLast[k] = a == 0;
    haveNext[k] = b == 0 && next[k] <= jd + kSunSearchDays;
  }
  for (int k = 0; k < 2; ++k) {
    if (haveLast[k] && (!out->havePrevious || last[k] > out->previous.jd)) {
      out->havePrevious = true;
      out->previous = SunEvent{last[k], k == 0};
    }
    if (haveNext[k] && (!out->haveNext || next[k] < out->next.jd)) {
      out->haveNext = true;
      out->next = SunEvent{next[k], k == 0};
    }
  }
  // Up when the last event was a rising, or, with none, when the next is
  // a setting; with neither, by the built-in Sun.
  if (out->havePrevious) out->up = out->previous.rise;
  else if (out->haveNext) out->up = !out->next.rise;
  else out->up = Above(jd, site) > 0.0;
  return true;
}
