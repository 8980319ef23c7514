// The house systems by the Swiss Ephemeris' letters, and charts of sites and
// sidereal times, for the tests that hold cusps against swe_houses_armc.
#pragma once
#include <cmath>

#include "terr.h"

namespace test_support {

struct SweHouseSystem {
  HouseSystem system;
  int letter;       // the library's name of the system
  double tolerance; // arc-seconds
};
// The semi-arc cusps of the clock take eight passes of the trisection rule,
// which leaves them up to some 40" from the converged ones at latitude 60.
inline constexpr SweHouseSystem kSweHouseSystems[] = {
    {kSemiArc, 'P', 40.0},  {kKoch, 'K', 1.0},           {kMeridian, 'X', 1.0},
    {kCampanus, 'C', 1.0},  {kRegiomontanus, 'R', 1.0},  {kPorphyry, 'O', 1.0},
    {kEqual, 'E', 1.0},     {kWholeSign, 'W', 1.0},      {kTopocentric, 'T', 1.0}};

struct HouseRow {
  double latitude, ramc, obliquity; // degrees
};
// Sites of both hemispheres from the equator to latitude 60, sidereal
// times round the circle.
inline constexpr HouseRow kHouseRows[] = {
    {42.3833, 280.46, 23.4393}, {-33.87, 15.0, 23.44}, {51.48, 123.4, 23.45},
    {0.5, 200.0, 23.44},        {60.2, 330.0, 23.43},  {-45.0, 95.5, 23.46},
    {35.0, 0.0, 23.44},         {-10.0, 270.0, 23.44}};

// The record of a row: latitude, sidereal time and obliquity in radians,
// and their tangent product; the angles and cusps are left 0.
inline TerrData RecordOf(const HouseRow &r) {
  TerrData terr{};
  terr.Latitude = r.latitude * kRadPerDeg;
  terr.Ramc = r.ramc * kRadPerDeg;
  terr.Obliquity = r.obliquity * kRadPerDeg;
  terr.TanLatTanObl = std::tan(terr.Latitude) * std::tan(terr.Obliquity);
  return terr;
}

} // namespace test_support
