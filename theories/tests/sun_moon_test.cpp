// The Sun and the Moon: fixed epochs against the Swiss Ephemeris (DE431),
// and properties that must hold at every epoch.
#include <gtest/gtest.h>

#include <cmath>

#include "check.h"
#include "terr.h"
#include "theories.h"

namespace {

double TOf(double jd) { return (jd - 2415020.0) / 36525.0; }

// Swiss Ephemeris 2.10 with the DE431 files, swe_calc with the JD taken as
// Terrestrial Time: apparent longitude of date of the Sun, and the Moon's
// longitude referred to the mean equinox of date (SEFLG_NONUT), which is
// what the lunar theory gives.
TEST(Sun, ApparentLongitudeAtJ2000) {
  Nutation(0.0);
  BodyRecord sun;
  SunPos(0.0, &sun);
  const double want = 280.368166; // degrees, JD 2451545.0
  const double err = AngleDiffDeg(sun.GeoLong * kDegPerRadTrue, want) * 3600.0;
  EXPECT_LT(std::fabs(err), 5.0) << "wanted " << want << " deg, difference " << err << "\"";
  // Geometric position, mean equinox of date (SEFLG_TRUEPOS | SEFLG_NONUT).
  const double want_geo = 280.3778248;
  const double err_geo = AngleDiffDeg(sun.HelioLong * kDegPerRadTrue, want_geo) * 3600.0;
  EXPECT_LT(std::fabs(err_geo), 5.0)
      << "geometric: wanted " << want_geo << " deg, difference " << err_geo << "\"";
  EXPECT_NEAR(sun.Radius, 0.9833277, 5e-6) << "Earth-Sun distance (AU)";
  EXPECT_EQ(sun.HelioLat, 0.0);
  EXPECT_EQ(sun.GeoZ, 0.0);
}

TEST(Moon, LongitudeOfMeanEquinoxAtFixedEpochs) {
  struct Case {
    double jd;
    double want; // degrees
  } cases[] = {
      {2415020.0, 265.292549}, // T = 0: every mean argument its constant
      {2451545.0, 223.318740}, // T = 1
  };
  for (const Case &c : cases) {
    BodyRecord moon{};
    MoonPos(TOf(c.jd), &moon);
    const double err = AngleDiffDeg(moon.GeoLong * kDegPerRadTrue, c.want) * 3600.0;
    // The theory is a truncated one, good to some ten arc-seconds.
    EXPECT_LT(std::fabs(err), 30.0) << "JD " << c.jd << ": wanted " << c.want
                                    << " deg, difference " << err << "\"";
  }
}

// Properties over a run of six centuries, one epoch every 1.37 days.
TEST(Sun, EveryEpochInRangeAndMovingAboutADegreeADay) {
  const double day = 1.0 / 36525.0;
  for (double T = -1.0; T < 5.0; T += 1.37 * day) {
    const double U = TimeU(T);
    Nutation(U);
    BodyRecord a, b;
    SunPos(U, &a);
    ASSERT_GE(a.GeoLong, 0.0);
    ASSERT_LT(a.GeoLong, kTwoPi);
    // Apparent = geometric + aberration + nutation; the aberration term lies
    // within -993e-7 -+ 17e-7 radian.
    const double aberr = AngleDiffRad(a.GeoLong, a.HelioLong + NutLong);
    ASSERT_GE(aberr, -1010e-7 - 1e-12) << "T " << T;
    ASSERT_LE(aberr, -976e-7 + 1e-12) << "T " << T;
    Nutation(TimeU(T + day));
    SunPos(TimeU(T + day), &b);
    const double step = AngleDiffRad(b.GeoLong, a.GeoLong) * kDegPerRadTrue;
    ASSERT_GT(step, 0.95) << "T " << T;
    ASSERT_LT(step, 1.02) << "T " << T;
  }
}

TEST(Moon, EveryEpochInRangeAndMovingTwelveToFifteenDegreesADay) {
  const double day = 1.0 / 36525.0;
  for (double T = -1.0; T < 5.0; T += 0.83 * day) {
    BodyRecord a{}, b{};
    MoonPos(T, &a);
    MoonPos(T + day, &b);
    ASSERT_GE(a.GeoLong, 0.0);
    ASSERT_LT(a.GeoLong, kTwoPi);
    const double step = AngleDiffRad(b.GeoLong, a.GeoLong);
    ASSERT_GT(step, 0.2) << "T " << T;
    ASSERT_LT(step, 0.27) << "T " << T;
  }
}

TEST(Moon, WritesOnlyTheLongitudeAndIgnoresTheNutation) {
  const double T = 0.873;
  BodyRecord first = {1, 2, 3, 4, 5, 6, 7};
  NutLong = 0.0;
  MoonPos(T, &first);
  EXPECT_EQ(first.HelioLong, 1);
  EXPECT_EQ(first.HelioLat, 2);
  EXPECT_EQ(first.Radius, 3);
  EXPECT_EQ(first.GeoX, 4);
  EXPECT_EQ(first.GeoY, 5);
  EXPECT_EQ(first.GeoZ, 6);
  EXPECT_NE(first.GeoLong, 7);
  BodyRecord second = {};
  NutLong = 800e-7;
  MoonPos(T, &second);
  EXPECT_EQ(second.GeoLong, first.GeoLong);
}

} // namespace
