// Time arguments: U, the general precession, the nutation's bounds and the
// blocks of the outer-planet table.
#include <gtest/gtest.h>

#include <cmath>

#include "check.h"
#include "terr.h"
#include "theories.h"

namespace {

TEST(TimeArgs, UCountsTenThousandYearsFromJ2000) {
  EXPECT_EQ(TimeU(1.0), 0.0);
  EXPECT_DOUBLE_EQ(TimeU(0.0), -0.01);
  EXPECT_DOUBLE_EQ(TimeU(101.0), 1.0);
}

// General precession in longitude, IAU 1976 (Lieske et al. 1977):
// p = 5029.0966" t + 1.11113" t^2 - 0.000006" t^3, t in Julian centuries
// from J2000.0. Our series is the later one of Bretagnon and Simon; the two
// agree to well under an arc-second within a few centuries.
TEST(TimeArgs, GeneralPrecessionAgreesWithIau1976) {
  EXPECT_EQ(GenPrecession(1.0), 0.0) << "J2000.0 itself";
  struct Case {
    double T;
    double want_arcsec;
  } cases[] = {
      {2.0, 5029.0966 + 1.11113 - 0.000006},  // J2100
      {0.0, -5029.0966 + 1.11113 + 0.000006}, // JD 2415020.0, about 1.4 degrees
      {-2.0, -3 * 5029.0966 + 9 * 1.11113 + 27 * 0.000006},
      {4.0, 3 * 5029.0966 + 9 * 1.11113 - 27 * 0.000006},
  };
  for (const Case &c : cases) {
    const double got = GenPrecession(c.T) * kArcsecPerRad;
    EXPECT_NEAR(got, c.want_arcsec, 1.0)
        << "T " << c.T << ": wanted " << c.want_arcsec << "\" got " << got
        << "\" difference " << got - c.want_arcsec << "\"";
  }
}

// The two terms cannot add up to more than their amplitudes.
TEST(TimeArgs, NutationStaysWithinItsAmplitudes) {
  double largest = 0.0;
  for (double T = -4.0; T <= 6.0; T += 0.0013) {
    Nutation(TimeU(T));
    largest = std::fmax(largest, std::fabs(NutLong));
  }
  EXPECT_LE(largest, 898e-7);
  EXPECT_GT(largest, 890e-7) << "both terms should nearly line up somewhere";
}

// Block boundaries. The days are counted by hand from the calendar: a block
// with one leap year holds 1826 days, one with two (1600 and 1604) 1827.
TEST(TimeArgs, TableTimeFindsTheBlockAndTheFraction) {
  struct Case {
    int y, m, d;
    double hours;
    int want_year;
    double want_days; // since 0h, 1 January of want_year
  } cases[] = {
      {1995, 1, 1, 0.0, 1995, 0.0},     // first instant of a block
      {1994, 12, 31, 0.0, 1990, 1825.0}, // last day of the block before
      {1993, 6, 15, 0.0, 1990, 365 + 366 + 365 + 165},
      {2000, 1, 1, 12.0, 2000, 0.5},    // J2000.0, T = 1.0
      {1600, 1, 1, 0.0, 1600, 0.0},     // first block of the table
      {1604, 12, 31, 0.0, 1600, 1826.0}, // largest fraction of any block
      {1904, 12, 31, 18.0, 1900, 1825.75}, // 1900 is no leap year
      {2399, 12, 31, 0.0, 2395, 1825.0}, // last day the table covers
  };
  for (const Case &c : cases) {
    const double T = (MeeusJD(c.y, c.m, c.d, c.hours) - 2415020.0) / 36525.0;
    double frac = -1.0;
    int year = 0;
    TableTime(T, &frac, &year);
    EXPECT_EQ(year, c.want_year) << c.y << "-" << c.m << "-" << c.d;
    const double want = c.want_days / 2000.0;
    // T passes through a division by 36525: allow a few microseconds.
    EXPECT_NEAR(frac, want, 1e-10)
        << c.y << "-" << c.m << "-" << c.d << ": wanted " << want << " got " << frac
        << " difference " << (frac - want) * 2000.0 * 86400.0 << " s";
  }
}

} // namespace
