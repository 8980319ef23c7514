// The theories against the outside world: apparent geocentric longitudes of
// date from the Swiss Ephemeris (DE431 files), the JD taken as Terrestrial
// Time on both sides, so that only the theories are measured.
#include <cmath>
#include <cstdio>
#include <vector>

#include "check.h"
#include "swe_reference.h"
#include "terr.h"
#include "theories.h"

namespace {

constexpr int kBodies = 10;
constexpr const char *kName[kBodies] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                        "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
constexpr int kSweBody[kBodies] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,
                                   SE_MARS,    SE_JUPITER, SE_SATURN, SE_URANUS,
                                   SE_NEPTUNE, SE_PLUTO};

// Largest error allowed (arc-seconds), with the reasons.
constexpr double kTolerance[kBodies] = {
    // Sun: the 50-term series holds the Earth to about 1"; the two-term
    // nutation leaves out up to about 1" more.
    5.0,
    // Moon: a truncated lunar theory (largest omitted terms some 10"), its
    // secular terms drifting over six centuries, and referred to the mean
    // equinox while the reference includes the nutation (up to 17").
    60.0,
    // Mercury, Venus: truncated series and a three-term aberration in place
    // of light time; the nutation as for the Sun.
    15.0, 15.0,
    // Mars: the same with its larger perturbations left out.
    20.0,
    // Jupiter: the table's fit (up to about 4") plus the aberration series.
    6.0,
    // Saturn, Uranus, Neptune: table under 0.5", the aberration series and
    // the two-term nutation about 1" each.
    3.0, 3.0, 3.0,
    // Pluto: the series carried to the equinox of date by a rotation about
    // the pole of the ecliptic only (some tens of arc-seconds a century away
    // from J2000.0), and no aberration (up to 20"). Compared 1885 to 2099.
    60.0,
};

class Accuracy : public WithEphemeris {};

TEST_F(Accuracy, ApparentLongitudesAgreeWithTheSwissEphemeris) {
  double worst[kBodies] = {};
  double worst_jd[kBodies] = {};
  int compared[kBodies] = {};
  // 72 epochs spread over 1800 to 2399 (hours varied) for all bodies, 48
  // more within 1885 to 2099 for Pluto, and J2000.0 itself.
  struct Epoch {
    double jd;
    bool pluto_only;
  };
  std::vector<Epoch> epochs;
  for (int k = 0; k < 72; k++) epochs.push_back({2378497.0 + k * 3043.37, false});
  for (int k = 0; k < 48; k++) epochs.push_back({2409177.5 + 17.3 + k * 1641.7, true});
  epochs.push_back({2451545.0, false});
  const double pluto_from = 2409177.5; // 1885-01-01
  const double pluto_to = 2488069.5;   // 2100-01-01
  for (const Epoch &e : epochs) {
    const double jd = e.jd;
    double lon[kBodies];
    ASSERT_EQ(TheoryLongitudes(jd, lon), 0) << "the table covers " << jd;
    for (int b = 0; b < kBodies; b++) {
      if (b == 9 && (jd < pluto_from || jd >= pluto_to)) continue;
      if (b != 9 && e.pluto_only) continue;
      double xx[6];
      Calc(jd, kSweBody[b], 0, xx);
      const double err = AngleDiffDeg(lon[b] * kDegPerRadTrue, xx[0]) * 3600.0;
      compared[b]++;
      if (std::fabs(err) > std::fabs(worst[b])) {
        worst[b] = err;
        worst_jd[b] = jd;
      }
    }
  }
  for (int b = 0; b < kBodies; b++) {
    int y, m, d;
    MeeusCalDate(worst_jd[b], &y, &m, &d);
    std::printf("largest error %-8s %7.2f\"  (tolerance %4.0f\", %d epochs, worst %04d-%02d-%02d)\n",
                kName[b], worst[b], kTolerance[b], compared[b], y, m, d);
    EXPECT_LT(std::fabs(worst[b]), kTolerance[b])
        << kName[b] << ": at JD " << worst_jd[b] << " the error is " << worst[b]
        << "\", tolerance " << kTolerance[b] << "\"";
  }
}

// The two-term nutation against the full series: the terms left out add up
// to under an arc-second.
TEST_F(Accuracy, NutationInLongitudeAgreesWithTheFullSeries) {
  double worst = 0.0;
  for (double jd = 2378497.0; jd < 2597641.0; jd += 97.3) {
    Nutation(TimeU((jd - 2415020.0) / 36525.0));
    double xx[6];
    Calc(jd, SE_ECL_NUT, 0, xx);
    const double err = NutLong * kArcsecPerRad - xx[2] * 3600.0;
    worst = std::fmax(worst, std::fabs(err));
  }
  std::printf("largest error nutation in longitude %.2f\"\n", worst);
  EXPECT_LT(worst, 1.5);
}

} // namespace
