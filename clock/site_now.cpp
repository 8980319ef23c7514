// The clock's instant: taken once per tick from the system clock, and the
// site's local date and time at it, by the named zone's rules (cctz) or,
// for a numeric zone, the system's own local time.
#include <ctime>

#include "velorin_uf.h"

namespace {

void (*g_source)(DATETIME *) = nullptr; // UfSetClockSource

DATETIME Reading(const std::tm &tm) {
  DATETIME d{};
  d.year = static_cast<USHORT>(tm.tm_year + 1900);
  d.month = static_cast<BYTE>(tm.tm_mon + 1);
  d.day = static_cast<BYTE>(tm.tm_mday);
  d.hours = static_cast<BYTE>(tm.tm_hour);
  d.minutes = static_cast<BYTE>(tm.tm_min);
  d.seconds = static_cast<BYTE>(tm.tm_sec);
  d.weekday = static_cast<BYTE>(tm.tm_wday);
  d.timezone = static_cast<SHORT>(-tm.tm_gmtoff / 60);
  return d;
}

// The site's time at the instant ut, the system's reading of it given.
SiteNow At(std::int64_t ut, const DATETIME &system, long systemWest) {
  SiteNow now;
  now.ut = ut;
  now.local = system;
  now.systemWestSeconds = systemWest;
  now.westSeconds = systemWest;
  const char *zone = UfSiteZoneName();
  if (zone[0] == '\0') return now;
  const ZoneLocal z = ZoneLocalAt(zone, static_cast<std::time_t>(ut));
  now.local = DATETIME{};
  now.local.year = static_cast<USHORT>(z.year);
  now.local.month = static_cast<BYTE>(z.month);
  now.local.day = static_cast<BYTE>(z.day);
  now.local.hours = static_cast<BYTE>(z.hours);
  now.local.minutes = static_cast<BYTE>(z.minutes);
  now.local.seconds = static_cast<BYTE>(z.seconds);
  now.local.weekday = static_cast<BYTE>(z.weekday);
  now.local.timezone = static_cast<SHORT>(-z.utOffset / 60);
  now.westSeconds = -z.utOffset;
  return now;
}

} // namespace

void UfSetClockSource(void (*source)(DATETIME *system)) { g_source = source; }

SiteNow UfSiteNowOfSystem(const DATETIME &system) {
  std::tm tm{};
  tm.tm_year = system.year - 1900;
  tm.tm_mon = system.month - 1;
  tm.tm_mday = system.day;
  tm.tm_hour = system.hours;
  tm.tm_min = system.minutes;
  tm.tm_sec = system.seconds;
  const long west = system.timezone * 60L;
  return At(static_cast<std::int64_t>(timegm(&tm)) + west, system, west);
}

SiteNow UfSiteNow() {
  if (g_source != nullptr) {
    DATETIME system{};
    g_source(&system);
    return UfSiteNowOfSystem(system);
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm); // the process's own zone, as the system shows it
  return At(static_cast<std::int64_t>(ts.tv_sec), Reading(tm), -tm.tm_gmtoff);
}
