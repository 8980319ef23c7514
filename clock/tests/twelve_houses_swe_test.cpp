// All twelve cusps against swe_houses_armc, and the house of a point
// against swe_house_pos, for each house system, at a table of sites and
// sidereal times.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "angle_diff.h"
#include "twelve_houses.h"

namespace {

constexpr double kDeg = 0.0174532925199433;

struct System {
  HouseSystem system;
  int letter;
  double tolerance; // arc-seconds (the semi-arc cusps take eight passes)
};
const System kSystems[] = {{kSemiArc, 'P', 40.0},     {kKoch, 'K', 1.0},
                           {kMeridian, 'X', 1.0},     {kCampanus, 'C', 1.0},
                           {kRegiomontanus, 'R', 1.0}, {kPorphyry, 'O', 1.0},
                           {kEqual, 'E', 1.0},        {kWholeSign, 'W', 1.0},
                           {kTopocentric, 'T', 1.0}};

struct Row {
  double latitude, ramc, obliquity; // degrees
};
const Row kRows[] = {{42.3833, 280.46, 23.4393}, {-33.87, 15.0, 23.44}, {51.48, 123.4, 23.45},
                     {0.5, 200.0, 23.44},        {60.2, 330.0, 23.43},  {-45.0, 95.5, 23.46},
                     {35.0, 0.0, 23.44},         {-10.0, 270.0, 23.44}};

// The chart record of a row as ClockChart leaves it for the system.
TerrData ChartOf(const Row &r, HouseSystem system, const double *ascmc) {
  TerrData terr{};
  terr.Latitude = r.latitude * kDeg;
  terr.Ramc = r.ramc * kDeg;
  terr.Obliquity = r.obliquity * kDeg;
  terr.TanLatTanObl = std::tan(terr.Latitude) * std::tan(terr.Obliquity);
  terr.Mc = ascmc[SE_MC] * kDeg;
  terr.Asc = ascmc[SE_ASC] * kDeg;
  terr.Cusp11 = FindHouse(&terr, system, 11);
  terr.Cusp12 = FindHouse(&terr, system, 12);
  terr.Cusp2 = FindHouse(&terr, system, 2);
  terr.Cusp3 = FindHouse(&terr, system, 3);
  return terr;
}

TEST(TwelveHousesSwe, CuspsAndHousesAgreeWithTheLibrary) {
  for (const System &s : kSystems) {
    double worst = 0.0;
    for (const Row &r : kRows) {
      double ref[13], ascmc[10];
      ASSERT_EQ(swe_houses_armc(r.ramc, r.latitude, r.obliquity, s.letter, ref, ascmc), OK);
      const TerrData terr = ChartOf(r, s.system, ascmc);
      double cusps[12];
      TwelveCusps(&terr, s.system, cusps);
      for (int h = 1; h <= 12; ++h) {
        const double d = std::fabs(AngleDiffDeg(cusps[h - 1] / kDeg, ref[h])) * 3600.0;
        worst = std::fmax(worst, d);
        EXPECT_LT(d, s.tolerance) << char(s.letter) << " cusp " << h << " latitude " << r.latitude
                                  << " RAMC " << r.ramc;
      }
      // Points every 7.3 degrees round the zodiac, away from the cusps.
      for (double lon = 1.0; lon < 360.0; lon += 7.3) {
        double nearest = 360.0;
        for (int h = 1; h <= 12; ++h) nearest = std::fmin(nearest, std::fabs(AngleDiffDeg(lon, ref[h])));
        if (nearest * 3600.0 < 2.0 * s.tolerance) continue;
        double xpin[2] = {lon, 0.0};
        char serr[AS_MAXCH];
        const double pos = swe_house_pos(r.ramc, r.latitude, r.obliquity, s.letter, xpin, serr);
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
  for (int h = 0; h < 12; ++h) cusps[h] = std::fmod(cusps[h], 360.0 * kDeg);
  const struct {
    double lon; // degrees
    int house;
  } rows[] = {{350.0, 1}, {355.0, 1}, {0.0, 1}, {19.999, 1}, {20.001, 2}, {349.999, 12}, {-5.0, 1}, {711.0, 1}};
  for (const auto &r : rows) EXPECT_EQ(HouseOf(r.lon * kDeg, cusps), r.house) << r.lon;
}

} // namespace
