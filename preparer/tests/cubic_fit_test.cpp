// Unwrapping, the fit through four points and the evaluation of a cubic.
#include <cmath>

#include <gtest/gtest.h>

#include "cubic_record.h"
#include "terr.h"

namespace {

constexpr double kArcSecPerRad = 206264.806247096; // for failure messages

// Value of the cubic without reduction: the polynomial itself.
double Poly(const double *c, double t) {
  return ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
}

// Folding happens once, strictly beyond +-pi; the literal pi is the limit.
TEST(RCircDiff, FoldsOnceTowardHalfCircle) {
  struct Case {
    double x, want;
  } cases[] = {
      {0.5, 0.5},
      {-0.5, -0.5},
      {4.0, 4.0 - 6.28318530717959},
      {-4.0, -4.0 + 6.28318530717959},
      {3.14159265358979, 3.14159265358979},   // pi itself stays
      {-3.14159265358979, -3.14159265358979}, // so does -pi
      {6.2, 6.2 - 6.28318530717959},
  };
  for (const auto &c : cases)
    EXPECT_EQ(RCircDiff(c.x), c.want) << "x = " << c.x;
}

// Cubics whose coefficients are known: the fit through their values at
// -1, 0, 1, 2 gives them back.
TEST(FitCubic, RecoversKnownCubics) {
  struct Case {
    double y[4];    // values at t = -1, 0, 1, 2
    double want[4]; // A, B, C, D
  } cases[] = {
      // t^3 - 2 t^2 + 3 t + 4: -2, 4, 6, 10.
      {{-2.0, 4.0, 6.0, 10.0}, {1.0, -2.0, 3.0, 4.0}},
      // a constant
      {{1.5, 1.5, 1.5, 1.5}, {0.0, 0.0, 0.0, 1.5}},
      // 0.25 t + 3: a body moving a quarter radian a day (the Moon's pace)
      {{2.75, 3.0, 3.25, 3.5}, {0.0, 0.0, 0.25, 3.0}},
      // t^2: 1, 0, 1, 4
      {{1.0, 0.0, 1.0, 4.0}, {0.0, 1.0, 0.0, 0.0}},
  };
  for (const auto &c : cases) {
    double coef[4];
    FitCubic(c.y[0], c.y[1], c.y[2], c.y[3], coef);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(coef[k], c.want[k], 1e-15)
          << "coefficient " << k << " of the cubic through " << c.y[0] << ", "
          << c.y[1] << ", " << c.y[2] << ", " << c.y[3];
  }
}

// The fitted cubic passes through its four points to rounding.
TEST(FitCubic, PassesThroughTheFourPoints) {
  const double y[4] = {5.9, 6.13, 6.41, 6.69};
  double coef[4];
  FitCubic(y[0], y[1], y[2], y[3], coef);
  for (int k = 0; k < 4; ++k) {
    const double got = Poly(coef, k - 1.0);
    EXPECT_NEAR(got, y[k], 1e-14)
        << "t = " << k - 1 << ": off by " << (got - y[k]) * kArcSecPerRad
        << " arcsec";
  }
  EXPECT_EQ(coef[3], y[1]); // D is the longitude at midnight, exactly
}

// One body in slot i of four sets of ten longitudes: the slots of the other
// bodies hold values that would ruin the fit if they were read.
struct EpochTable {
  double lon[4][kBodyCount];
  explicit EpochTable(int body, const double (&l)[4]) {
    for (int e = 0; e < 4; ++e)
      for (int b = 0; b < kBodyCount; ++b) lon[e][b] = b == body ? l[e] : 99.0;
  }
};

// A body crossing 0 degrees before midnight continues above 2pi (direct)
// or below 0 (retrograde) instead of jumping.
TEST(FitBodyCubic, UnwrapsAcrossZeroAries) {
  struct Case {
    int body;
    double lon[4];  // the theory's longitudes, [0, 2pi)
    double want[4]; // the unwrapped run the cubic passes through
  } cases[] = {
      {kMoon,
       {6.2, 0.05, 0.3, 0.55},
       {6.2, 0.05 + 6.28318530717959, 0.3 + 6.28318530717959,
        0.55 + 6.28318530717959}},
      {kMercury,
       {0.01, 6.28, 6.27, 6.26},
       {0.01, 6.28 - 6.28318530717959, 6.27 - 6.28318530717959,
        6.26 - 6.28318530717959}},
      {kSun, {1.0, 1.02, 1.04, 1.06}, {1.0, 1.02, 1.04, 1.06}},
      {kPluto, {3.0, 3.001, 3.002, 3.003}, {3.0, 3.001, 3.002, 3.003}},
  };
  for (const auto &c : cases) {
    const EpochTable table(c.body, c.lon);
    double coef[4];
    FitBodyCubic(table.lon, c.body, coef);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(Poly(coef, k - 1.0), c.want[k], 1e-14)
          << "body " << c.body << " at t = " << k - 1;
  }
}

// The evaluation reduces into [0, 2pi): the direct crossing gives 0.05 at
// midnight; the retrograde one stays just below the full circle over the
// whole day, never negative.
TEST(EvaluateCubicY, ReducesIntoTheCircle) {
  {
    const EpochTable table(kMoon, {6.2, 0.05, 0.3, 0.55});
    double coef[4];
    FitBodyCubic(table.lon, kMoon, coef);
    EXPECT_NEAR(EvaluateCubicY(0.0, coef), 0.05, 1e-14);
    EXPECT_NEAR(EvaluateCubicY(-1.0, coef), 6.2, 1e-14);
  }
  {
    const EpochTable table(kMercury, {0.01, 6.28, 6.27, 6.26});
    double coef[4];
    FitBodyCubic(table.lon, kMercury, coef);
    for (double t = 0.0; t < 1.0; t += 1.0 / 64) {
      const double y = EvaluateCubicY(t, coef);
      EXPECT_GE(y, 6.26) << "t = " << t;
      EXPECT_LT(y, 6.28318530717959) << "t = " << t;
    }
  }
}

// Values of p outside the circle, including the RCircAdd edge: a tiny
// negative value returns the full-circle literal itself.
TEST(EvaluateCubicY, ReductionTable) {
  struct Case {
    double coef[4];
    double t, want;
  } cases[] = {
      {{0.0, 0.0, 0.0, -0.5}, 0.3, -0.5 + 6.28318530717959},
      {{0.0, 0.0, 0.0, 7.0}, 0.0, 7.0 - 6.28318530717959},
      {{0.0, 0.0, 1.0, 0.0}, 0.75, 0.75},
      {{1.0, 0.0, 0.0, 0.0}, 2.0, 8.0 - 6.28318530717959},
      {{0.0, 0.0, 0.0, -1e-17}, 0.5, 6.28318530717959},
      // No finite p: no direction, so 0 as for a missing file.
      {{0.0, 0.0, 0.0, std::nan("")}, 0.5, 0.0},
      {{HUGE_VAL, 0.0, 0.0, 1.0}, 0.5, 0.0},
      {{1e308, 1e308, 1e308, 1e308}, 0.9, 0.0}, // finite, but the sum overflows
  };
  for (const auto &c : cases)
    EXPECT_NEAR(EvaluateCubicY(c.t, c.coef), c.want, 1e-14)
        << "D = " << c.coef[3] << ", t = " << c.t;
}

} // namespace
