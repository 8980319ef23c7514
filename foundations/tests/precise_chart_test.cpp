// The precise chart against the Swiss Ephemeris: swe_houses (Placidus) for
// the whole chain of sidereal time, true obliquity and converged cusps, and
// swe_houses_armc for the cusps alone. The nutation comes from the library
// through the run-time loader, as in the clock.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "degrees.h"
#include "swiss_ephemeris.h"
#include "terr.h"

namespace {

constexpr double kTolerance = 0.05; // arc-minutes

class PreciseChart : public testing::Test {
protected:
  void SetUp() override {
    char error[700];
    ASSERT_TRUE(LoadSwissEphemeris(kSweLibrary, &swe_, error, sizeof error)) << error;
  }
  void TearDown() override { UnloadSwissEphemeris(&swe_); }

  // The clock's precise chart at a site (degrees, north and east positive).
  TerrData Chart(double jd, double lat, double lon) {
    TerrData terr{};
    TimeData time{};
    terr.Latitude = lat * kDeg;
    terr.Longitude = -lon * kDeg;
    time.JD = jd;
    NutationData nutation;
    SweNutation(&swe_, jd, &nutation);
    ClockChart(&terr, &time, kSemiArc, &nutation);
    return terr;
  }

  SwissEphemeris swe_;
};

// Largest difference (arc-minutes) of the six values from the library's.
double WorstOf(const TerrData &t, const double *cusps, const double *ascmc) {
  const double pairs[6][2] = {{t.Mc, ascmc[SE_MC]},  {t.Asc, ascmc[SE_ASC]},
                              {t.Cusp11, cusps[11]}, {t.Cusp12, cusps[12]},
                              {t.Cusp2, cusps[2]},   {t.Cusp3, cusps[3]}};
  double worst = 0.0;
  for (const auto &p : pairs)
    worst = std::fmax(worst, std::fabs(AngleDiffDeg(Degrees(p[0]), p[1]) * 60.0));
  return worst;
}

// Sites from 65.9 degrees south to 65.9 north, all around the globe, at
// moments spread over 1900 to 2049 with every hour of the day.
template <typename F> void ForSitesAndMoments(double from, double to, F f) {
  int k = 0;
  for (double jd = from; jd < to; jd += 97.31, ++k) {
    const double lat = -65.9 + std::fmod(k * 7.77, 131.8);
    const double lon = -180.0 + std::fmod(k * 37.3, 360.0);
    f(jd, lat, lon);
  }
}

TEST_F(PreciseChart, AgreesWithSweHousesOutsideThePolarCircles) {
  // From 2050 the library takes its sidereal time from a long-term model
  // of its own, 1.9" from the IAU 2006 one that the clock keeps: the whole
  // chain is compared up to then, the cusps alone below to 2100.
  double worst = 0.0;
  ForSitesAndMoments(2415020.5 + 0.37, 2469807.5, [&](double jd, double lat, double lon) {
    const TerrData t = Chart(jd, lat, lon);
    double cusps[13], ascmc[10];
    swe_houses(jd, lat, lon, 'P', cusps, ascmc);
    const double w = WorstOf(t, cusps, ascmc);
    EXPECT_LE(w, kTolerance) << "JD " << jd << " at " << lat << ", " << lon;
    worst = std::fmax(worst, w);
    // The sidereal time itself, to a thousandth of a second of time.
    const double lst = std::fmod(swe_sidtime(jd) + lon / 15.0 + 48.0, 24.0);
    EXPECT_NEAR(AngleDiffDeg(Degrees(t.Ramc), lst * 15.0) * 240.0, 0.0, 0.001) << "JD " << jd;
  });
  std::printf("largest difference from swe_houses: %.5f\"\n", worst * 60.0);
}

TEST_F(PreciseChart, CuspsAgreeWithSweHousesArmcTo2100) {
  double worst = 0.0;
  ForSitesAndMoments(2415020.5 + 0.61, 2488069.5, [&](double jd, double lat, double lon) {
    const TerrData t = Chart(jd, lat, lon);
    double cusps[13], ascmc[10];
    swe_houses_armc(Degrees(t.Ramc), lat, Degrees(t.Obliquity), 'P', cusps, ascmc);
    const double w = WorstOf(t, cusps, ascmc);
    EXPECT_LE(w, kTolerance) << "JD " << jd << " at " << lat << ", " << lon;
    worst = std::fmax(worst, w);
  });
  std::printf("largest difference from swe_houses_armc: %.5f\"\n", worst * 60.0);
}

} // namespace

namespace {

TEST(SwissEphemerisLoader, NamesWhatCannotBeLoaded) {
  SwissEphemeris swe;
  char error[700];
  EXPECT_FALSE(LoadSwissEphemeris("libswe-not-here.so.9", &swe, error, sizeof error));
  EXPECT_NE(std::strstr(error, "libswe-not-here.so.9"), nullptr) << error;
  EXPECT_EQ(swe.handle, nullptr);
  // A library without the Swiss Ephemeris' functions.
  EXPECT_FALSE(LoadSwissEphemeris("libm.so.6", &swe, error, sizeof error));
  EXPECT_NE(std::strstr(error, "lacks"), nullptr) << error;
}

} // namespace
