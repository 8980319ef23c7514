// The chart's meaning, gathered in one record.
#include "chart_reading.h"

#include <cmath>

#include "twelve_houses.h"

namespace {

// Gathers one chart into a single record and, separately, caches the planetary hour between calls.
// The angles' speeds are finite differences of the mean chart at two moments; they join the
// bodies' own speeds in one point array, so a single aspect search covers both. Mc and Asc are
// read from the terr record, which must therefore be complete beforehand.
const char *const kPointNames[kChartPoints] = {"Sun",    "Moon",   "Mercury", "Venus",
                                               "Mars",   "Jupiter", "Saturn", "Uranus",
                                               "Neptune", "Pluto", "MC",     "Asc"};

constexpr double kAngleStep = 1.0 / 1440.0; // days: a minute

// Takes off at most one turn, so the input must lie in [0, 4 pi) to give [0, 360).
double Deg(double rad) {
  const double d = rad * kDegPerRad;
  return d >= 360.0 ? d - 360.0 : d;
}

// The mean MC and Ascendant (radians) of the site at jd.
void MeanAngles(const TerrData *site, double jd, double *mc, double *asc) {
  // Working on a copy keeps the caller's chart unchanged.
  TerrData terr = *site;
  TimeData time{};
  time.JD = jd;
  FindTerrData(&terr, &time);
  terr.Obliquity = MeanObliquity(time.T);
  *mc = EcLong(terr.Ramc, &terr);
  FindAsc(&terr, kPorphyry); // the zenith rotation
  *asc = terr.Asc;
}

double ArcDiffDeg(double a, double b) { // b - a, radians in, degrees out
  // The shorter way round keeps a step across 0 Aries small: 359.9 to 0.15 degrees gives -359.75,
  // folded to 0.25, which over one minute is 360 degrees per day.
  double d = std::fmod(b - a, kTwoPi);
  if (d > kPi) d -= kTwoPi;
  if (d < -kPi) d += kTwoPi;
  return d * kDegPerRad;
}

} // namespace

const char *ChartPointName(int point) {
  return point >= 0 && point < kChartPoints ? kPointNames[point] : "";
}

void ReadChart(const TerrData *terr, const TimeData *time, HouseSystem system,
               const BodyMotion bodies[kBodyCount], const AspectOrbs &orbs,
               const PlanetaryHour &hour, ChartReading *out) {
  out->jd = time->JD;
  out->houses = system;
  out->mc = Deg(terr->Mc);
  out->asc = Deg(terr->Asc);
  double mc0, asc0, mc1, asc1;
  MeanAngles(terr, time->JD, &mc0, &asc0);
  MeanAngles(terr, time->JD + kAngleStep, &mc1, &asc1);
  out->mcSpeed = ArcDiffDeg(mc0, mc1) / kAngleStep;
  out->ascSpeed = ArcDiffDeg(asc0, asc1) / kAngleStep;

  double cusps[12];
  TwelveCusps(terr, system, cusps);
  for (int h = 0; h < 12; ++h) out->cusps[h] = Deg(cusps[h]);

  ChartPoint points[kChartPoints];
  for (int i = 0; i < kBodyCount; ++i) {
    out->bodies[i] = bodies[i];
    out->house[i] = HouseOf(bodies[i].longitude * kRadPerDeg, cusps);
    points[i] = ChartPoint{bodies[i].longitude, bodies[i].speed, false};
  }
  points[kPointMc] = ChartPoint{out->mc, out->mcSpeed, true};
  points[kPointAsc] = ChartPoint{out->asc, out->ascSpeed, true};
  // With 12 points there are 66 pairs, the array's size, so no aspect is dropped.
  out->aspectCount = FindAspects(points, kChartPoints, orbs, out->aspects, kMostAspects);
  out->hour = hour;
}

bool PlanetaryHourKeeper::At(double jd, const SunSite &site, const SwissEphemeris *swe,
                             PlanetaryHour *out) {
  const bool same = valid_ && site.latitude == site_.latitude &&
                    site.longitude == site_.longitude && swe == swe_;
  // The span is half-open: a moment equal to until_ already belongs to the next hour.
  if (!same || jd < from_ || jd >= until_) {
    PlanetaryHour h;
    // Filling a local first leaves the kept hour and its span intact on failure, so the next such
    // call tries again.
    if (!PlanetaryHourAt(jd, site, swe, &h)) {
      *out = hour_;
      return false;
    }
    hour_ = h;
    valid_ = true;
    site_ = site;
    swe_ = swe;
    if (h.phase == SunPhase::kDay || h.phase == SunPhase::kNight) {
      from_ = h.start, until_ = h.end;
    } else {
      from_ = jd, until_ = jd + 10.0 / 1440.0;
      // A rising or setting within the ten minutes ends the span early; 0 means no event.
      if (h.nextEvent > 0.0 && h.nextEvent < until_) until_ = h.nextEvent;
    }
  }
  *out = hour_;
  return true;
}
