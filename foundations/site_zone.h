// Zones of the system's zone database (/usr/share/zoneinfo, or $TZDIR), by
// name: "America/New_York", "Europe/Paris", "UTC". The rules are read from
// the compiled zone files by cctz; the process's own local time (TZ) is
// neither read nor changed. Offsets are whole seconds: before standard time
// a zone keeps its local mean time (Europe/Amsterdam +0:19:32 in 1937).
#pragma once

#include <ctime>

// Longest zone name taken, terminator included.
inline constexpr unsigned long kZoneNameSize = 64;

// True when name is a zone of the database: a relative path of letters,
// digits and "/_+-." with no "." or ".." component, naming a compiled zone
// file ("TZif" at its start) without leap seconds. Shorter than
// kZoneNameSize.
bool ZoneNameKnown(const char *name);
// True when name is a compiled zone file that counts leap seconds (the
// database's right/ tree), which ZoneNameKnown refuses.
bool ZoneCountsLeapSeconds(const char *name);

// The zone's local calendar date and clock time at the instant ut.
struct ZoneLocal {
  int year, month, day;       // month 1-12, day 1-31
  int hours, minutes, seconds;
  int weekday;                // 0 = Sunday
  long utOffset;              // s east of Greenwich (local - UT)
};
ZoneLocal ZoneLocalAt(const char *name, std::time_t ut);

// The first instant of the given local date in the zone: its local
// midnight, or, where the clocks jump over midnight, the first moment the
// date is shown.
std::time_t ZoneDayStart(const char *name, int year, int month, int day);

// The instant of a local date and clock time in the zone: where the time is
// shown twice (clocks turned back), its first showing; where it is skipped,
// the time as the offset before the jump reads it (02:30 on a spring-forward
// day is 03:30).
std::time_t ZoneLocalToUt(const char *name, int year, int month, int day, int hours, int minutes,
                          int seconds);

// Hours to add to the local clock time to obtain Universal Time, as the
// site file counts a time zone, for a zone's day that starts at dayStart
// (the offset of its local midnight; west of Greenwich positive).
double ZoneHoursAtDayStart(std::time_t dayStart, int year, int month, int day);
