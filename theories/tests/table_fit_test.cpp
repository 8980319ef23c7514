// TABLE.LBR as the build makes it, read back through the theory, against
// its source: the heliocentric geometric positions of the Swiss Ephemeris,
// mean ecliptic and equinox of date (DE431 files from 1800, the library's
// analytical ephemeris before).
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "check.h"
#include "swe_reference.h"
#include "table_lbr.h"
#include "terr.h"
#include "theories.h"

namespace {

constexpr const char *kName[4] = {"Jupiter", "Saturn", "Uranus", "Neptune"};
constexpr int kSweBody[4] = {SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE};
constexpr double kFilesFrom = 2378496.5; // 1800-01-01, start of the DE431 files

// Largest error allowed (arc-seconds). A degree-6 polynomial over five years
// in steps of 1e-6 radian leaves about 3 to 4" for Jupiter, the fastest and
// most eccentric (its latitude and distance carry the same harmonics of the
// orbit, smaller), and well under 0.5" for the other three. A distance error
// dR counts as the largest angle it can move the planet as seen from the
// Earth: dR / (R - 1) radian.
constexpr double kTolerance[4] = {4.0, 0.5, 0.5, 0.5};

class TableFit : public WithEphemeris {};

TEST_F(TableFit, CoversSixteenHundredToTwentyThreeNinetyNine) {
  EXPECT_EQ(std::filesystem::file_size("TABLE.LBR"), static_cast<std::uintmax_t>(kTableBlocks * kTableBlockBytes))
      << "blocks 1600 to 2395";
}

// The distance ranges that tell a damaged block pass every block of the
// real table.
TEST_F(TableFit, EveryBlockIsPlausible) {
  for (int year = 1600; year <= 2395; year += 5) {
    double table[kTableValuesPerBlock];
    int last_year = 0;
    ASSERT_EQ(LoadOuterBlock("TABLE.LBR", year, table, &last_year), kTableRead) << year;
    double distance = 0.0;
    const int p = OuterBlockImplausible(table, &distance);
    EXPECT_EQ(p, -1) << "block " << year << ": " << (p >= 0 ? kName[p] : "") << " at "
                     << distance << " AU";
  }
}

TEST_F(TableFit, ReproducesItsSourceAtAnyInstant) {
  double worst[4][3] = {};
  double worst_jd[4][3] = {};
  Nutation(0.0);
  SunPos(0.0, &SunRecord); // any Sun: only the heliocentric fields are read
  const BodyRecord *recs[4] = {&JupiterRecord, &SaturnRecord, &UranusRecord, &NeptuneRecord};
  auto check = [&](double jd) {
    ASSERT_EQ(OuterPos((jd - 2415020.0) / 36525.0), 0) << "the table covers " << jd;
    for (int p = 0; p < 4; p++) {
      double xx[6];
      Calc(jd, kSweBody[p], SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT, xx, jd < kFilesFrom);
      const BodyRecord *r = recs[p];
      const double err[3] = {
          AngleDiffDeg(r->HelioLong * kDegPerRadTrue, xx[0]) * 3600.0,
          (r->HelioLat * kDegPerRadTrue - xx[1]) * 3600.0,
          (r->Radius - xx[2]) / (xx[2] - 1.0) * kArcsecPerRad,
      };
      for (int q = 0; q < 3; q++)
        if (std::fabs(err[q]) > std::fabs(worst[p][q])) {
          worst[p][q] = err[q];
          worst_jd[p][q] = jd;
        }
    }
  };
  // Every 3.1 days from 0h, 1 January 1600 to the end of 2399; and the first
  // and the last minute of every block.
  const double start = MeeusJD(1600, 1, 1, 0.0);
  const double end = MeeusJD(2400, 1, 1, 0.0);
  for (double jd = start + 0.123; jd < end; jd += 3.1) check(jd);
  for (int year = 1600; year <= 2395; year += 5) {
    check(MeeusJD(year, 1, 1, 0.0));
    check(MeeusJD(year + 5, 1, 1, 0.0) - 1.0 / 1440.0);
  }
  const char *quantity[3] = {"longitude", "latitude", "distance"};
  for (int p = 0; p < 4; p++) {
    std::printf("largest table error %-8s longitude %5.2f\"  latitude %5.2f\"  distance %5.2f\"\n",
                kName[p], worst[p][0], worst[p][1], worst[p][2]);
    for (int q = 0; q < 3; q++)
      EXPECT_LT(std::fabs(worst[p][q]), kTolerance[p])
          << kName[p] << " " << quantity[q] << ": at JD " << worst_jd[p][q] << " the error is "
          << worst[p][q] << "\", tolerance " << kTolerance[p] << "\"";
  }
}

} // namespace
