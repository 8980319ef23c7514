// Site defaults, sidereal time, Midheaven, Ascendant and the chart
// computation of one clock update.
#include <cmath>

#include "terr.h"

short InitTerr(TerrData *terr, TimeData *time) {
  terr->Latitude = 0.73972; // radians, about 42.4 degrees north
  terr->Longitude = 71.233333 * kRadPerDeg; // west
  time->TimeZone = 4.0; // hours
  return 1;
}

void FindTerrData(TerrData *terr, TimeData *time) {
  // 0h UT that begins the UT day of JD.
  const double j0 = std::floor(time->JD - 0.5) + 0.5;
  time->T = (j0 - 2415020.0) / 36525.0;
  const double t = time->T;
  // Greenwich mean sidereal time at 0h UT (hours).
  const double s0 = std::fmod((2.581e-05 * t + 2400.051262) * t + 6.6460656, 24.0);
  const double elapsed = (time->JD - j0) * 24.0 * 1.002737908;
  const double gst = std::fmod(s0 + elapsed, 24.0);
  terr->Ramc = RCircAdd(gst * 15.0 * kRadPerDeg - terr->Longitude);
}

double EcLong(double ra, const TerrData *terr) {
  double x, y, angle, radius;
  rect_pol(ra, 1.0, &x, &y);
  x = x * std::cos(terr->Obliquity);
  pol_rect(x, y, &angle, &radius);
  return angle;
}

void FindAsc(TerrData *terr, short system) {
  switch (system) {
  case kCampanus: terr->Asc = Campanus(1, terr); break;
  case kRegiomontanus: terr->Asc = Regiomontanus(1, terr); break;
  case kKoch: terr->Asc = Koch(1, terr); break;
  case kMeridian: terr->Asc = MerHS(1, terr); break;
  case kSemiArc:
  case kPorphyry: {
    // Rotate the zenith into ecliptic coordinates; the Ascendant lies a
    // right angle past the nonagesimal.
    double a, b, c, d, e, f, g, unused, k, r;
    rect_pol(terr->Latitude, 1.0, &a, &b);
    rect_pol(terr->Ramc, a, &c, &d);
    pol_rect(d, b, &e, &f);
    rect_pol(e - terr->Obliquity, f, &g, &unused);
    pol_rect(c, g, &k, &r);
    terr->Asc = RCircMod(RCircAdd(k) + kHalfPi);
    break;
  }
  default: break; // Asc keeps its previous value
  }
}

void ChartAngles(TerrData *terr, TimeData *time, short system) {
  terr->Obliquity = (23.45229444 - 0.0130125 * time->T) * kRadPerDeg;
  terr->TanLatTanObl = std::tan(terr->Latitude) * std::tan(terr->Obliquity);
  terr->Mc = EcLong(terr->Ramc, terr);
  FindAsc(terr, system);
  terr->Cusp11 = FindHouse(terr, system, 11);
  terr->Cusp12 = FindHouse(terr, system, 12);
  terr->Cusp2 = FindHouse(terr, system, 2);
  terr->Cusp3 = FindHouse(terr, system, 3);
}

short CalcPlanets(short month, short day, short year, double hours,
                  TerrData *terr, TimeData *time) {
  time->JD = MeeusJD(year, month, day, hours);
  FindTerrData(terr, time);
  ChartAngles(terr, time, kSemiArc);
  return 1;
}
