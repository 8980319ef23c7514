// House systems: the longitude of one cusp for the sidereal time, latitude
// and obliquity of a TerrData record.
#include <cmath>
#include <strings.h>

#include "terr.h"

namespace {

// Arcsine whose argument is clamped to [-1, 1]. Inside the polar circles
// the semi-arc methods meet arguments above 1, where no cusp exists; the
// clamp keeps the result finite (the point then lies on the horizon).
double ClampedAsin(double x) {
  if (x > 1.0) x = 1.0;
  if (x < -1.0) x = -1.0;
  return std::asin(x);
}

// Angle in the half of the circle where the sine has the sign of s, with
// tangent s/d. An exact zero denominator gives the right angle of that half
// instead of dividing by zero; a NaN (no finite input produces one) gives 0.
double HalfPlane(double s, double d) {
  double l;
  if (d == 0.0)
    l = kHalfPi;
  else
    l = std::atan(s / d);
  if (l < 0.0) l = l + kPi;
  if (s < 0.0) l = l + kPi;
  if (!std::isfinite(l)) l = 0.0;
  return l;
}

// House angle from the meridian: cusp 10 at 0, 11 at 30 degrees, ...
double HouseAngle(int cusp) { return (cusp + 2) * (kRadPerDeg * 30.0); }

} // namespace

double Regiomontanus(int cusp, const TerrData *terr) {
  const double h = HouseAngle(cusp);
  const double r = terr->Ramc, e = terr->Obliquity;
  const double s = std::sin(r + h);
  const double d = std::cos(r + h) * std::cos(e) -
                   std::tan(terr->Latitude) * std::sin(h) * std::sin(e);
  return RCircMod(HalfPlane(s, d));
}

double Campanus(int cusp, const TerrData *terr) {
  const double h = HouseAngle(cusp);
  const double r = terr->Ramc, e = terr->Obliquity;
  // The house angle on the prime vertical, carried to the equator.
  double a = std::atan(std::cos(terr->Latitude) * std::tan(h));
  if (a < 0.0) a = a + kPi;
  const double s = std::sin(r + a);
  const double d = std::cos(r + a) * std::cos(e) -
                   std::tan(terr->Latitude) * std::sin(a) * std::sin(e);
  return RCircMod(HalfPlane(s, d));
}

double MerHS(int cusp, const TerrData *terr) {
  // The house angle (cusp + 2) * 30 degrees is left unreduced (390 for cusp
  // 11, 420 for 12): reduced to 30 or 60 it would change the last bits of
  // the sine and cosine below, and the texts show them.
  const double h = ((cusp + 2) * 30) * kRadPerDeg;
  const double r = terr->Ramc;
  const double s = std::sin(r + h);
  const double d = std::cos(r + h) * std::cos(terr->Obliquity);
  return RCircAdd(RCircMod(HalfPlane(s, d)));
}

double Koch(int cusp, const TerrData *terr) {
  const double r = terr->Ramc, e = terr->Obliquity, phi = terr->Latitude;
  // Ascensional difference of the Midheaven (radians).
  const double ad = ClampedAsin(std::sin(r) * std::tan(phi) * std::tan(e));
  const double h = DCircMod((cusp + 2) * 30); // degrees
  double f = h / 90.0 - 1.0;
  double g = 1.0;
  if (!(h < 180.0)) {
    g = -1.0;
    f = h / 90.0 - 3.0;
  }
  // Oblique ascension of the cusp (radians).
  const double x = DCircMod((f * ad + r) * kDegPerRad + h) * kRadPerDeg;
  const double den = std::cos(x) * std::cos(e) - g * std::tan(phi) * std::sin(e);
  double l = (den == 0.0) ? kHalfPi : std::atan(std::sin(x) / den);
  if (l < 0.0) l = l + kPi;
  if (x > kPi || x < 0.0) l = l + kPi;
  if (!std::isfinite(l)) l = 0.0;
  return RCircMod(RCircAdd(l));
}

namespace {

// The semi-arc cusp's right ascension, by passes of the trisection rule
// from the start value: a fixed count, or until it stops changing.
double SemiArcRightAscension(int cusp, const TerrData *terr, bool converge) {
  int k;
  switch (cusp) {
  case 11: k = 6; break;
  case 12: k = 3; break;
  case 2: k = -3; break;
  case 3: k = -6; break;
  default: return 0.0; // never requested
  }
  const double s = (cusp > 3) ? 1.0 : -1.0;
  const double base = terr->Ramc + kHalfPi - s * kHalfPi;
  double x = kPi / k + base;
  const int passes = converge ? 200 : 8;
  for (int pass = 0; pass < passes; ++pass) {
    const double next = (ClampedAsin(std::sin(x) * s * terr->TanLatTanObl) + kHalfPi) * 2.0 / k + base;
    const bool settled = std::fabs(next - x) < 1e-13; // radians
    x = next;
    if (converge && settled) break;
  }
  return x;
}

} // namespace

double IterCusp(int cusp, const TerrData *terr) {
  // A fixed eight passes, no convergence test: the result is that of the
  // eighth pass.
  if (cusp != 11 && cusp != 12 && cusp != 2 && cusp != 3) return 0.0;
  return EcLong(SemiArcRightAscension(cusp, terr, false), terr);
}

double SemiArcCusp(int cusp, const TerrData *terr) {
  if (cusp != 11 && cusp != 12 && cusp != 2 && cusp != 3) return 0.0;
  return EcLong(SemiArcRightAscension(cusp, terr, true), terr);
}

double Porphyry(int cusp, const TerrData *terr) {
  double q;
  if (cusp > 10)
    q = terr->Asc - terr->Mc;
  else
    q = kPi + terr->Mc - terr->Asc;
  q = RCircAdd(q) / 3.0;
  double c;
  if (cusp > 10)
    c = (cusp - 10) * q + terr->Mc;
  else
    c = (cusp - 1) * q + terr->Asc;
  return RCircAdd(RCircMod(c));
}

double EqualHouse(int cusp, const TerrData *terr) {
  return RCircMod(RCircAdd(terr->Asc + (cusp - 1) * (kRadPerDeg * 30.0)));
}

double WholeSign(int cusp, const TerrData *terr) {
  const double sign = kRadPerDeg * 30.0; // radians
  const double first = std::floor(RCircAdd(terr->Asc) / sign) * sign;
  return RCircMod(RCircAdd(first + (cusp - 1) * sign));
}

double Topocentric(int cusp, const TerrData *terr) {
  const double h = HouseAngle(cusp);
  const double r = terr->Ramc, e = terr->Obliquity;
  double share; // of the latitude's tangent, for the cusp's pole
  switch (cusp) {
  case 11: case 3: case 5: case 9: share = 1.0 / 3.0; break;
  case 12: case 2: case 6: case 8: share = 2.0 / 3.0; break;
  case 1: case 7: share = 1.0; break;
  default: share = 0.0; break; // 10 and 4, the meridian
  }
  const double s = std::sin(r + h);
  const double d = std::cos(r + h) * std::cos(e) - share * std::tan(terr->Latitude) * std::sin(e);
  return RCircMod(HalfPlane(s, d));
}

double FindHouse(const TerrData *terr, HouseSystem system, short cusp) {
  switch (system) {
  case kSemiArc: return IterCusp(cusp, terr);
  case kKoch: return Koch(cusp, terr);
  case kMeridian: return MerHS(cusp, terr);
  case kCampanus: return Campanus(cusp, terr);
  case kRegiomontanus: return Regiomontanus(cusp, terr);
  case kPorphyry: return Porphyry(cusp, terr);
  case kEqual: return EqualHouse(cusp, terr);
  case kWholeSign: return WholeSign(cusp, terr);
  case kTopocentric: return Topocentric(cusp, terr);
  default: return 0.0;
  }
}

namespace {

const char *const kHouseSystemNames[] = {"placidus", "koch",          "meridian",
                                         "campanus", "regiomontanus", "porphyry",
                                         "equal",    "whole-sign",    "topocentric"};
static_assert(sizeof kHouseSystemNames / sizeof *kHouseSystemNames == kHouseSystemCount);

} // namespace

bool HouseSystemByName(const char *name, HouseSystem *system) {
  for (HouseSystem s : kHouseSystems) {
    if (strcasecmp(name, kHouseSystemNames[s]) == 0) {
      *system = s;
      return true;
    }
  }
  return false;
}

const char *HouseSystemName(HouseSystem system) {
  return (system >= 0 && system < kHouseSystemCount) ? kHouseSystemNames[system] : "";
}

bool HouseSystemDefinedAtPoles(HouseSystem system) {
  return system >= 0 && system < kHouseSystemCount && system != kSemiArc && system != kKoch;
}
