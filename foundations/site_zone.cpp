// Named zones through the C library: TZ, tzset, localtime_r, tm_gmtoff.
#include "site_zone.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex g_zoneLock;

// Runs fn while the process's local time is the zone's; the former TZ
// (set or unset) is back in force when it returns.
template <class F> void InZone(const char *name, F &&fn) {
  std::lock_guard<std::mutex> hold(g_zoneLock);
  const char *was = std::getenv("TZ");
  const bool hadTz = was != nullptr;
  const std::string saved = hadTz ? was : "";
  const std::string wanted = std::string(":") + name; // a file of the database
  setenv("TZ", wanted.c_str(), 1);
  tzset();
  fn();
  if (hadTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

std::time_t UtcMidnight(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  return timegm(&tm);
}

// Days of a date, for comparing dates.
long DateKey(const std::tm &tm) {
  return (static_cast<long>(tm.tm_year) * 13 + tm.tm_mon) * 32 + tm.tm_mday;
}

} // namespace

bool ZoneNameKnown(const char *name) {
  const std::size_t n = std::strlen(name);
  if (n == 0 || n >= kZoneNameSize || name[0] == '/') return false;
  bool componentStart = true;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = name[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '_' || c == '+' || c == '-' || c == '.';
    if (!ok) return false;
    if (componentStart && c == '.') return false; // ".", "..", hidden files
    if (componentStart && c == '/') return false; // "a//b", "a/"
    componentStart = c == '/';
  }
  if (componentStart) return false;
  const char *dir = std::getenv("TZDIR");
  const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char magic[4] = {};
  const bool zone = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "TZif", 4) == 0;
  std::fclose(f);
  return zone;
}

ZoneLocal ZoneLocalAt(const char *name, std::time_t ut) {
  std::tm tm{};
  InZone(name, [&] { localtime_r(&ut, &tm); });
  return ZoneLocal{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                   tm.tm_sec,         tm.tm_wday,    tm.tm_gmtoff};
}

std::time_t ZoneDayStart(const char *name, int year, int month, int day) {
  std::tm want{};
  want.tm_year = year - 1900;
  want.tm_mon = month - 1;
  want.tm_mday = day;
  const long key = DateKey(want);
  // Every zone lies within a day of Greenwich: the date begins somewhere
  // in these two days. Find the first second whose local date is not
  // before it.
  const std::time_t utc = UtcMidnight(year, month, day);
  std::time_t lo = utc - 86400, hi = utc + 86400;
  InZone(name, [&] {
    while (hi - lo > 1) {
      const std::time_t mid = lo + (hi - lo) / 2;
      std::tm tm{};
      localtime_r(&mid, &tm);
      if (DateKey(tm) >= key)
        hi = mid;
      else
        lo = mid;
    }
  });
  return hi;
}

double ZoneHoursAtDayStart(std::time_t dayStart, int year, int month, int day) {
  return static_cast<double>(dayStart - UtcMidnight(year, month, day)) / 3600.0;
}
