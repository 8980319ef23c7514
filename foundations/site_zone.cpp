// Named zones through cctz, which reads the compiled files of the system's
// zone database itself: no TZ, no tzset, nothing shared with the process's
// own local time.
#include "site_zone.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

namespace {

using Seconds = cctz::time_point<cctz::seconds>;

Seconds AsPoint(std::time_t t) {
  return Seconds(cctz::seconds(static_cast<std::int64_t>(t)));
}

std::time_t AsTime(const Seconds &p) {
  return static_cast<std::time_t>(p.time_since_epoch().count());
}

std::string ZonePath(const char *name) {
  const char *dir = std::getenv("TZDIR");
  return std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
}

std::uint32_t BigEndian32(const unsigned char *p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// A compiled zone file ("TZif") without leap-second records. Files with
// them (the database's right/ tree) count the clock in seconds that include
// the leap seconds, which no civil clock shows.
bool PlainZoneFile(const std::string &path) {
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // The header: magic, version, 15 reserved bytes, then six counts:
  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt.
  unsigned char h[44];
  bool plain = std::fread(h, 1, sizeof h, f) == sizeof h && std::memcmp(h, "TZif", 4) == 0 &&
               BigEndian32(h + 28) == 0;
  if (plain && h[4] >= '2') {
    // The 64-bit part follows the 32-bit data, with a header of its own.
    const std::uint32_t isut = BigEndian32(h + 20), isstd = BigEndian32(h + 24),
                        time = BigEndian32(h + 32), type = BigEndian32(h + 36),
                        chars = BigEndian32(h + 40);
    const long skip = static_cast<long>(time) * 5 + static_cast<long>(type) * 6 +
                      static_cast<long>(chars) + static_cast<long>(isstd) +
                      static_cast<long>(isut);
    unsigned char h2[44];
    plain = std::fseek(f, skip, SEEK_CUR) == 0 && std::fread(h2, 1, sizeof h2, f) == sizeof h2 &&
            std::memcmp(h2, "TZif", 4) == 0 && BigEndian32(h2 + 28) == 0;
  }
  std::fclose(f);
  return plain;
}

// The zone's rules; UTC when the name cannot be loaded (callers have
// checked it with ZoneNameKnown).
cctz::time_zone Load(const char *name) {
  cctz::time_zone tz;
  cctz::load_time_zone(name, &tz);
  return tz;
}

} // namespace

namespace {

// A relative path of letters, digits and "/_+-." with no ".", ".." or
// empty component, shorter than kZoneNameSize.
bool SafeZoneName(const char *name) {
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
  return !componentStart;
}

} // namespace

bool ZoneNameKnown(const char *name) {
  if (!SafeZoneName(name)) return false;
  cctz::time_zone tz;
  return PlainZoneFile(ZonePath(name)) && cctz::load_time_zone(name, &tz);
}

bool ZoneCountsLeapSeconds(const char *name) {
  if (!SafeZoneName(name)) return false;
  const std::string path = ZonePath(name);
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char magic[4] = {};
  const bool zone = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "TZif", 4) == 0;
  std::fclose(f);
  return zone && !PlainZoneFile(path);
}

ZoneLocal ZoneLocalAt(const char *name, std::time_t ut) {
  const cctz::time_zone tz = Load(name);
  const Seconds at = AsPoint(ut);
  const cctz::time_zone::absolute_lookup l = tz.lookup(at);
  const cctz::civil_second cs = l.cs;
  const cctz::weekday wd = cctz::get_weekday(cctz::civil_day(cs));
  // cctz counts weekdays from Monday; ours from Sunday.
  const int sunday0 = (static_cast<int>(wd) + 1) % 7;
  return ZoneLocal{static_cast<int>(cs.year()), cs.month(),  cs.day(), cs.hour(),
                   cs.minute(),                 cs.second(), sunday0,  l.offset};
}

std::time_t ZoneDayStart(const char *name, int year, int month, int day) {
  const cctz::time_zone tz = Load(name);
  const cctz::time_zone::civil_lookup l = tz.lookup(cctz::civil_second(year, month, day, 0, 0, 0));
  // Where the clocks jump over midnight the date begins at the jump; where
  // midnight is shown twice, at its first showing.
  return AsTime(l.kind == cctz::time_zone::civil_lookup::SKIPPED ? l.trans : l.pre);
}

std::time_t ZoneLocalToUt(const char *name, int year, int month, int day, int hours, int minutes,
                          int seconds) {
  const cctz::time_zone tz = Load(name);
  const cctz::time_zone::civil_lookup l =
      tz.lookup(cctz::civil_second(year, month, day, hours, minutes, seconds));
  return AsTime(l.pre);
}

double ZoneHoursAtDayStart(std::time_t dayStart, int year, int month, int day) {
  const std::time_t utcMidnight =
      AsTime(cctz::convert(cctz::civil_second(year, month, day, 0, 0, 0), cctz::utc_time_zone()));
  return static_cast<double>(dayStart - utcMidnight) / 3600.0;
}
