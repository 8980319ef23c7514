// The rules of the planetary hour: weekdays and their rulers, the
// Chaldean sequence through a day and a night into the next day, and the
// polar phases, with the built-in Sun.
#include <cmath>

#include <gtest/gtest.h>

#include "planetary_hour.h"

namespace {

constexpr int kSun = 0, kMoon = 1, kMercury = 2, kVenus = 3, kMars = 4, kJupiter = 5,
              kSaturn = 6;

TEST(PlanetaryHour, WeekdaysAndTheChaldeanOrder) {
  const int rulers[7] = {kSun, kMoon, kMars, kMercury, kJupiter, kVenus, kSaturn};
  for (int d = 0; d < 7; ++d) EXPECT_EQ(WeekdayRuler(d), rulers[d]) << d;
  const int order[7] = {kSaturn, kJupiter, kMars, kSun, kVenus, kMercury, kMoon};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(NextChaldean(order[k]), order[(k + 1) % 7]) << k;

  // JD 2451545.0 is Saturday 2000-01-01 at noon at Greenwich; at 180
  // degrees west it is Saturday's midnight, ten minutes earlier Friday.
  const struct {
    double jd, west;
    int weekday;
  } days[] = {{2451545.0, 0.0, 6},   {2451545.0, 180.0, 6}, {2451544.993, 180.0, 5},
              {2451545.1, -179.0, 0}, {2460317.0, 0.0, 0},  {2299160.5, 0.0, 5}};
  for (const auto &d : days)
    EXPECT_EQ(LocalMeanWeekday(d.jd, d.west), d.weekday) << d.jd << " " << d.west;
}

// Walking hour by hour from a Sunday's sunrise in London: twelve day hours
// from the Sun, twelve night hours from Jupiter, then Monday from the Moon;
// the hours of each half are equal and meet without a gap.
TEST(PlanetaryHour, ADayAndANightInSequence) {
  const SunSite london{51.5, 0.13};
  // 2024-01-07, Sunday, 08:20 UT: after sunrise (about 08:06 UT), in the
  // first of twelve hours of some 40 minutes.
  double jd = 2460317.0 - 0.5 + 8.33 / 24.0;
  PlanetaryHour h;
  ASSERT_TRUE(PlanetaryHourAt(jd, london, nullptr, &h));
  ASSERT_EQ(h.phase, SunPhase::kDay);
  ASSERT_EQ(h.dayRuler, kSun);
  ASSERT_EQ(h.hour, 1);
  jd = h.start;
  int ruler = kSun;
  double length = 0.0;
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(PlanetaryHourAt(jd + 1e-6, london, nullptr, &h)) << i;
    const bool day = i < 12 || i == 24;
    EXPECT_EQ(h.phase, day ? SunPhase::kDay : SunPhase::kNight) << i;
    EXPECT_EQ(h.hour, i % 12 + 1) << i;
    EXPECT_EQ(h.hourRuler, ruler) << i;
    EXPECT_EQ(h.dayRuler, i < 24 ? kSun : kMoon) << i;
    EXPECT_EQ(h.start, jd) << i; // the same boundary from either side
    if (i % 12 == 0) length = h.end - h.start;
    EXPECT_NEAR(h.end - h.start, length, 1e-6) << i; // 0.1 s
    jd = h.end;
    ruler = NextChaldean(ruler);
  }
}

TEST(PlanetaryHour, NoHourWhereTheSunNeitherRisesNorSets) {
  const struct {
    const char *what;
    SunSite site;
    double jd;
    SunPhase phase;
  } cases[] = {
      {"Longyearbyen midsummer", {78.22, -15.65}, 2460483.0, SunPhase::kPolarDay},
      {"Longyearbyen midwinter", {78.22, -15.65}, 2460666.0, SunPhase::kPolarNight},
      {"McMurdo December", {-77.85, -166.67}, 2460666.0, SunPhase::kPolarDay},
  };
  for (const auto &c : cases) {
    PlanetaryHour h;
    ASSERT_TRUE(PlanetaryHourAt(c.jd, c.site, nullptr, &h)) << c.what;
    EXPECT_EQ(h.phase, c.phase) << c.what;
    EXPECT_EQ(h.nextEvent, 0.0) << c.what;
  }
}

} // namespace
