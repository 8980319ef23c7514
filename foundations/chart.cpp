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
  time->T = CenturiesOfJD(j0);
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

void FindAsc(TerrData *terr, HouseSystem system) {
  switch (system) {
  case kCampanus: terr->Asc = Campanus(1, terr); break;
  case kRegiomontanus: terr->Asc = Regiomontanus(1, terr); break;
  case kKoch: terr->Asc = Koch(1, terr); break;
  case kMeridian: terr->Asc = MerHS(1, terr); break;
  case kSemiArc:
  case kPorphyry:
  case kEqual:
  case kWholeSign:
  case kTopocentric: {
    // Rotate the zenith into ecliptic coordinates; the Ascendant lies a
    // right angle past the nonagesimal.
    double a, b, c, d, e, f, g, unused, k, r;
    rect_pol(terr->Latitude, 1.0, &a, &b);
    rect_pol(terr->Ramc, a, &c, &d);
    pol_rect(d, b, &e, &f);
    rect_pol(e - terr->Obliquity, f, &g, &unused);
    pol_rect(c, g, &k, &r);
    double asc = RCircMod(RCircAdd(k) + kHalfPi);
    // Inside a polar circle the rotation gives, at some sidereal times, the
    // setting intersection of ecliptic and horizon. The rising one is the
    // other, in the half of the ecliptic that follows the Midheaven.
    if (std::fabs(terr->Latitude) > kHalfPi - terr->Obliquity &&
        RCircAdd(asc - EcLong(terr->Ramc, terr)) > kPi)
      asc = RCircMod(asc + kPi);
    terr->Asc = asc;
    break;
  }
  default: break; // Asc keeps its previous value
  }
}

namespace {

// Steps of a chart after the obliquity: its tangent product, Mc, Asc by
// the house system ascSystem, and the four cusps (converged semi-arcs when
// converge is set).
void AnglesForObliquity(TerrData *terr, HouseSystem system, HouseSystem ascSystem, bool converge) {
  terr->TanLatTanObl = std::tan(terr->Latitude) * std::tan(terr->Obliquity);
  terr->Mc = EcLong(terr->Ramc, terr);
  FindAsc(terr, ascSystem);
  const short cusps[4] = {11, 12, 2, 3};
  double *const out[4] = {&terr->Cusp11, &terr->Cusp12, &terr->Cusp2, &terr->Cusp3};
  for (int i = 0; i < 4; ++i)
    *out[i] = (converge && system == kSemiArc) ? SemiArcCusp(cusps[i], terr)
                                               : FindHouse(terr, system, cusps[i]);
}

} // namespace

double MeanObliquity(double t) { return (23.45229444 - 0.0130125 * t) * kRadPerDeg; }

void ChartAngles(TerrData *terr, TimeData *time, HouseSystem system) {
  terr->Obliquity = MeanObliquity(time->T);
  AnglesForObliquity(terr, system, system, false);
}

short CalcPlanets(short month, short day, short year, double hours,
                  TerrData *terr, TimeData *time) {
  time->JD = MeeusJD(year, month, day, hours);
  FindTerrData(terr, time);
  ChartAngles(terr, time, kSemiArc);
  return 1;
}

double ApparentGst(double jd, const NutationData *nutation) {
  // Earth rotation angle (turns), its whole days apart from the fraction
  // so that the large product keeps its digits.
  const double du = jd - 2451545.0;
  const double era = 0.7790572732640 + 0.00273781191135448 * du + std::fmod(du, 1.0);
  // IAU 2006 polynomial part (arc-seconds); Universal Time in place of
  // Terrestrial Time changes it by less than 0.0002".
  const double t = du / kDaysPerCentury;
  const double poly =
      0.014506 + (4612.156534 + (1.3915817 + (-0.00000044 + (-0.000029956 - 0.0000000368 * t) * t) * t) * t) * t;
  // Equation of the equinoxes; the complementary terms in the Moon's node.
  const double node = (125.04455501 - 1934.1361849 * t) * kRadPerDeg;
  const double eqeq = nutation->Longitude * std::cos(nutation->TrueObliquity) +
                      (0.00264096 * std::sin(node) + 0.00006352 * std::sin(2.0 * node)) /
                          3600.0 * kRadPerDeg;
  return RCircAdd(std::fmod(era, 1.0) * kTwoPi + poly / 3600.0 * kRadPerDeg + eqeq);
}

void ClockChart(TerrData *terr, TimeData *time, HouseSystem system, const NutationData *nutation) {
  FindTerrData(terr, time);
  if (nutation == nullptr) {
    terr->Obliquity = MeanObliquity(time->T);
  } else {
    terr->Ramc = RCircAdd(ApparentGst(time->JD, nutation) - terr->Longitude);
    terr->Obliquity = nutation->TrueObliquity;
  }
  // The Ascendant is the zenith rotation's for every system, so that the
  // meridian system's first cusp does not replace it.
  AnglesForObliquity(terr, system, kSemiArc, nutation != nullptr);
}
