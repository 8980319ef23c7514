// All twelve cusps against swe_houses_armc, and the house of a point
// against swe_house_pos, for each house system, at a table of sites and
// sidereal times.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "angle_diff.h"
#include "swe_house_cases.h"
#include "twelve_houses.h"

namespace {

// Checks the house code against the Swiss Ephemeris, system by system and row by row. ChartOf
// builds a chart record on the library's own Mc and Asc, TwelveCusps turns it into twelve cusps in
// radians, and HouseOf places points among those same cusps. The last test needs no library: it
// uses evenly spaced cusps made by hand.
constexpr double kDeg = 0.0174532925199433;

using test_support::HouseRow;
using test_support::kHouseRows;
using test_support::kSweHouseSystems;
using test_support::SweHouseSystem;

// The chart record of a row as ClockChart leaves it for the system.
TerrData ChartOf(const HouseRow &r, HouseSystem system, const double *ascmc) {
  TerrData terr = test_support::RecordOf(r);
  terr.Mc = ascmc[SE_MC] * kDeg;
  terr.Asc = ascmc[SE_ASC] * kDeg;
  terr.Cusp11 = FindHouse(&terr, system, 11);
  terr.Cusp12 = FindHouse(&terr, system, 12);
  terr.Cusp2 = FindHouse(&terr, system, 2);
  terr.Cusp3 = FindHouse(&terr, system, 3);
  return terr;
}

TEST(TwelveHousesSwe, CuspsAndHousesAgreeWithTheLibrary) {
  for (const SweHouseSystem &s : kSweHouseSystems) {
    double worst = 0.0;
    for (const HouseRow &r : kHouseRows) {
      double ref[13], ascmc[10];
      ASSERT_EQ(swe_houses_armc(r.ramc, r.latitude, r.obliquity, s.letter, ref, ascmc), OK);
      const TerrData terr = ChartOf(r, s.system, ascmc);
      double cusps[12];
      TwelveCusps(&terr, s.system, cusps);
      for (int h = 1; h <= 12; ++h) {
        // The library's cusps are in degrees and start at ref[1], ours in radians at cusps[0]; the
        // difference is taken in arc-seconds, the unit of the tolerance.
        const double d = std::fabs(AngleDiffDeg(cusps[h - 1] / kDeg, ref[h])) * 3600.0;
        worst = std::fmax(worst, d);
        EXPECT_LT(d, s.tolerance) << char(s.letter) << " cusp " << h << " latitude " << r.latitude
                                  << " RAMC " << r.ramc;
      }
      // Points every 7.3 degrees round the zodiac, away from the cusps.
      for (double lon = 1.0; lon < 360.0; lon += 7.3) {
        double nearest = 360.0;
        for (int h = 1; h <= 12; ++h) nearest = std::fmin(nearest, std::fabs(AngleDiffDeg(lon, ref[h])));
        // So near a cusp, an allowed cusp error could put the point in the neighbouring house, so
        // it is left out.
        if (nearest * 3600.0 < 2.0 * s.tolerance) continue;
        double xpin[2] = {lon, 0.0};
        char serr[AS_MAXCH];
        const double pos = swe_house_pos(r.ramc, r.latitude, r.obliquity, s.letter, xpin, serr);
        // The library's position carries the fraction of the house passed, so 3.7 truncates to
        // house 3.
        EXPECT_EQ(HouseOf(lon * kDeg, cusps), static_cast<int>(pos))
            << char(s.letter) << " longitude " << lon << " latitude " << r.latitude << " RAMC "
            << r.ramc;
      }
    }
    std::printf("%c: largest cusp difference %.3f\"\n", s.letter, worst);
  }
}

TEST(TwelveHouses, HouseOfAtCuspsAndAcrossAries) {
  double cusps[12];
  for (int h = 0; h < 12; ++h) cusps[h] = (350.0 + 30.0 * h) * kDeg; // house 1 from 350
  // Cusp 2 comes to 380 degrees and wraps to 20, so house 1 runs from 350 across 0 Aries to 20.
  for (int h = 0; h < 12; ++h) cusps[h] = std::fmod(cusps[h], 360.0 * kDeg);
  // A cusp belongs to the house it opens; longitudes outside one turn count too: -5 is 355, 711 is
  // 351.
  const struct {
    double lon; // degrees
    int house;
  } rows[] = {{350.0, 1}, {355.0, 1}, {0.0, 1}, {19.999, 1}, {20.001, 2}, {349.999, 12}, {-5.0, 1}, {711.0, 1}};
  for (const auto &r : rows) EXPECT_EQ(HouseOf(r.lon * kDeg, cusps), r.house) << r.lon;
}

} // namespace
