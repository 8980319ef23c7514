// Julian Day and calendar date.
#include <cmath>

#include <gtest/gtest.h>

#include "terr.h"

namespace {

struct JdCase {
  const char *source;
  int y, m, d;
  double hours, jd;
};

TEST(Calendar, PublishedJulianDays) {
  const JdCase cases[] = {
      {"J2000.0", 2000, 1, 1, 12.0, 2451545.0},
      {"epoch of T", 1900, 1, 0, 12.0, 2415020.0},
      {"JD zero", -4712, 1, 1, 12.0, 0.0},
      {"Meeus: Sputnik launch", 1957, 10, 4, 0.81 * 24.0, 2436116.31},
      {"Meeus: 333 Jan 27 12h", 333, 1, 27, 12.0, 1842713.0},
      {"Meeus: -584 May 28.63", -584, 5, 28, 0.63 * 24.0, 1507900.13},
      {"last Julian day", 1582, 10, 4, 0.0, 2299159.5},
      {"first Gregorian day", 1582, 10, 15, 0.0, 2299160.5},
  };
  for (const auto &c : cases)
    EXPECT_NEAR(MeeusJD(c.y, c.m, c.d, c.hours), c.jd, 1e-6) << c.source;
}

TEST(Calendar, HoursRollOverDays) {
  EXPECT_EQ(MeeusJD(2000, 1, 1, 36.0), MeeusJD(2000, 1, 2, 12.0));
  EXPECT_EQ(MeeusJD(1999, 12, 31, 24.0), MeeusJD(2000, 1, 1, 0.0));
  int y, m, d;
  MeeusCalDate(MeeusJD(2000, 1, 1, -4.0), &y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 19991231);
  // Out-of-range days and months roll over.
  EXPECT_EQ(MeeusJD(2000, 2, 30, 0.0), MeeusJD(2000, 3, 1, 0.0));
  EXPECT_EQ(MeeusJD(1999, 13, 1, 0.0), MeeusJD(2000, 1, 1, 0.0));
}

TEST(Calendar, GregorianSwitch) {
  EXPECT_EQ(MeeusJD(1582, 10, 15, 0.0) - MeeusJD(1582, 10, 4, 0.0), 1.0);
  // The skipped dates are computed as Julian dates.
  EXPECT_EQ(MeeusJD(1582, 10, 10, 0.0) - MeeusJD(1582, 10, 4, 0.0), 6.0);
  // January 1583 counts as Gregorian: 1 Jan 1583 is 78 days after 15 Oct 1582.
  EXPECT_EQ(MeeusJD(1583, 1, 1, 0.0) - MeeusJD(1582, 10, 15, 0.0), 78.0);
}

TEST(Calendar, DateOfJulianDay) {
  struct Case {
    double jd;
    int y, m, d;
  } cases[] = {
      {2451545.0, 2000, 1, 1},
      {2451545.0 - 1e-4, 2000, 1, 1}, // the calendar day starts at .5
      {2451544.5 - 1e-6, 1999, 12, 31},
      {2436116.31, 1957, 10, 4},
      {1842713.0, 333, 1, 27},
      {1507900.13, -584, 5, 28},
      {2299159.5, 1582, 10, 4},
      {2299160.5, 1582, 10, 15},
      {0.0, -4712, 1, 1},
  };
  for (const auto &c : cases) {
    int y, m, d;
    MeeusCalDate(c.jd, &y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << "JD " << c.jd;
  }
}

TEST(Calendar, EveryDayFromMinus4712RoundTrips) {
  // Walk day by day: each JD gives the calendar successor of the day before
  // (with the one jump of the calendar reform), and its date gives the JD
  // back. This covers the leap cycle of years 0, -1, -2 and -3.
  int py, pm, pd;
  const double first = MeeusJD(-4712, 1, 1, 0.0);
  MeeusCalDate(first, &py, &pm, &pd);
  ASSERT_EQ(py * 10000 + pm * 100 + pd, -4712 * 10000 + 101);
  const double last = MeeusJD(2400, 12, 31, 0.0);
  for (double jd = first + 1.0; jd <= last; jd += 1.0) {
    int y, m, d;
    MeeusCalDate(jd, &y, &m, &d);
    const bool nextDay = y == py && m == pm && d == pd + 1;
    const bool nextMonth = y == py && m == pm + 1 && d == 1;
    const bool nextYear = y == py + 1 && m == 1 && d == 1 && pm == 12;
    const bool reform = py == 1582 && pm == 10 && pd == 4 && y == 1582 && m == 10 && d == 15;
    ASSERT_TRUE(nextDay || nextMonth || nextYear || reform)
        << py << "-" << pm << "-" << pd << " then " << y << "-" << m << "-" << d;
    ASSERT_EQ(MeeusJD(y, m, d, 0.0), jd) << y << "-" << m << "-" << d;
    py = y, pm = m, pd = d;
  }
}

TEST(Calendar, YearsAroundZero) {
  // Year 0 and year -4 are leap years of the Julian calendar, -1..-3 not.
  EXPECT_EQ(MeeusJD(0, 3, 1, 0.0) - MeeusJD(0, 2, 28, 0.0), 2.0);
  EXPECT_EQ(MeeusJD(-4, 3, 1, 0.0) - MeeusJD(-4, 2, 28, 0.0), 2.0);
  for (int y : {-1, -2, -3})
    EXPECT_EQ(MeeusJD(y, 3, 1, 0.0) - MeeusJD(y, 2, 28, 0.0), 1.0) << y;
  EXPECT_EQ(MeeusJD(1, 1, 1, 0.0) - MeeusJD(0, 1, 1, 0.0), 366.0);
  EXPECT_EQ(MeeusJD(-3, 1, 1, 0.0) - MeeusJD(-4, 1, 1, 0.0), 366.0);
}

} // namespace

namespace {

TEST(Calendar, AbsurdJulianDaysGiveDefinedNumbers) {
  // No dates, but no undefined conversions either (checked under UBSan).
  for (double jd : {1e12, -1e12, 1e300, -1e300, std::nan(""), HUGE_VAL}) {
    int y = 1, m = 1, d = 1;
    MeeusCalDate(jd, &y, &m, &d);
    SUCCEED() << jd << " gives " << y << "-" << m << "-" << d;
  }
}

} // namespace
