// House systems.
#include <cmath>
#include <initializer_list>
#include <random>

#include <gtest/gtest.h>

#include "degrees.h"
#include "terr.h"

namespace {

// Checks the house cusps without an outside library, by whole-degree tables, by the geometry that
// defines a system, and by sweeps that ask only for a finite longitude in the circle. The
// fixed-date tests fill a record with InitTerr and then CalcPlanets, while the others set the
// fields themselves and so must supply what the cusp functions read. Angles are held in radians
// and turned into degrees for comparison.
TerrData J2000DefaultSite() {
  TerrData terr{};
  TimeData time{};
  InitTerr(&terr, &time);
  CalcPlanets(1, 1, 2000, 12.0, &terr, &time);
  return terr;
}

TEST(Houses, SixSystemsAtJ2000DefaultSite) {
  const TerrData terr = J2000DefaultSite();
  struct Row {
    HouseSystem system;
    int c11, c12, c2, c3; // whole degrees
  } rows[] = {
      {kSemiArc, 235, 256, 317, 359},      {kKoch, 232, 252, 305, 345},
      {kMeridian, 241, 269, 327, 359},     {kCampanus, 228, 247, 325, 8},
      {kRegiomontanus, 233, 252, 313, 359}, {kPorphyry, 233, 254, 314, 353},
  };
  for (const auto &r : rows) {
    // Parallel to cusps below: want[i] belongs to cusps[i], so both must keep the order 11, 12, 2,
    // 3.
    const int want[] = {r.c11, r.c12, r.c2, r.c3};
    const short cusps[] = {11, 12, 2, 3};
    for (int i = 0; i < 4; ++i) {
      const double got = Degrees(FindHouse(&terr, r.system, cusps[i]));
      // The remainder comes after the rounding, so 359.6 rounds to 360 and compares as 0.
      EXPECT_EQ(std::lround(got) % 360, want[i])
          << "system " << r.system << " cusp " << cusps[i] << " = " << got;
    }
  }
}

TEST(Houses, AnglesAsCusps) {
  const TerrData terr = J2000DefaultSite();
  const double asc = Degrees(terr.Asc), mc = Degrees(terr.Mc);
  for (auto fn : {Campanus, Regiomontanus, Koch}) {
    EXPECT_NEAR(AngleDiffDeg(Degrees(fn(1, &terr)), asc), 0.0, 1e-9);
    EXPECT_NEAR(AngleDiffDeg(Degrees(fn(10, &terr)), mc), 0.0, 1e-9);
  }
  EXPECT_NEAR(AngleDiffDeg(Degrees(MerHS(10, &terr)), mc), 0.0, 1e-9);
  // Meridian cusp 1 is not the Ascendant: here the two must lie 19 to 25 degrees apart.
  EXPECT_NEAR(AngleDiffDeg(Degrees(MerHS(1, &terr)), asc), 22.0, 3.0);
  EXPECT_NEAR(AngleDiffDeg(Degrees(Porphyry(1, &terr)), asc), 0.0, 1e-9);
  EXPECT_NEAR(AngleDiffDeg(Degrees(Porphyry(4, &terr)), mc + 180.0), 0.0, 1e-9);
}

TEST(Houses, UnknownSystemGivesZero) {
  const TerrData terr = J2000DefaultSite();
  for (short outside : std::initializer_list<short>{kHouseSystemCount, -1, 100})
    for (short cusp : std::initializer_list<short>{1, 2, 3, 11, 12})
      EXPECT_EQ(FindHouse(&terr, static_cast<HouseSystem>(outside), cusp), 0.0) << outside << "/" << cusp;
}

// From Mc 100 to Asc 190 is 90 degrees, so cusps 11 and 12 fall at 130 and 160; from 190 to the
// lower meridian at 280 the thirds give 220 and 250.
TEST(Houses, PorphyryTrisectsQuadrants) {
  TerrData terr{};
  terr.Mc = 100.0 * kDeg;
  terr.Asc = 190.0 * kDeg;
  const struct {
    int cusp;
    double deg;
  } cases[] = {{11, 130}, {12, 160}, {2, 220}, {3, 250}, {1, 190}};
  for (const auto &c : cases)
    EXPECT_NEAR(Degrees(Porphyry(c.cusp, &terr)), c.deg, 1e-9) << "cusp " << c.cusp;
}

TEST(Houses, SouthernSite) {
  // 33 deg 52' south, 151 deg 13' east, 1 January 2000 at 12h UT.
  TerrData terr{};
  TimeData time{};
  InitTerr(&terr, &time);
  // South is negative and so is east. The site is replaced after InitTerr, which would overwrite
  // it, and before CalcPlanets, which computes from it.
  terr.Latitude = -(33.0 + 52.0 / 60.0) * kDeg;
  terr.Longitude = -(151.0 + 13.0 / 60.0) * kDeg;
  CalcPlanets(1, 1, 2000, 12.0, &terr, &time);
  const struct {
    const char *name;
    double value, deg;
  } wants[] = {{"Mc", terr.Mc, 73},        {"Asc", terr.Asc, 152},
               {"Cusp11", terr.Cusp11, 96}, {"Cusp12", terr.Cusp12, 120},
               {"Cusp2", terr.Cusp2, 196},  {"Cusp3", terr.Cusp3, 228}};
  for (const auto &w : wants)
    EXPECT_NEAR(Degrees(w.value), w.deg, 1.0) << w.name;
}

TEST(Houses, SemiArcCuspsTrisectTheSemiArcs) {
  // At a moderate latitude the eighth pass is converged: the right
  // ascension of cusp 11 exceeds Ramc by a third of its diurnal semi-arc.
  TerrData terr = J2000DefaultSite();
  const double c11 = IterCusp(11, &terr);
  const double e = terr.Obliquity;
  // Right ascension and declination of a point on the ecliptic, whose latitude is zero; atan2
  // keeps the quadrant.
  const double ra = std::atan2(std::sin(c11) * std::cos(e), std::cos(c11));
  const double dec = std::asin(std::sin(e) * std::sin(c11));
  // The acos has a value only while the product of the tangents stays within -1 to 1, hence the
  // moderate latitude.
  const double semiArc = std::acos(-std::tan(terr.Latitude) * std::tan(dec));
  EXPECT_NEAR(AngleDiffDeg(Degrees(ra), Degrees(terr.Ramc)), Degrees(semiArc) / 3.0, 1e-4);
}

bool InCircle(double v) { return std::isfinite(v) && v >= 0.0 && v <= kTwoPi; }

TEST(Houses, EveryLatitudeAndSiderealTimeGivesALongitude) {
  // Inside the polar circles the semi-arcs do not exist; every method must
  // still give a finite longitude in the circle.
  TerrData terr{};
  terr.Obliquity = 23.44 * kDeg;
  int bad = 0;
  // Steps of 0.7 degrees from -89.9 to 89.3, short of the poles, where the tangent grows without
  // bound.
  for (int tenths = -899; tenths <= 899; tenths += 7) {
    terr.Latitude = tenths * 0.1 * kDeg;
    // Derived from the latitude, so it has to be renewed with each one.
    terr.TanLatTanObl = std::tan(terr.Latitude) * std::tan(terr.Obliquity);
    for (int ramc = 0; ramc < 360; ++ramc) {
      terr.Ramc = ramc * kDeg;
      terr.Mc = EcLong(terr.Ramc, &terr);
      FindAsc(&terr, kSemiArc);
      for (HouseSystem system : kHouseSystems)
        for (short cusp : std::initializer_list<short>{1, 2, 3, 10, 11, 12}) {
          // For the semi-arcs these two cusps are the angles themselves, so only the intermediate
          // ones are asked for.
          if (system == kSemiArc && (cusp == 1 || cusp == 10)) continue;
          const double v = FindHouse(&terr, system, cusp);
          // Every bad value is counted, but only the first ten are printed.
          if (!InCircle(v) && bad++ < 10)
            ADD_FAILURE() << "system " << system << " cusp " << cusp << " lat "
                          << tenths * 0.1 << " ramc " << ramc << " gives " << v;
        }
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST(Houses, ArbitraryFiniteRecordsGiveALongitude) {
  std::mt19937_64 rng(12345);
  // Radians, so latitudes run far past a right angle and longitudes past a full turn.
  std::uniform_real_distribution<double> any(-10.0, 10.0);
  TimeData time{};
  int bad = 0;
  for (int i = 0; i < 20000; ++i) {
    TerrData terr{};
    terr.Latitude = any(rng);
    terr.Longitude = any(rng);
    // Up to 10000 days, about 27 years, either side of J2000.
    time.JD = 2451545.0 + 1000.0 * any(rng);
    FindTerrData(&terr, &time);
    ChartAngles(&terr, &time, kHouseSystems[i % kHouseSystemCount]);
    for (double v : {terr.Mc, terr.Asc, terr.Cusp11, terr.Cusp12, terr.Cusp2, terr.Cusp3})
      if (!InCircle(v) && bad++ < 10)
        ADD_FAILURE() << "lat " << terr.Latitude << " system " << i % kHouseSystemCount << " gives " << v;
  }
  EXPECT_EQ(bad, 0);
}

} // namespace
