// Speeds and stations against the Swiss Ephemeris (swe_calc_ut with
// SEFLG_SPEED): the derivative of the day's cubic in the default mode, the
// library's own speed in the precise one.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "angle_diff.h"
#include "motion.h"
#include "swe_reference.h"

namespace {

// Largest speed difference measured over the moments below, rounded up
// (degrees per day), by body. The cubic through four daily positions
// misses the Moon's speed most, where its acceleration changes fastest.
// Measured: Sun 0.00005, Moon 0.0022, Mercury 0.0003, Venus 0.00003, Mars
// 0.00007, Jupiter 0.00025, Saturn to Neptune 0.00003, Pluto 0.00012.
const double kSpeedTolerance[kBodyCount] = {0.0001, 0.003, 0.0004, 0.0001, 0.0001,
                                            0.0003, 0.00005, 0.00005, 0.00005, 0.00015};

double MidnightOf(double jd) { return std::floor(jd - 0.5) + 0.5; }

TEST(MotionSwe, CubicSpeedsAgreeWithTheLibrary) {
  SweFilesOnce();
  // Moments from 1950 to 2040, at several times of day.
  const double moments[] = {2433282.5 + 0.1, 2440000.3, 2445000.7, 2448000.95, 2451545.0,
                            2455000.25,      2458000.6, 2460000.05, 2460676.5,  2463000.8,
                            2466000.4};
  double worst[kBodyCount] = {};
  for (double jd : moments) {
    const double m0 = MidnightOf(jd);
    const CubicRecord cubics = DayCubics(m0);
    BodyMotion ours[kBodyCount];
    CubicMotions(cubics, jd - m0, ours);
    for (int i = 0; i < kBodyCount; ++i) {
      double lon, speed;
      SweLonSpeed(jd, i, &lon, &speed);
      const double d = std::fabs(ours[i].speed - speed);
      worst[i] = std::fmax(worst[i], d);
      EXPECT_LT(d, kSpeedTolerance[i]) << "body " << i << " at JD " << jd << ": "
                                       << ours[i].speed << " against " << speed << " deg/day";
    }
  }
  for (int i = 0; i < kBodyCount; ++i)
    std::printf("body %d: largest speed difference %.6f deg/day\n", i, worst[i]);
}

// The moment near jd where the body's speed changes sign, from the
// library's speeds (bisection to a second).
double StationNear(int body, double from, double to) {
  double lon, a, b;
  SweLonSpeed(from, body, &lon, &a);
  for (int k = 0; k < 40; ++k) {
    const double m = 0.5 * (from + to);
    SweLonSpeed(m, body, &lon, &b);
    if ((b < 0) == (a < 0)) from = m, a = b;
    else to = m;
  }
  return 0.5 * (from + to);
}

// Around every station of Mercury to Pluto in 2024 and 2025: at the
// station the body is stationary in both modes; a day, a week and a month
// either side its state is the library's wherever the library's speed is
// clear of the threshold by more than our speed's tolerance.
TEST(MotionSwe, StationsAndRetrogradeFlags) {
  SweFilesOnce();
  char error[300];
  SwissEphemeris swe;
  ASSERT_TRUE(OpenSwissEphemeris(&swe, error, sizeof error)) << error;
  int stations = 0;
  for (int body = 2; body < kBodyCount; ++body) {
    double lon, prev, speed;
    SweLonSpeed(2460310.5, body, &lon, &prev);
    for (double day = 2460311.5; day < 2461041.5; day += 1.0, prev = speed) {
      SweLonSpeed(day, body, &lon, &speed);
      if ((speed < 0) == (prev < 0)) continue;
      ++stations;
      const double station = StationNear(body, day - 1.0, day);
      for (double offset : {0.0, -1.0, 1.0, -7.0, 7.0, -30.0, 30.0}) {
        const double jd = station + offset;
        double refLon, refSpeed;
        SweLonSpeed(jd, body, &refLon, &refSpeed);
        BodyMotion cubic[kBodyCount], precise[kBodyCount];
        CubicMotions(DayCubics(MidnightOf(jd)), jd - MidnightOf(jd), cubic);
        ASSERT_TRUE(SweMotions(&swe, jd, precise));
        const MotionState want = MotionStateOf(body, refSpeed);
        EXPECT_EQ(precise[body].state, want) << "body " << body << " JD " << jd;
        EXPECT_NEAR(precise[body].speed, refSpeed, 1e-12);
        EXPECT_NEAR(AngleDiffDeg(precise[body].longitude, refLon), 0.0, 1e-9);
        if (offset == 0.0) {
          EXPECT_EQ(cubic[body].state, MotionState::kStationary) << "body " << body << " JD " << jd;
          continue;
        }
        const double clear =
            std::fabs(std::fabs(refSpeed) - kStationarySpeed[body]) - kSpeedTolerance[body];
        if (clear > 0.0) {
          EXPECT_EQ(cubic[body].state, want)
              << "body " << body << " JD " << jd << ": speed " << cubic[body].speed
              << " against " << refSpeed;
        }
      }
    }
  }
  EXPECT_GT(stations, 10); // the scan found the years' stations at all
  UnloadSwissEphemeris(&swe);
}

TEST(Motion, StatesByThreshold) {
  const struct {
    int body;
    double speed;
    MotionState state;
  } rows[] = {{0, 1.0, MotionState::kDirect},        {1, 13.0, MotionState::kDirect},
              {2, 0.043, MotionState::kStationary},  {2, -0.045, MotionState::kRetrograde},
              {2, 1.2, MotionState::kDirect},        {9, -0.0007, MotionState::kStationary},
              {9, -0.0009, MotionState::kRetrograde}, {6, 0.0, MotionState::kStationary}};
  for (const auto &r : rows) EXPECT_EQ(MotionStateOf(r.body, r.speed), r.state) << r.body << " " << r.speed;
  EXPECT_STREQ(MotionMark(MotionState::kRetrograde), "R");
  EXPECT_STREQ(MotionMark(MotionState::kDirect), "");
}

} // namespace
