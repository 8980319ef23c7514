// Named zones: local time, offsets and the start of the local day, across
// the clock changes of both hemispheres. The expected values come from
// Python's zoneinfo over the same zone database.
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "site_zone.h"

namespace {

std::time_t Utc(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d;
  tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s;
  return timegm(&tm);
}

TEST(SiteZone, LocalTimeAndOffsetAcrossClockChanges) {
  struct Case {
    const char *zone;
    int ut[6];     // Universal Time
    int local[6];  // the zone's clock
    double west;   // hours added to local time to get UT
    int startUt[4]; // the local date's first instant in UT: d h mi (month as ut's)
    double startWest;
  } cases[] = {
      {"America/New_York", {2026, 3, 8, 6, 59, 30}, {2026, 3, 8, 1, 59, 30}, 5, {3, 8, 5, 0}, 5},
      {"America/New_York", {2026, 3, 8, 7, 0, 30}, {2026, 3, 8, 3, 0, 30}, 4, {3, 8, 5, 0}, 5},
      {"America/New_York", {2026, 11, 1, 5, 59, 0}, {2026, 11, 1, 1, 59, 0}, 4, {11, 1, 4, 0}, 4},
      {"America/New_York", {2026, 11, 1, 6, 1, 0}, {2026, 11, 1, 1, 1, 0}, 5, {11, 1, 4, 0}, 4},
      {"Australia/Sydney", {2026, 4, 4, 15, 59, 0}, {2026, 4, 5, 2, 59, 0}, -11, {4, 4, 13, 0}, -11},
      {"Australia/Sydney", {2026, 4, 4, 16, 1, 0}, {2026, 4, 5, 2, 1, 0}, -10, {4, 4, 13, 0}, -11},
      {"Australia/Sydney", {2026, 10, 3, 15, 59, 0}, {2026, 10, 4, 1, 59, 0}, -10, {10, 3, 14, 0}, -10},
      {"Australia/Sydney", {2026, 10, 3, 16, 1, 0}, {2026, 10, 4, 3, 1, 0}, -11, {10, 3, 14, 0}, -10},
      // Cuba moves its clocks at midnight: 8 March 2026 begins at 01:00.
      {"America/Havana", {2026, 3, 8, 5, 0, 0}, {2026, 3, 8, 1, 0, 0}, 4, {3, 8, 5, 0}, 5},
      {"Asia/Kolkata", {2026, 6, 30, 20, 0, 0}, {2026, 7, 1, 1, 30, 0}, -5.5, {6, 30, 18, 30}, -5.5},
      {"UTC", {2026, 12, 21, 12, 0, 0}, {2026, 12, 21, 12, 0, 0}, 0, {12, 21, 0, 0}, 0},
  };
  for (const auto &c : cases) {
    const std::string what = std::string(c.zone) + " at UT " + std::to_string(c.ut[1]) + "-" +
                             std::to_string(c.ut[2]) + " " + std::to_string(c.ut[3]) + ":" +
                             std::to_string(c.ut[4]);
    const ZoneLocal z = ZoneLocalAt(c.zone, Utc(c.ut[0], c.ut[1], c.ut[2], c.ut[3], c.ut[4], c.ut[5]));
    const int got[6] = {z.year, z.month, z.day, z.hours, z.minutes, z.seconds};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.local[i]) << what << " field " << i;
    EXPECT_EQ(static_cast<double>(-z.utOffset) / 3600.0, c.west) << what;

    const std::time_t start = ZoneDayStart(c.zone, c.local[0], c.local[1], c.local[2]);
    EXPECT_EQ(start, Utc(c.ut[0], c.startUt[0], c.startUt[1], c.startUt[2], c.startUt[3], 0))
        << what;
    EXPECT_EQ(ZoneHoursAtDayStart(start, c.local[0], c.local[1], c.local[2]), c.startWest) << what;
  }
}

// Offsets that are not whole minutes: Amsterdam's summer time of 1937
// (+1:19:32), Monrovia before 1972 (-0:44:30), and local mean time before a
// zone's standard time (Kolkata, +5:53:28, in 1850). Python's zoneinfo.
TEST(SiteZone, OffsetsInWholeSeconds) {
  struct Case {
    const char *zone;
    int ut[6], local[6];
    long east;       // s, local - UT
    int startUt[6];  // the local date's first instant, UT
  } cases[] = {
      {"Europe/Amsterdam", {1937, 6, 1, 12, 0, 0}, {1937, 6, 1, 13, 19, 32}, 4772,
       {1937, 5, 31, 22, 40, 28}},
      {"Africa/Monrovia", {1970, 6, 1, 12, 0, 0}, {1970, 6, 1, 11, 15, 30}, -2670,
       {1970, 6, 1, 0, 44, 30}},
      {"Asia/Kolkata", {1850, 6, 1, 12, 0, 0}, {1850, 6, 1, 17, 53, 28}, 21208,
       {1850, 5, 31, 18, 6, 32}},
  };
  for (const auto &c : cases) {
    const ZoneLocal z = ZoneLocalAt(c.zone, Utc(c.ut[0], c.ut[1], c.ut[2], c.ut[3], c.ut[4], c.ut[5]));
    const int got[6] = {z.year, z.month, z.day, z.hours, z.minutes, z.seconds};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.local[i]) << c.zone << " field " << i;
    EXPECT_EQ(z.utOffset, c.east) << c.zone;
    const std::time_t start = ZoneDayStart(c.zone, c.local[0], c.local[1], c.local[2]);
    EXPECT_EQ(start, Utc(c.startUt[0], c.startUt[1], c.startUt[2], c.startUt[3], c.startUt[4],
                         c.startUt[5]))
        << c.zone;
    EXPECT_DOUBLE_EQ(ZoneHoursAtDayStart(start, c.local[0], c.local[1], c.local[2]),
                     -static_cast<double>(c.east) / 3600.0)
        << c.zone;
  }
}

// The process's own zone is the same after a call as before, set or not.
TEST(SiteZone, ProcessZoneRestored) {
  const char *was = std::getenv("TZ");
  const std::string saved = was ? was : "";
  const std::time_t t = Utc(2026, 7, 1, 12, 0, 0);
  for (const char *own : {"Europe/Paris", static_cast<const char *>(nullptr)}) {
    if (own)
      setenv("TZ", own, 1);
    else
      unsetenv("TZ");
    tzset();
    std::tm before{};
    localtime_r(&t, &before);
    ZoneLocalAt("Asia/Tokyo", t);
    ZoneDayStart("America/New_York", 2026, 7, 1);
    const char *now = std::getenv("TZ");
    EXPECT_EQ(now == nullptr, own == nullptr);
    if (own && now) {
      EXPECT_STREQ(now, own);
    }
    std::tm after{};
    localtime_r(&t, &after);
    EXPECT_EQ(after.tm_hour, before.tm_hour) << (own ? own : "TZ unset");
    EXPECT_EQ(after.tm_gmtoff, before.tm_gmtoff) << (own ? own : "TZ unset");
  }
  if (was)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(SiteZone, NamesOfTheDatabaseOnly) {
  const struct {
    const char *name;
    bool known;
  } cases[] = {
      {"America/New_York", true}, {"Europe/Paris", true}, {"Australia/Sydney", true},
      {"UTC", true}, {"Etc/GMT+5", true}, {"America/Argentina/Buenos_Aires", true},
      {"america/new_york", false}, {"America/New York", false}, {"Nowhere/Town", false},
      {"", false}, {"/usr/share/zoneinfo/UTC", false}, {"../zoneinfo/UTC", false},
      {"America/../UTC", false}, {"America/", false}, {"America//New_York", false},
      {"America", false},     // a folder
      {"zone1970.tab", false}, // a file of the database that is no zone
      {"Europe/Paris\xC2\xB0", false},
      // Zones that count leap seconds: their clock is not the civil one.
      {"right/UTC", false}, {"right/Europe/Paris", false},
  };
  for (const auto &c : cases) EXPECT_EQ(ZoneNameKnown(c.name), c.known) << c.name;
  for (const char *leap : {"right/UTC", "right/Europe/Paris"})
    EXPECT_TRUE(ZoneCountsLeapSeconds(leap)) << leap;
  for (const char *plain : {"UTC", "Europe/Paris", "Nowhere/Town", "../zoneinfo/right/UTC"})
    EXPECT_FALSE(ZoneCountsLeapSeconds(plain)) << plain;
}

} // namespace
