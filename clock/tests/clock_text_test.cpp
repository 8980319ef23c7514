// Zodiac, clock and sidereal-time texts, and arc-second positions.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "clock_text.h"

namespace {

// Radians per degree, the literal the system converts degrees with.
constexpr double kDeg = 0.0174532925199433;

TEST(ClockText, TwelveHourClock) {
  struct Case {
    int h, m, s;
    const char *want;
  } cases[] = {
      {0, 0, 0, "12:00:00AM"},  {11, 59, 59, "11:59:59AM"}, {12, 0, 0, "12:00:00PM"},
      {23, 59, 59, "11:59:59PM"}, {13, 2, 3, " 1:02:03PM"}, {9, 5, 7, " 9:05:07AM"},
  };
  for (const auto &c : cases) {
    char buf[16];
    FormatClockText(buf, sizeof buf, c.h, c.m, c.s);
    EXPECT_STREQ(buf, c.want) << c.h << ":" << c.m << ":" << c.s;
  }
}

TEST(ClockText, SiderealTime) {
  char buf[16];
  FormatSidTime(buf, sizeof buf, 13.5 * 15.0 * kDeg);
  EXPECT_STREQ(buf, "13.500000");
  FormatSidTime(buf, sizeof buf, 9.5 * 15.0 * kDeg);
  EXPECT_STREQ(buf, "9.500000"); // already eight characters: no blank
}

TEST(ClockText, ZodiacTable) {
  struct Case {
    const char *name;
    double x;
    const char *want;
  } cases[] = {
      {"zero", 0.0, " 0Ar00.0'"},
      {"45.5 degrees", 45.5 * kDeg, "15Ta30.0'"},
      {"one arc-second short of a turn", (1296000 - 1 + 0.5) / 3600.0 * kDeg, "29Pi59.9'"},
      {"minus one degree", -1.0 * kDeg * 1.000001, "29Pi00.0'"},
      {"tenths truncated", (10.0 + 59.0 / 3600.0) * kDeg, "10Ar00.9'"},
      {"a full turn reads 0 Aries", 1296000.5 / 3600.0 * kDeg, " 0Ar00.0'"},
      {"NaN reads 0 Aries", std::numeric_limits<double>::quiet_NaN(), " 0Ar00.0'"},
      {"infinity reads 0 Aries", std::numeric_limits<double>::infinity(), " 0Ar00.0'"},
  };
  for (const auto &c : cases) EXPECT_STREQ(ZodStr(c.x), c.want) << c.name;
  // 30 degrees exactly: the clock's 57.29578 degrees per radian is a little
  // above the true value, so the text lands past the cusp, in Taurus.
  EXPECT_STREQ(ZodStr(30.0 * kDeg), " 0Ta00.0'");
}

TEST(ClockText, HugeAndOddValuesStayWellFormed) {
  for (double x : {1e300, -1e300, 1e20, -1e20, 5e9, -0.0, 1e-300,
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                   std::numeric_limits<double>::denorm_min()}) {
    const std::string t = ZodStr(x);
    EXPECT_EQ(t.size(), 9u) << x << " gave " << t;
    EXPECT_EQ(t[8], '\'') << x;
    const int pos = ArcSecPos(x);
    EXPECT_GT(pos, -1296000) << x;
    EXPECT_LT(pos, 1296000) << x;
  }
}

TEST(ClockText, ArcSecondPositions) {
  EXPECT_EQ(ArcSecPos(0.0), 0);
  EXPECT_EQ(ArcSecPos(1.0), 206264); // 57.29578 * 3600 = 206264.808
  // The full-circle literal times the clock's factor just exceeds a turn.
  EXPECT_EQ(ArcSecPos(6.28318530717959), 0);
  EXPECT_EQ(ArcSecPos(std::nan("")), 0);
}

} // namespace
