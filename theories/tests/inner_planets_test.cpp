// The reduction to the Earth and the inner planets.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "check.h"
#include "terr.h"
#include "theories.h"

namespace {

// Hand-worked vectors: Sun seen from the Earth plus planet seen from the Sun.
TEST(HelioToGeo, AddsTheSunsGeocentricVector) {
  SunRecord = {};
  SunRecord.GeoX = 1.0;
  struct Case {
    double L, B, R;             // heliocentric
    double x, y, z, geo_long;   // wanted
  } cases[] = {
      {kHalfPi, 0.0, 1.0, 1.0, 1.0, 0.0, std::atan(1.0)},
      {-kHalfPi, 0.0, 2.0, 1.0, -2.0, 0.0, std::atan2(-2.0, 1.0)}, // negative L
      {kPi, std::asin(0.6), 2.5, 1.0 - 2.0, 0.0, 1.5, kPi},         // 2.5 cos B = 2
      {0.0, 0.0, 3.0, 4.0, 0.0, 0.0, 0.0},
  };
  for (const Case &c : cases) {
    BodyRecord rec{};
    rec.HelioLong = c.L;
    rec.HelioLat = c.B;
    rec.Radius = c.R;
    HelioToGeo(&rec);
    EXPECT_NEAR(rec.GeoX, c.x, 1e-12) << "L " << c.L;
    EXPECT_NEAR(rec.GeoY, c.y, 1e-12) << "L " << c.L;
    EXPECT_NEAR(rec.GeoZ, c.z, 1e-12) << "L " << c.L;
    EXPECT_NEAR(AngleDiffRad(rec.GeoLong, c.geo_long), 0.0, 1e-12) << "L " << c.L;
    EXPECT_GT(rec.GeoLong, -kPi - 1e-12);
    EXPECT_LE(rec.GeoLong, kPi + 1e-12);
    EXPECT_EQ(rec.HelioLong, c.L) << "the heliocentric fields stay as given";
  }
}

struct Epoch {
  BodyRecord mercury, venus, mars;
};

Epoch Compute(double U) {
  Nutation(U);
  SunPos(U, &SunRecord);
  Epoch e;
  MercuryPos(U, &e.mercury);
  VenusPos(U, &e.venus);
  MarsPos(U, &e.mars);
  return e;
}

// Swiss Ephemeris 2.10, DE431 files, swe_calc at JD 2451545.0 taken as TT:
// apparent longitude of date.
TEST(InnerPlanets, ApparentLongitudesAtJ2000) {
  const Epoch e = Compute(0.0);
  struct Case {
    const char *name;
    const BodyRecord *rec;
    double want;      // degrees
    double tolerance; // arc-seconds; see accuracy_test.cpp
  } cases[] = {
      {"Mercury", &e.mercury, 271.888127, 15.0},
      {"Venus", &e.venus, 241.564895, 15.0},
      {"Mars", &e.mars, 327.962730, 20.0},
  };
  for (const Case &c : cases) {
    const double err = AngleDiffDeg(c.rec->GeoLong * kDegPerRadTrue, c.want) * 3600.0;
    EXPECT_LT(std::fabs(err), c.tolerance)
        << c.name << ": wanted " << c.want << " deg, difference " << err << "\"";
  }
}

// Over six centuries, every 3.1 days: the greatest elongations of Mercury
// and Venus are about 28 and 47 degrees; longitudes are always in [0, 2pi).
TEST(InnerPlanets, ElongationsAndRangesOverSixCenturies) {
  double most_mercury = 0.0, most_venus = 0.0;
  bool negative_helio = false;
  for (double T = -1.0; T < 5.0; T += 3.1 / 36525.0) {
    const Epoch e = Compute(TimeU(T));
    for (const BodyRecord *r : {&e.mercury, &e.venus, &e.mars}) {
      ASSERT_GE(r->GeoLong, 0.0) << "T " << T;
      ASSERT_LT(r->GeoLong, kTwoPi) << "T " << T;
      negative_helio = negative_helio || r->HelioLong < 0.0;
    }
    most_mercury = std::fmax(most_mercury,
        std::fabs(AngleDiffRad(e.mercury.GeoLong, SunRecord.GeoLong)) * kDegPerRadTrue);
    most_venus = std::fmax(most_venus,
        std::fabs(AngleDiffRad(e.venus.GeoLong, SunRecord.GeoLong)) * kDegPerRadTrue);
  }
  EXPECT_LT(most_mercury, 28.5);
  EXPECT_GT(most_mercury, 26.0);
  EXPECT_LT(most_venus, 47.5);
  EXPECT_GT(most_venus, 45.0);
  EXPECT_TRUE(negative_helio) << "the unreduced heliocentric longitudes go negative";
}

} // namespace
