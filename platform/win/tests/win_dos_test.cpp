// The local date and time: the system clock (under faketime, from ctest)
// and an injected one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "pmdos.h"

// Disabled among the plain tests: ctest runs it alone, under faketime with
// TZ and the expected local time in VELORIN_WANT_DATETIME
// ("YYYY-MM-DDThh:mm:ss"), as win_dos_datetime_faketime.
TEST(DosDateTime, DISABLED_MatchesTheSystemClock) {
  const char *want = std::getenv("VELORIN_WANT_DATETIME");
  ASSERT_NE(want, nullptr) << "VELORIN_WANT_DATETIME is not set";
  int y, mo, d, h, mi, s;
  ASSERT_EQ(std::sscanf(want, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
  DATETIME dt{};
  ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
  EXPECT_EQ(dt.year, y);
  EXPECT_EQ(dt.month, mo);
  EXPECT_EQ(dt.day, d);
  EXPECT_EQ(dt.hours, h);
  EXPECT_EQ(dt.minutes, mi);
  // The clock runs on from the fixed moment: allow a few seconds.
  EXPECT_GE(dt.seconds, s);
  EXPECT_LE(dt.seconds, s + 5);
  // 4 July 2000 was a Tuesday; New York keeps daylight time then, UTC - 4 h.
  EXPECT_EQ(dt.weekday, 2);
  EXPECT_EQ(dt.timezone, 240);
}

TEST(DosDateTime, InjectedClockAndBadArgument) {
  DosSetDateTimeSource([](DATETIME *dt) {
    *dt = DATETIME{};
    dt->year = 1993;
    dt->month = 5;
    dt->day = 1;
    dt->hours = 23;
  });
  DATETIME dt{};
  ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
  EXPECT_EQ(dt.year, 1993);
  EXPECT_EQ(dt.hours, 23);
  DosSetDateTimeSource(nullptr);
  ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
  EXPECT_GE(dt.year, 2024) << "back on the system clock";
  EXPECT_EQ(DosGetDateTime(nullptr), ERROR_INVALID_PARAMETER);
}
