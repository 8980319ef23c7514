// Aspects of the default mode's bodies against the separations of the
// Swiss Ephemeris' positions at a table of moments: the same pairs in the
// same kinds, the orbs alike, applying or separating alike.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "aspects.h"
#include "motion.h"
#include "swe_reference.h"

namespace {

// The orb carries the longitude differences of both bodies; the Moon's and
// Pluto's together reach 0.0201 degrees over these moments.
constexpr double kOrbTolerance = 0.025; // degrees

TEST(AspectsSwe, OrbsAndMotionAgreeWithTheLibrary) {
  SweFilesOnce();
  const double moments[] = {2444239.5 + 0.3, 2447892.5 + 0.6, 2451545.0, 2455197.5 + 0.9,
                            2458849.5 + 0.2, 2460676.5 + 0.5, 2462502.5 + 0.75};
  double worst = 0.0;
  int compared = 0;
  for (double jd : moments) {
    const double m0 = std::floor(jd - 0.5) + 0.5;
    BodyMotion bodies[kBodyCount];
    CubicMotions(DayCubics(m0), jd - m0, bodies);
    ChartPoint ours[kBodyCount], ref[kBodyCount];
    for (int i = 0; i < kBodyCount; ++i) {
      ours[i] = ChartPoint{bodies[i].longitude, bodies[i].speed, false};
      double lon, speed;
      SweLonSpeed(jd, i, &lon, &speed);
      ref[i] = ChartPoint{lon, speed, false};
    }
    Aspect a[45], r[45];
    const int na = FindAspects(ours, kBodyCount, AspectOrbs{}, a, 45);
    const int nr = FindAspects(ref, kBodyCount, AspectOrbs{}, r, 45);
    // Every reference aspect clear of its orb's limit is ours too, alike.
    for (int k = 0; k < nr; ++k) {
      const double limit = AspectOrbs{}.orb[r[k].kind];
      const Aspect *match = nullptr;
      for (int j = 0; j < na; ++j)
        if (a[j].a == r[k].a && a[j].b == r[k].b) match = &a[j];
      if (r[k].orb > limit - kOrbTolerance) continue;
      ASSERT_NE(match, nullptr) << "JD " << jd << ": " << r[k].a << "-" << r[k].b << " "
                                << AspectName(r[k].kind) << " orb " << r[k].orb;
      EXPECT_EQ(match->kind, r[k].kind);
      const double d = std::fabs(match->orb - r[k].orb);
      worst = std::fmax(worst, d);
      EXPECT_LT(d, kOrbTolerance) << "JD " << jd << ": " << r[k].a << "-" << r[k].b;
      // The direction of the orb's change, where it changes noticeably.
      const double rate = std::fabs(ref[r[k].b].speed - ref[r[k].a].speed);
      if (rate > 0.01 && r[k].orb > 0.05) {
        EXPECT_EQ(match->applying, r[k].applying) << "JD " << jd << ": " << r[k].a << "-" << r[k].b;
      }
      ++compared;
    }
    // And nothing of ours that the library's positions put clearly outside.
    for (int j = 0; j < na; ++j) {
      bool known = false;
      for (int k = 0; k < nr; ++k) known = known || (r[k].a == a[j].a && r[k].b == a[j].b);
      if (!known) {
        EXPECT_GT(a[j].orb, AspectOrbs{}.orb[a[j].kind] - kOrbTolerance)
            << "JD " << jd << ": " << a[j].a << "-" << a[j].b;
      }
    }
  }
  EXPECT_GT(compared, 20);
  std::printf("aspects compared: %d, largest orb difference %.5f deg\n", compared, worst);
}

} // namespace
