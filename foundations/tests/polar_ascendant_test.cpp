// The Ascendant inside the polar circles against the Swiss Ephemeris'
// house routine, which keeps it in the half of the ecliptic that follows
// the Midheaven. Only the Ascendant: there the library's Placidus cusps
// fall back to another system.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "degrees.h"
#include "terr.h"

namespace {

// The clock's chart at a site (degrees, north and east positive) at the
// Julian Day jd (UT).
TerrData Chart(double jd, double lat, double lon) {
  TerrData terr{};
  TimeData time{};
  InitTerr(&terr, &time);
  terr.Latitude = lat * kDeg;
  terr.Longitude = -lon * kDeg;
  time.JD = jd;
  FindTerrData(&terr, &time);
  ChartAngles(&terr, &time, kSemiArc);
  return terr;
}

// Sweep of polar sites of both hemispheres (and two just outside the
// circles) over a day, every 10 minutes, at both solstices: the same
// sidereal time and obliquity given to the library's routine.
TEST(PolarAscendant, RisingPointAsTheSwissEphemerisHouses) {
  const double lats[] = {66.0, 66.9, 69.65, 72.0, 78.2, 85.0, 89.9,
                         -66.9, -69.65, -75.0, -82.5, -89.9};
  const double days[] = {2461395.5 /* 2026-12-21 */, 2461212.5 /* 2026-06-21 */};
  int flipped = 0;
  for (double lat : lats)
    for (double day : days)
      for (int step = 0; step < 144; ++step) {
        const double jd = day + step / 144.0;
        const TerrData t = Chart(jd, lat, 18.95);
        double cusps[13], ascmc[10];
        swe_houses_armc(Degrees(t.Ramc), lat, Degrees(t.Obliquity), 'P', cusps, ascmc);
        const double d = AngleDiffDeg(Degrees(t.Asc), ascmc[SE_ASC]);
        EXPECT_NEAR(d, 0.0, 1e-7) << "latitude " << lat << ", JD " << jd;
        // The rising point lies within half a circle after the Midheaven.
        const double fromMc = std::fmod(Degrees(t.Asc) - Degrees(t.Mc) + 720.0, 360.0);
        EXPECT_LE(fromMc, 180.0) << "latitude " << lat << ", JD " << jd;
        // The textbook formula, tan Asc = cos R / -(sin R cos e + tan phi
        // sin e), gives the setting point at some of these moments: the
        // sweep reaches them.
        const double r = t.Ramc, e = t.Obliquity;
        const double textbook = std::atan2(
            std::cos(r), -(std::sin(r) * std::cos(e) + std::tan(t.Latitude) * std::sin(e)));
        if (std::fabs(AngleDiffDeg(Degrees(textbook), ascmc[SE_ASC])) > 90.0) ++flipped;
      }
  EXPECT_GT(flipped, 100);
}

// The moment the fault was seen: 69 39' N 18 57' E, 21 December 2026,
// 12:00 UT: the Ascendant is about 2 10' Aquarius (swe_houses with its own
// sidereal time and obliquity), not the setting point in Leo.
TEST(PolarAscendant, TromsoAtNoonOfTheWinterSolstice) {
  const double jd = 2461396.0;
  const double lat = 69.65, lon = 18.95;
  const TerrData t = Chart(jd, lat, lon);
  double cusps[13], ascmc[10];
  swe_houses(jd, lat, lon, 'P', cusps, ascmc);
  EXPECT_NEAR(AngleDiffDeg(Degrees(t.Asc), ascmc[SE_ASC]), 0.0, 0.05);
  EXPECT_NEAR(AngleDiffDeg(Degrees(t.Asc), 302.0 + 10.0 / 60.0), 0.0, 0.1);
}

} // namespace
