// The details view's lines from a chart made by hand: marks, houses and
// speeds of the bodies, the cusps two a line, the aspects cut to the room
// and scrolled within it, and the planetary hour in local time, or the
// plain words of a polar day or night.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "details_text.h"

namespace {

ChartReading Chart() {
  ChartReading c{};
  c.jd = 2461395.5 + 15.0 / 24.0; // 2026-12-21 15:00 UT
  c.houses = kSemiArc;
  for (int i = 0; i < kBodyCount; ++i) c.bodies[i] = {30.0 * i + 0.5, 1.0, MotionState::kDirect};
  c.bodies[2] = {263.71, -0.51, MotionState::kRetrograde};
  c.bodies[9] = {304.06, 0.0003, MotionState::kStationary};
  for (int i = 0; i < kBodyCount; ++i) c.house[i] = i + 1;
  for (int h = 0; h < 12; ++h) c.cusps[h] = 30.0 * h + 15.0;
  c.hour.phase = SunPhase::kDay;
  c.hour.dayRuler = 1;  // the Moon
  c.hour.hourRuler = 4; // Mars
  c.hour.hour = 4;
  c.hour.start = c.jd - 10.0 / 1440.0;
  c.hour.end = c.jd + 12.5 / 1440.0;
  c.hour.sunrise = 2461395.5 + (12.0 + 10.0 / 60.0) / 24.0;
  c.hour.sunset = 2461395.5 + (21.0 + 15.0 / 60.0) / 24.0;
  return c;
}

TEST(DetailsText, BodiesCuspsAndTheHour) {
  const ChartReading c = Chart();
  DetailsText t;
  FormatDetails(c, 5.0, &t); // local time is UT - 5 h
  EXPECT_EQ(t.left[3], "Mercury  23Sg42.6' R   -0.5100    3");
  EXPECT_EQ(t.left[10], "Pluto     4Aq03.6' S    0.0003   10");
  EXPECT_EQ(t.left[1], "Sun       0Ar30.0'      1.0000    1");
  EXPECT_EQ(t.left[11], "Cusps (Placidus)");
  EXPECT_EQ(t.left[12], " 1 15Ar00.0'      7 15Li00.0'");
  EXPECT_EQ(t.left[17], " 6 15Vi00.0'     12 15Pi00.0'");
  EXPECT_EQ(t.right[1], "none within the orbs");
  EXPECT_EQ(t.right[13], "Planetary hour");
  EXPECT_EQ(t.right[14], "Day of the Moon");
  EXPECT_EQ(t.right[15], "Hour 4 of the day: Mars");
  EXPECT_EQ(t.right[16], "until 10:12:30, 13 min left");
  EXPECT_EQ(t.right[17], "Sunrise 07:10:00, sunset 16:15:00");
}

TEST(DetailsText, AspectsCutToTheRoom) {
  ChartReading c = Chart();
  c.aspectCount = 20;
  for (int k = 0; k < c.aspectCount; ++k)
    c.aspects[k] = {0, k % 10 + 1 < kChartPoints ? k % 10 + 1 : 1, kTrine, 1.5 + k * 0.1, k < 3};
  c.aspects[0] = {2, kPointAsc, kOpposition, 7.999, true};
  DetailsText t;
  FormatDetails(c, 0.0, &t);
  EXPECT_EQ(t.right[1], "Mercury  opposition  Asc       7\xc2\xb0" "59' applying");
  EXPECT_EQ(t.right[11], "Sun      trine       Moon      2\xc2\xb0" "30' separating");
  EXPECT_EQ(t.right[12], "1-11 of 20 (Up, Down)");
}

// Scrolled, the list shows the aspects from the one asked for, held to the
// list so that the last page is full.
TEST(DetailsText, AspectsScrollWithinTheList) {
  ChartReading c = Chart();
  c.aspectCount = 20;
  for (int k = 0; k < c.aspectCount; ++k)
    c.aspects[k] = {0, k % 9 + 1, kTrine, 1.0 + k, true}; // orb k + 1 degrees
  struct Row {
    int asked, first;
    const char *last;
  };
  for (const Row &r : {Row{1, 1, "2-12 of 20 (Up, Down)"}, Row{9, 9, "10-20 of 20 (Up, Down)"},
                       Row{15, 9, "10-20 of 20 (Up, Down)"}, Row{-3, 0, "1-11 of 20 (Up, Down)"}}) {
    DetailsText t;
    FormatDetails(c, 0.0, &t, r.asked);
    EXPECT_EQ(t.firstAspect, r.first) << "asked " << r.asked;
    EXPECT_EQ(t.right[12], r.last) << "asked " << r.asked;
    char orb[32];
    std::snprintf(orb, sizeof orb, "%2d\xc2\xb0" "00'", r.first + 1);
    EXPECT_NE(t.right[1].find(orb), std::string::npos) << "asked " << r.asked << ": " << t.right[1];
  }
  c.aspectCount = 11; // all of them fit: no paging, whatever is asked
  DetailsText t;
  FormatDetails(c, 0.0, &t, 5);
  EXPECT_EQ(t.firstAspect, 0);
  EXPECT_NE(t.right[11].find("11\xc2\xb0" "00'"), std::string::npos) << t.right[11];
  EXPECT_EQ(t.right[12], "");
}

TEST(DetailsText, PolarDayAndNightSaySo) {
  ChartReading c = Chart();
  c.hour = PlanetaryHour{};
  c.hour.phase = SunPhase::kPolarNight;
  c.hour.nextEvent = 2461398.0; // 2026-12-23 12:00 UT
  DetailsText t;
  FormatDetails(c, -1.0, &t);
  EXPECT_EQ(t.right[14], "Polar night: the Sun does not rise");
  EXPECT_EQ(t.right[15], "within three days; no planetary hour");
  EXPECT_EQ(t.right[16], "It rises 2026-12-23 13:00");
  c.hour.phase = SunPhase::kPolarDay;
  c.hour.nextEvent = 0.0;
  FormatDetails(c, 0.0, &t);
  EXPECT_EQ(t.right[14], "Polar day: the Sun does not set");
  EXPECT_EQ(t.right[16], "");
}

} // namespace
