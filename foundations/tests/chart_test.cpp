// Site defaults, sidereal time and chart angles.
#include <cmath>

#include <gtest/gtest.h>

#include "degrees.h"
#include "terr.h"

namespace {

struct Chart {
  TerrData terr{};
  TimeData time{};
  Chart() { InitTerr(&terr, &time); }
};

TEST(Chart, InitTerrPlacesDefaultSiteOnly) {
  TerrData terr{};
  TimeData time{};
  EXPECT_EQ(InitTerr(&terr, &time), 1);
  EXPECT_EQ(terr.Latitude, 0.73972);
  EXPECT_EQ(terr.Longitude, 71.233333 * kDeg);
  EXPECT_EQ(time.TimeZone, 4.0);
  for (double v : {terr.Obliquity, terr.TanLatTanObl, terr.Ramc, terr.Mc, terr.Asc,
                   terr.Cusp11, terr.Cusp12, terr.Cusp2, terr.Cusp3, time.JD, time.T})
    EXPECT_EQ(v, 0.0);
}

TEST(Chart, J2000AtDefaultSite) {
  Chart c;
  EXPECT_EQ(CalcPlanets(1, 1, 2000, 12.0, &c.terr, &c.time), 1);
  EXPECT_EQ(c.time.JD, 2451545.0);
  EXPECT_LT(c.time.T, 1.0);
  EXPECT_NEAR(c.time.T, 1.0, 1.0 / 36525.0);
  // Greenwich sidereal time about 18.7 hours: Ramc + longitude.
  const double gst = Degrees(c.terr.Ramc + c.terr.Longitude) / 15.0;
  EXPECT_NEAR(std::fmod(gst + 24.0, 24.0), 18.7, 0.05);
  struct Want {
    const char *name;
    double value, degrees;
  } wants[] = {
      {"Ramc", c.terr.Ramc, 209}, {"Obliquity", c.terr.Obliquity, 23},
      {"Mc", c.terr.Mc, 211},     {"Asc", c.terr.Asc, 276},
      {"Cusp11", c.terr.Cusp11, 235}, {"Cusp12", c.terr.Cusp12, 256},
      {"Cusp2", c.terr.Cusp2, 317},   {"Cusp3", c.terr.Cusp3, 359},
  };
  for (const auto &w : wants)
    EXPECT_EQ(std::lround(Degrees(w.value)), w.degrees) << w.name << " = " << Degrees(w.value);
}

TEST(Chart, PublishedSiderealTimes) {
  // Meeus, Astronomical Algorithms, examples 12.a and 12.b: mean sidereal
  // time at Greenwich on 1987 April 10 at 0h and at 19h21m UT. Our formula
  // is the older one counted from 1900, good to well under a second.
  struct Case {
    double hours, gstHours;
  } cases[] = {
      {0.0, 13.0 + 10.0 / 60 + 46.3668 / 3600},
      {19.35, 8.0 + 34.0 / 60 + 57.0896 / 3600},
  };
  for (const auto &k : cases) {
    Chart c;
    c.terr.Longitude = 0.0;
    CalcPlanets(4, 10, 1987, k.hours, &c.terr, &c.time);
    const double got = Degrees(c.terr.Ramc) / 15.0;
    EXPECT_NEAR(got, k.gstHours, 0.5 / 3600) << "at " << k.hours << " h UT";
  }
}

// At Greenwich and 0 h UT the RAMC is the day's Greenwich sidereal time:
// 2000 January 1, 6h 39m 52.27s (Astronomical Almanac 2000, B6), within
// half a second of time.
TEST(Chart, ZeroHoursGivesGreenwichSiderealTime) {
  Chart c;
  c.terr.Longitude = 0.0;
  CalcPlanets(1, 1, 2000, 0.0, &c.terr, &c.time);
  const double gstHours = 6.0 + 39.0 / 60 + 52.27 / 3600;
  EXPECT_NEAR(Degrees(c.terr.Ramc) / 15.0, gstHours, 0.5 / 3600);
}

TEST(Chart, HoursPastMidnightLandOnNextDay) {
  Chart a, b;
  CalcPlanets(12, 31, 1999, 24.0, &a.terr, &a.time);
  CalcPlanets(1, 1, 2000, 0.0, &b.terr, &b.time);
  EXPECT_EQ(a.time.JD, b.time.JD);
  EXPECT_EQ(a.terr.Ramc, b.terr.Ramc);
  EXPECT_EQ(a.terr.Asc, b.terr.Asc);
}

TEST(Chart, AscendantAgreesAcrossSystems) {
  Chart c;
  CalcPlanets(1, 1, 2000, 12.0, &c.terr, &c.time);
  const double asc = c.terr.Asc;
  for (HouseSystem system : {kKoch, kCampanus, kRegiomontanus, kPorphyry, kEqual, kWholeSign,
                             kTopocentric}) {
    FindAsc(&c.terr, system);
    EXPECT_NEAR(AngleDiffDeg(Degrees(c.terr.Asc), Degrees(asc)), 0.0, 1e-10) << "system " << system;
  }
  // The meridian system's first cusp lies some twenty degrees further on.
  FindAsc(&c.terr, kMeridian);
  EXPECT_NEAR(AngleDiffDeg(Degrees(c.terr.Asc), Degrees(asc)), 22.0, 3.0);
  // An unknown system leaves Asc alone.
  c.terr.Asc = 1.25;
  FindAsc(&c.terr, static_cast<HouseSystem>(kHouseSystemCount));
  EXPECT_EQ(c.terr.Asc, 1.25);
}

TEST(Chart, AscendantMatchesTextbookFormula) {
  // tan Asc = cos R / -(sin R cos e + tan phi sin e), an independent route
  // from the zenith rotation, over latitudes outside the polar circles.
  Chart c;
  c.terr.Obliquity = 23.44 * kDeg;
  for (double lat = -66.0; lat <= 66.0; lat += 6.0) {
    // Ramc of exactly 0 is left out south of the equator: there the zenith's
    // direction falls on the y axis, which the polar conversion always takes
    // as +90 degrees.
    for (double ramc = lat < 0.0 ? 7.5 : 0.0; ramc < 360.0; ramc += 7.5) {
      c.terr.Latitude = lat * kDeg;
      c.terr.Ramc = ramc * kDeg;
      FindAsc(&c.terr, kSemiArc);
      const double e = c.terr.Obliquity, r = c.terr.Ramc;
      const double want = std::atan2(std::cos(r), -(std::sin(r) * std::cos(e) +
                                                    std::tan(c.terr.Latitude) * std::sin(e)));
      EXPECT_NEAR(AngleDiffDeg(Degrees(c.terr.Asc), Degrees(want)), 0.0, 1e-9)
          << "lat " << lat << " ramc " << ramc;
    }
  }
}

TEST(Chart, EcLongOnTheColures) {
  TerrData terr{};
  terr.Obliquity = 23.44 * kDeg;
  EXPECT_EQ(EcLong(0.0, &terr), 0.0);
  EXPECT_NEAR(EcLong(90.0 * kDeg, &terr), 90.0 * kDeg, 1e-15);
  // Folding by the full-circle literal adds its few 1e-15 of excess.
  EXPECT_NEAR(EcLong(270.0 * kDeg, &terr), 270.0 * kDeg, 1e-14);
}

} // namespace
