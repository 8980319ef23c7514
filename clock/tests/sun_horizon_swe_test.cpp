// Sunrise, sunset and the planetary hours' boundaries against the Swiss
// Ephemeris' swe_rise_trans over a grid of sites and dates, polar ones
// included: the built-in Sun of the default mode, and the precise mode's
// use of the library.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "planetary_hour.h"
#include "swe_reference.h"

namespace {

struct Site {
  const char *name;
  SunSite site;
};
const Site kSites[] = {
    {"Quito", {-0.18, 78.47}},        {"Singapore", {1.35, -103.82}},
    {"Sydney", {-33.87, -151.21}},    {"New York", {40.71, 74.01}},
    {"London", {51.5, 0.13}},         {"Helsinki", {60.17, -24.94}},
    {"Fairbanks", {64.84, 147.72}},   {"Tromso", {69.65, -18.96}},
    {"Longyearbyen", {78.22, -15.65}}, {"McMurdo", {-77.85, -166.67}},
};
// 2025: the solstices and equinoxes, and days between; 1990 and 2040.
const double kDates[] = {2460676.5, 2460755.5, 2460786.5, 2460847.5, 2460878.5,
                         2460940.5, 2461000.5, 2461030.5, 2447892.5 + 170, 2466155.5 + 40};

// The library's next rising or setting after jd; false when there is none
// within the search (or it lies beyond it).
bool SweNext(double jd, const SunSite &s, bool rise, double *at) {
  double geopos[3] = {-s.longitude, s.latitude, 0.0}, tret[10];
  char serr[AS_MAXCH];
  const int r = swe_rise_trans(jd, SE_SUN, nullptr, SEFLG_SWIEPH, rise ? SE_CALC_RISE : SE_CALC_SET,
                               geopos, 1013.25, 10.0, tret, serr);
  *at = tret[0];
  return r == 0 && tret[0] <= jd + kSunSearchDays;
}

// Largest differences in seconds measured over the grid, rounded up. Away
// from the polar circles the built-in Sun and the fixed 50' against the
// library's refraction and the Sun's true size give some 10 s; near them
// the Sun crosses the horizon so slowly that a small difference of
// altitude moves the event by minutes.
double Tolerance(const SunSite &s) {
  const double lat = std::fabs(s.latitude);
  return lat < 61.0 ? 20.0 : lat < 66.0 ? 60.0 : 600.0;
}

TEST(SunHorizonSwe, BuiltInRisingsAndSettingsAgreeWithTheLibrary) {
  SweFilesOnce();
  double worstLow = 0.0, worstHigh = 0.0;
  int events = 0, polar = 0;
  for (const Site &site : kSites) {
    for (double date : kDates) {
      for (double hours : {3.0, 15.0}) {
        const double jd = date + (hours + site.site.longitude / 15.0) / 24.0;
        SunBracket b;
        ASSERT_TRUE(SunEventsAround(jd, site.site, nullptr, &b));
        double rise, set;
        const bool haveRise = SweNext(jd, site.site, true, &rise);
        const bool haveSet = SweNext(jd, site.site, false, &set);
        if (!haveRise && !haveSet) {
          ++polar;
          // Polar day or night then in both, unless ours is just at the edge.
          if (b.haveNext) {
            EXPECT_GT(b.next.jd, jd + kSunSearchDays - Tolerance(site.site) / 86400.0)
                << site.name << " JD " << jd;
          }
          continue;
        }
        ASSERT_TRUE(b.haveNext) << site.name << " JD " << jd;
        const bool nextIsRise = haveRise && (!haveSet || rise < set);
        const double want = nextIsRise ? rise : set;
        EXPECT_EQ(b.next.rise, nextIsRise) << site.name << " JD " << jd;
        const double d = std::fabs(b.next.jd - want) * 86400.0;
        (std::fabs(site.site.latitude) < 61.0 ? worstLow : worstHigh) =
            std::fmax(std::fabs(site.site.latitude) < 61.0 ? worstLow : worstHigh, d);
        EXPECT_LT(d, Tolerance(site.site)) << site.name << " JD " << jd << (nextIsRise ? " rise" : " set");
        ++events;
      }
    }
  }
  std::printf("events %d, polar %d; largest difference %.1f s below 61 degrees, %.1f s above\n",
              events, polar, worstLow, worstHigh);
  EXPECT_GT(polar, 4);
}

// The precise mode's hours: boundaries twelfths of the library's own day
// and night, and the polar phases where the library finds no event.
TEST(SunHorizonSwe, PreciseHoursAreTwelfthsOfTheLibrarysDay) {
  SweFilesOnce();
  char error[300];
  SwissEphemeris swe;
  ASSERT_TRUE(OpenSwissEphemeris(&swe, error, sizeof error)) << error;
  for (const Site &site : kSites) {
    for (double date : {kDates[0], kDates[3], kDates[5]}) {
      const double jd = date + (10.0 + site.site.longitude / 15.0) / 24.0;
      PlanetaryHour h, builtIn;
      ASSERT_TRUE(PlanetaryHourAt(jd, site.site, &swe, &h));
      ASSERT_TRUE(PlanetaryHourAt(jd, site.site, nullptr, &builtIn));
      double rise, set;
      const bool haveRise = SweNext(jd, site.site, true, &rise);
      const bool haveSet = SweNext(jd, site.site, false, &set);
      if (h.phase == SunPhase::kPolarDay || h.phase == SunPhase::kPolarNight) {
        EXPECT_FALSE(haveRise && haveSet) << site.name << " JD " << jd;
        continue;
      }
      EXPECT_EQ(h.phase, builtIn.phase) << site.name;
      EXPECT_EQ(h.hourRuler, builtIn.hourRuler) << site.name;
      // The hour's end lies on the twelfths of the span to the next event.
      const double next = h.phase == SunPhase::kDay ? set : rise;
      const double begin = h.phase == SunPhase::kDay ? h.sunrise : h.sunset;
      ASSERT_TRUE(h.phase == SunPhase::kDay ? haveSet : haveRise) << site.name;
      EXPECT_NEAR(next, h.phase == SunPhase::kDay ? h.sunset : h.sunrise, 1e-7) << site.name;
      EXPECT_NEAR(h.end, begin + (next - begin) * h.hour / 12.0, 1e-7) << site.name;
      EXPECT_LE(h.start, jd);
      EXPECT_GT(h.end, jd);
      EXPECT_NEAR(h.start, builtIn.start, Tolerance(site.site) / 86400.0) << site.name;
    }
  }
  UnloadSwissEphemeris(&swe);
}

} // namespace
