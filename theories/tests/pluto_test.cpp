// Pluto's series at fixed epochs against the Swiss Ephemeris, and its
// ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "check.h"
#include "terr.h"
#include "theories.h"

namespace {

// Swiss Ephemeris 2.10, DE431 files: heliocentric geometric position of
// Pluto referred to the mean ecliptic and equinox of date
// (SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT), JD taken as TT.
TEST(Pluto, HeliocentricPositionAtJ2000And1900) {
  struct Case {
    double T;
    double lon, lat, dist; // degrees, degrees, AU
  } cases[] = {
      {1.0, 250.546225, 11.161449, 30.223248}, // J2000.0: near 250.5, +11.2, 30.2
      {0.0, 75.753192, -9.591553, 46.960029},  // JD 2415020.0: latitude near -9.6
  };
  for (const Case &c : cases) {
    Nutation(TimeU(c.T));
    SunPos(TimeU(c.T), &SunRecord);
    BodyRecord rec;
    PlutoPos(c.T, &rec);
    const double dlon = AngleDiffDeg(rec.HelioLong * kDegPerRadTrue, c.lon) * 3600.0;
    const double dlat = (rec.HelioLat * kDegPerRadTrue - c.lat) * 3600.0;
    // The series' latitude refers to an older ecliptic than that of date
    // (some 20" off even at J2000.0), and its longitude is carried to the
    // equinox of date by a rotation about the pole of the ecliptic only; it
    // was fitted to an older ephemeris, whose Pluto lies some 3e-4 AU from
    // DE431's.
    EXPECT_LT(std::fabs(dlon), 30.0) << "T " << c.T << ": longitude wanted " << c.lon
                                     << " deg, difference " << dlon << "\"";
    EXPECT_LT(std::fabs(dlat), 60.0) << "T " << c.T << ": latitude wanted " << c.lat
                                     << " deg, difference " << dlat << "\"";
    EXPECT_NEAR(rec.Radius, c.dist, 1e-3) << "T " << c.T;
    EXPECT_GE(rec.HelioLong, 0.0);
    EXPECT_LT(rec.HelioLong, kTwoPi);
  }
}

// Including T before -0.0787, where Jupiter's angle is negative before its
// reduction, and far outside the series' range: finite, in range, and the
// latitude never folded.
TEST(Pluto, LongitudeInRangeAndLatitudeUnfoldedAtAnyEpoch) {
  bool negative_lat = false;
  for (double T = -3.0; T < 5.0; T += 0.0173) {
    Nutation(TimeU(T));
    SunPos(TimeU(T), &SunRecord);
    BodyRecord rec;
    PlutoPos(T, &rec);
    ASSERT_GE(rec.GeoLong, 0.0) << "T " << T;
    ASSERT_LT(rec.GeoLong, kTwoPi) << "T " << T;
    ASSERT_TRUE(std::isfinite(rec.HelioLat) && std::isfinite(rec.Radius)) << "T " << T;
    ASSERT_GT(rec.HelioLat, -0.5) << "T " << T;
    ASSERT_LT(rec.HelioLat, 0.5) << "T " << T;
    negative_lat = negative_lat || rec.HelioLat < 0.0;
  }
  EXPECT_TRUE(negative_lat);
}

} // namespace
