// The clock's instant: taken once per tick from the system clock, and the
// site's local date and time at it, by the named zone's rules (cctz) or,
// for a numeric zone, the system's own local time.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "velorin_uf.h"

namespace {

void (*g_source)(DATETIME *) = nullptr; // UfSetClockSource

// The moment shown instead of now: none, a text still to be read in the
// site's zone, or an instant.
enum class Shown { kNow, kText, kInstant };
Shown g_shown = Shown::kNow;
MomentText g_momentText{};
std::int64_t g_momentUt = 0; // s since 1970, UT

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

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Seconds since 1970 of a date and time read as Universal Time (proleptic
// Gregorian, as the zone database counts).
std::int64_t UtSeconds(int year, int month, int day, int hours, int minutes, int seconds) {
  std::tm tm{};
  tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
  tm.tm_hour = hours, tm.tm_min = minutes, tm.tm_sec = seconds;
  return static_cast<std::int64_t>(timegm(&tm));
}

// The shown instant as a tick's record: the site's date and time at it (a
// numeric zone's by its own hours, since the system's clock does not show
// it), the system's offset then.
SiteNow ShownAt(std::int64_t ut) {
  const std::time_t t = static_cast<std::time_t>(ut);
  std::tm tm{};
  localtime_r(&t, &tm);
  if (UfSiteZoneName()[0] != '\0') return At(ut, Reading(tm), -tm.tm_gmtoff);
  const long west = std::lround(UfSiteHours() * 3600.0);
  const std::time_t local = static_cast<std::time_t>(ut - west);
  std::tm lt{};
  gmtime_r(&local, &lt);
  DATETIME d = Reading(lt);
  d.timezone = static_cast<SHORT>(west / 60);
  SiteNow now;
  now.ut = ut;
  now.local = d;
  now.westSeconds = west;
  now.systemWestSeconds = -tm.tm_gmtoff;
  return now;
}

} // namespace

bool ParseMomentText(const char *text, MomentText *out, std::string *why) {
  MomentText m{};
  int n = 0;
  char sep = 0;
  const std::string form = "write a date and time such as 2026-12-25T10:00, 2026-12-25 10:00:30 "
                           "or 2026-12-25T10:00Z";
  // YYYY-MM-DD, T or a blank, hh:mm: every digit where it must be.
  static const char kLayout[] = "dddd-dd-dd?dd:dd";
  for (n = 0; kLayout[n] != '\0'; ++n) {
    const char c = text[n], want = kLayout[n];
    const bool ok = want == 'd' ? (c >= '0' && c <= '9')
                    : want == '?' ? (c == 'T' || c == 't' || c == ' ')
                                  : c == want;
    if (!ok) {
      *why = form;
      return false;
    }
  }
  std::sscanf(text, "%4d-%2d-%2d%c%2d:%2d", &m.year, &m.month, &m.day, &sep, &m.hours,
              &m.minutes);
  const char *rest = text + n;
  if (rest[0] == ':') {
    int k = 0;
    if (rest[1] < '0' || rest[1] > '9' || rest[2] < '0' || rest[2] > '9' ||
        std::sscanf(rest + 1, "%2d%n", &m.seconds, &k) != 1) {
      *why = form;
      return false;
    }
    rest += 3;
  }
  if (*rest == 'Z' || *rest == 'z') {
    m.universal = true;
    ++rest;
  } else if (*rest == '+' || *rest == '-') {
    int oh = 0, om = 0, k = 0;
    const char *p = rest + 1;
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9' ||
        std::sscanf(p, "%2d%n", &oh, &k) != 1) {
      *why = form;
      return false;
    }
    p += 2;
    if (*p == ':') ++p;
    if (*p >= '0' && *p <= '9') {
      if (p[1] < '0' || p[1] > '9' || std::sscanf(p, "%2d%n", &om, &k) != 1 || om > 59) {
        *why = form;
        return false;
      }
      p += 2;
    }
    if (oh >= 18) {
      *why = "an offset of less than 18 hours from Universal Time";
      return false;
    }
    m.universal = true;
    m.eastSeconds = (rest[0] == '-' ? -1 : 1) * (oh * 3600L + om * 60L);
    rest = p;
  }
  if (*rest != '\0') {
    *why = form;
    return false;
  }
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m.month < 1 || m.month > 12 || m.day < 1 ||
      m.day > kDays[m.month - 1] + (m.month == 2 && LeapYear(m.year) ? 1 : 0) || m.hours > 23 ||
      m.minutes > 59 || m.seconds > 59) {
    *why = "no such date or time";
    return false;
  }
  if (m.year < kFirstMomentYear || m.year > kLastMomentYear) {
    char line[120];
    std::snprintf(line, sizeof line, "the year %d lies outside %d to %d, the years of the "
                  "outer planets' table", m.year, kFirstMomentYear, kLastMomentYear);
    *why = line;
    return false;
  }
  *out = m;
  return true;
}

std::int64_t UfMomentUt(const MomentText &m) {
  if (m.universal)
    return UtSeconds(m.year, m.month, m.day, m.hours, m.minutes, m.seconds) - m.eastSeconds;
  const char *zone = UfSiteZoneName();
  if (zone[0] != '\0')
    return ZoneLocalToUt(zone, m.year, m.month, m.day, m.hours, m.minutes, m.seconds);
  return UtSeconds(m.year, m.month, m.day, m.hours, m.minutes, m.seconds) +
         std::llround(UfSiteHours() * 3600.0);
}

void UfShowMoment(const MomentText &moment) {
  g_momentText = moment;
  g_shown = Shown::kText;
}

void UfShowInstant(std::int64_t ut) {
  g_momentUt = ut;
  g_shown = Shown::kInstant;
}

void UfShowNow() { g_shown = Shown::kNow; }

bool UfSteppedInstant(long minutes, int days, std::int64_t *ut) {
  const SiteNow from = UfSiteNow();
  std::int64_t to = from.ut + minutes * 60L;
  if (days != 0) {
    // The same clock time on the other day: through the calendar, so that
    // a day with a clock change keeps the hour.
    std::tm tm{};
    tm.tm_year = from.local.year - 1900, tm.tm_mon = from.local.month - 1;
    tm.tm_mday = from.local.day + days;
    tm.tm_hour = from.local.hours, tm.tm_min = from.local.minutes, tm.tm_sec = from.local.seconds;
    timegm(&tm);
    MomentText m{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                 false, 0};
    to = UfMomentUt(m) + minutes * 60L;
  }
  const SiteNow landed = ShownAt(to);
  if (landed.local.year < kFirstMomentYear || landed.local.year > kLastMomentYear) return false;
  *ut = to;
  return true;
}

bool UfMomentShown() { return g_shown != Shown::kNow; }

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
  if (g_shown == Shown::kText) UfShowInstant(UfMomentUt(g_momentText));
  if (g_shown == Shown::kInstant) return ShownAt(g_momentUt);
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
