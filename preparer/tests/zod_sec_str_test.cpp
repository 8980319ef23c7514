// Report text of a longitude: degrees, sign, minutes and seconds.
#include <cfloat>
#include <cmath>
#include <limits>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "preparer.h"

namespace {

// Radians of a count of arc-seconds, placed half an arc-second inside so
// that the truncation is not decided by the last bit of the product.
double ArcSec(double s) { return (s + 0.5) / (3600.0 * 57.2957795130823); }

TEST(ZodSecStr, TextTable) {
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    const char *want;
  } cases[] = {
      // Worked examples: 1 rad = 57 deg 17' 44.8" = 27 Taurus 17' 44";
      // 0.05 rad = 2 deg 51' 53.2".
      {1.0, "27Ta17:44"},
      {0.05, " 2Ar51:53"},
      {0.0, " 0Ar00:00"},
      {ArcSec(1296000 - 1), "29Pi59:59"}, // one arc-second short of the circle
      {ArcSec(108000), " 0Ta00:00"},      // exactly 30 degrees
      {ArcSec(107999), "29Ar59:59"},
      {ArcSec(6 * 108000 + 15 * 3600 + 7 * 60 + 3), "15Li07:03"},
      // The full circle, as the theories' reduction can return it, and a
      // count past it, read modulo the circle.
      {6.28318530717959, " 0Ar00:00"},
      {ArcSec(1296000 + 61), " 0Ar01:01"},
      // Outside [0, 2pi): the same direction inside the circle, truncated.
      // -1 rad = 302 deg 42' 15.2" = 2 Aquarius 42' 15".
      {-1.0, " 2Aq42:15"},
      {ArcSec(-1.0), "29Pi59:59"}, // -0.5 arc-second: 359 deg 59' 59.5"
      {-1e-300, " 0Ar00:00"},      // rounds up to the circle itself
      // Non-finite, or too large for a finite count of arc-seconds.
      {std::nan(""), "invalid"},
      {kInf, "invalid"},
      {-kInf, "invalid"},
      {DBL_MAX, "invalid"},
      {-DBL_MAX, "invalid"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(std::string(ZodSecStr(c.x)), c.want) << "x = " << c.x << " rad";
}

// Very large finite longitudes still give a well-formed text (and never an
// out-of-range conversion, which the sanitized build would report).
TEST(ZodSecStr, LargeFiniteValuesStayWellFormed) {
  const std::regex shape("[ 12][0-9](Ar|Ta|Ge|Cn|Le|Vi|Li|Sc|Sg|Cp|Aq|Pi)"
                         "[0-5][0-9]:[0-5][0-9]");
  for (double x : {1e6, -1e6, 1e10, 3e12, -4e15, 1e300, -1e300, 8.7e302}) {
    const std::string got = ZodSecStr(x);
    EXPECT_TRUE(std::regex_match(got, shape)) << "x = " << x << ": " << got;
  }
}


} // namespace
