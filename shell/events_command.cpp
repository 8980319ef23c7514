// velorin --events FROM TO: the events of a span at the site, as text, JSON
// Lines or an iCalendar file.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "event_output.h"
#include "events.h"
#include "standard_streams.h"
#include "theories.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

constexpr double kLongestSpan = 100.0 * 365.25; // days
constexpr double kUnixEpochJD = 2440587.5;      // 1970-01-01 0h UT

__attribute__((format(printf, 1, 2))) int Refuse(const char *format, ...) {
  std::fprintf(stderr, "velorin: ");
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return 2;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A local date "2026-12-21" or date-time "2026-12-21T18:00" (or with
// seconds, or a blank for the T), with *dateOnly when no time was given.
bool ParseLocal(const char *text, int *f, bool *dateOnly) {
  int n = 0;
  char sep = 0;
  f[3] = f[4] = f[5] = 0;
  if (std::sscanf(text, "%4d-%2d-%2d%n", &f[0], &f[1], &f[2], &n) != 3 || n != 10) return false;
  *dateOnly = text[n] == '\0';
  if (!*dateOnly) {
    int m = 0;
    sep = text[n];
    if (sep != 'T' && sep != 't' && sep != ' ') return false;
    const char *time = text + n + 1;
    if (std::sscanf(time, "%2d:%2d%n", &f[3], &f[4], &m) != 2 || m != 5) return false;
    if (time[m] == ':') {
      int k = 0;
      if (std::sscanf(time + m + 1, "%2d%n", &f[5], &k) != 1 || k != 2) return false;
      m += 3;
    }
    if (time[m] != '\0') return false;
  }
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (f[0] < 1 || f[1] < 1 || f[1] > 12 || f[2] < 1) return false;
  if (f[2] > kDays[f[1] - 1] + (f[1] == 2 && LeapYear(f[0]) ? 1 : 0)) return false;
  return f[3] < 24 && f[4] < 60 && f[5] < 60;
}

// The UT instant (Unix time) of a local date and time at the site: the
// numeric zone's fixed hours, or the named zone's offset at that moment.
std::time_t LocalToUt(const int *f, const EventZone &zone) {
  std::tm tm{};
  tm.tm_year = f[0] - 1900, tm.tm_mon = f[1] - 1, tm.tm_mday = f[2];
  tm.tm_hour = f[3], tm.tm_min = f[4], tm.tm_sec = f[5];
  const std::time_t asUtc = timegm(&tm);
  if (zone.name[0] == '\0') return asUtc + std::lround(zone.timeZone * 3600.0);
  std::time_t ut = asUtc - ZoneLocalAt(zone.name, asUtc).utOffset;
  ut = asUtc - ZoneLocalAt(zone.name, ut).utOffset;
  return ut;
}

double JulianDay(std::time_t ut) { return static_cast<double>(ut) / 86400.0 + kUnixEpochJD; }

} // namespace

int VelorinEvents(const char *fromText, const char *toText, EventKinds kinds, const char *format) {
  int from[6], to[6];
  bool fromDate = false, toDate = false;
  if (!ParseLocal(fromText, from, &fromDate))
    return Refuse("--events needs dates such as 2026-12-21 or 2026-12-21T18:00, not '%.60s'",
                  fromText);
  if (!ParseLocal(toText, to, &toDate))
    return Refuse("--events needs dates such as 2026-12-21 or 2026-12-21T18:00, not '%.60s'",
                  toText);
  UfReadSite();
  EventZone zone;
  std::snprintf(zone.name, sizeof zone.name, "%s", UfSiteZoneName());
  zone.timeZone = timeData.TimeZone;
  // A date alone as the end takes in the whole of that day.
  if (toDate) {
    std::tm tm{};
    tm.tm_year = to[0] - 1900, tm.tm_mon = to[1] - 1, tm.tm_mday = to[2] + 1;
    timegm(&tm);
    to[0] = tm.tm_year + 1900, to[1] = tm.tm_mon + 1, to[2] = tm.tm_mday;
  }
  const double jdFrom = JulianDay(LocalToUt(from, zone)), jdTo = JulianDay(LocalToUt(to, zone));
  if (jdTo <= jdFrom)
    return Refuse("--events: the end %.60s is not after the start %.60s", toText, fromText);
  if (jdTo - jdFrom > kLongestSpan)
    return Refuse("--events: a span of at most 100 years, not %.60s to %.60s", fromText, toText);

  EventSource source;
  source.swe = UfPreciseEphemeris();
  const EventSite site{terrData.Latitude, terrData.Longitude};
  std::vector<Event> events;
  int year = 0;
  const int status = FindEvents(jdFrom, jdTo, site, source, kinds, &events, &year);
  if (status == kSpanNoFiles)
    return Refuse("--events: in the precise mode the span must lie within the years the Swiss "
                  "Ephemeris files cover, 1800 to 2399");
  if (status != kSpanOk) {
    double table[kTableValuesPerBlock];
    int lastYear = 0, block = year - ((year % 5) + 5) % 5;
    const int why = LoadOuterBlock(FindOuterTable(), block, table, &lastYear);
    return Refuse("--events: no positions for the span: %s",
                  OuterTableFailureText(why == kTableRead ? kTableDamaged : why, block, lastYear));
  }
  if (strcasecmp(format, "ics") == 0) {
    WriteEventsIcs(stdout, events, std::time(nullptr));
  } else {
    const bool json = strcasecmp(format, "json") == 0;
    for (const Event &e : events) json ? WriteEventJson(stdout, e, zone) : WriteEventText(stdout, e, zone);
  }
  return FinishStandardOutput(0);
}
