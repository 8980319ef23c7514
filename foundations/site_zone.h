// Zones of the system's zone database (/usr/share/zoneinfo, or $TZDIR), by
// name: "America/New_York", "Europe/Paris", "UTC". The rules are the C
// library's: these routines select the zone through TZ for the length of
// one call and restore the process's own TZ before they return, under a
// lock, so that the rest of the process keeps the system's local time.
#pragma once

#include <ctime>

// Longest zone name taken, terminator included.
inline constexpr unsigned long kZoneNameSize = 64;

// True when name is a zone of the database: a relative path of letters,
// digits and "/_+-." with no "." or ".." component, naming a compiled zone
// file ("TZif" at its start). Shorter than kZoneNameSize.
bool ZoneNameKnown(const char *name);

// The zone's local calendar date and clock time at the instant ut.
struct ZoneLocal {
  int year, month, day;       // month 1-12, day 1-31
  int hours, minutes, seconds;
  int weekday;                // 0 = Sunday
  long utOffset;              // seconds east of Greenwich (local - UT)
};
ZoneLocal ZoneLocalAt(const char *name, std::time_t ut);

// The first instant of the given local date in the zone: its local
// midnight, or, where the clocks jump over midnight, the first moment the
// date is shown.
std::time_t ZoneDayStart(const char *name, int year, int month, int day);

// Hours to add to the local clock time to obtain Universal Time, as the
// site file counts a time zone, for a zone's day that starts at dayStart
// (the offset of its local midnight; west of Greenwich positive).
double ZoneHoursAtDayStart(std::time_t dayStart, int year, int month, int day);
