// Angle reduction, degree trigonometry and polar conversion.
#include <cmath>

#include <gtest/gtest.h>

#include "terr.h"

namespace {

struct ReduceCase {
  const char *name;
  double (*fn)(double);
  double in, want;
};

TEST(Angles, ReductionTable) {
  const ReduceCase cases[] = {
      {"DCircMod(370)", DCircMod, 370.0, 10.0},
      {"DCircMod(-370)", DCircMod, -370.0, -10.0},
      {"DCircMod(-30)", DCircMod, -30.0, -30.0},
      {"DCircMod(360)", DCircMod, 360.0, 0.0},
      {"CircAdd(-30)", CircAdd, -30.0, 330.0},
      {"CircAdd(725)", CircAdd, 725.0, 5.0},
      {"RCircMod(-7)", RCircMod, -7.0, -7.0 + kTwoPi},
      {"RCircAdd(7)", RCircAdd, 7.0, 7.0 - kTwoPi},
      // Three right angles, as the difference of the two literals.
      {"RCircAdd(-halfpi)", RCircAdd, -kHalfPi, kTwoPi - kHalfPi},
  };
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(c.fn(c.in), c.want) << c.name;
}

TEST(Angles, NegativeMultipleGivesNegativeZero) {
  // The remainder is -0.0, which does not compare below zero.
  const double r = CircAdd(-720.0);
  EXPECT_EQ(r, 0.0);
  EXPECT_TRUE(std::signbit(r));
  EXPECT_TRUE(std::signbit(RCircAdd(-2.0 * kTwoPi)));
}

TEST(Angles, TinyNegativeRemainderGivesFullCircle) {
  // Smaller than half the spacing of doubles near the full circle.
  EXPECT_EQ(CircAdd(-1e-20), 360.0);
  EXPECT_EQ(RCircAdd(-1e-20), kTwoPi);
  EXPECT_EQ(RCircAdd(-1e-17), kTwoPi);
}

TEST(Angles, DegreeTrigonometry) {
  EXPECT_NEAR(dsin(30.0), 0.5, 1e-15);
  // Not exactly zero: the degree factor is a rounded literal.
  const double c = dcos(90.0);
  EXPECT_NE(c, 0.0);
  EXPECT_LT(std::fabs(c), 1e-15);
  EXPECT_NEAR(dcos(60.0), 0.5, 1e-15);
}

TEST(Angles, PolRectTable) {
  struct Case {
    double x, y, angle, radius;
  };
  const Case cases[] = {
      {0.0, -1.0, kHalfPi, 1.0}, // y axis: the right angle whatever y is
      {-0.0, 1.0, kHalfPi, 1.0},
      {0.0, 0.0, kHalfPi, 0.0},
      {-1.0, 0.0, std::atan2(0.0, -1.0), 1.0}, // the library's pi
      {1.0, -1.0, RCircAdd(-std::atan(1.0)), std::sqrt(2.0)},
      {3.0, 4.0, std::atan2(4.0, 3.0), 5.0},
  };
  for (const auto &c : cases) {
    double a = -1, r = -1;
    pol_rect(c.x, c.y, &a, &r);
    EXPECT_EQ(a, c.angle) << "(" << c.x << ", " << c.y << ")";
    EXPECT_DOUBLE_EQ(r, c.radius) << "(" << c.x << ", " << c.y << ")";
  }
  double a, r;
  pol_rect(1.0, -1.0, &a, &r);
  EXPECT_NEAR(a, 7.0 / 8.0 * 2.0 * M_PI, 1e-14); // seven eighths of a turn
}

TEST(Angles, RectPol) {
  double x = 1, y = 1;
  rect_pol(1.234, 0.0, &x, &y);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  rect_pol(kPi / 6.0 + 3.0 * kTwoPi, 2.0, &x, &y);
  EXPECT_NEAR(x, std::sqrt(3.0), 1e-13);
  EXPECT_NEAR(y, 1.0, 1e-13);
}

} // namespace
