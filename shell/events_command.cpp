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
#include "time_text.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

constexpr double kLongestSpan = 100.0 * 365.25; // days

__attribute__((format(printf, 1, 2))) int Refuse(const char *format, ...) {
  std::fprintf(stderr, "velorin: ");
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return 2;
}

// A moment as --at takes it, or a date alone (its local midnight; as the
// end of a span, the next day's, so that the whole day is in it).
bool ParseSpanEnd(const char *text, bool end, std::time_t *ut, std::string *why) {
  MomentText m{};
  const bool dateOnly = std::strlen(text) == 10;
  const std::string full = dateOnly ? std::string(text) + "T00:00" : std::string(text);
  if (!ParseMomentText(full.c_str(), &m, why)) return false;
  if (dateOnly && end) {
    std::tm tm{};
    tm.tm_year = m.year - 1900, tm.tm_mon = m.month - 1, tm.tm_mday = m.day + 1;
    timegm(&tm);
    m.year = tm.tm_year + 1900, m.month = tm.tm_mon + 1, m.day = tm.tm_mday;
  }
  *ut = static_cast<std::time_t>(UfMomentUt(m));
  return true;
}


} // namespace

int VelorinEvents(const char *fromText, const char *toText, EventKinds kinds, const char *format) {
  UfReadSite();
  EventZone zone;
  std::snprintf(zone.name, sizeof zone.name, "%s", UfSiteZoneName());
  zone.timeZone = timeData.TimeZone;
  std::time_t fromUt = 0, toUt = 0;
  std::string why;
  for (const char *text : {fromText, toText}) {
    if (!ParseSpanEnd(text, text == toText, text == toText ? &toUt : &fromUt, &why)) {
      // A text of no known form may also have been meant as a date alone.
      std::fprintf(stderr, "velorin: --events %s '%.60s': %s%s\n", text == toText ? "TO" : "FROM",
                   text, why.c_str(), why.rfind("write", 0) == 0 ? ", or a date alone, 2026-12-25" : "");
      return 2;
    }
  }
  const double jdFrom = JdOfUnixTime(fromUt), jdTo = JdOfUnixTime(toUt);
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
    const int read = LoadOuterBlock(FindOuterTable(), block, table, &lastYear);
    return Refuse("--events: no positions for the span: %s",
                  OuterTableFailureText(read == kTableRead ? kTableDamaged : read, block, lastYear));
  }
  if (strcasecmp(format, "ics") == 0) {
    WriteEventsIcs(stdout, events, std::time(nullptr));
  } else {
    const bool json = strcasecmp(format, "json") == 0;
    for (const Event &e : events) json ? WriteEventJson(stdout, e, zone) : WriteEventText(stdout, e, zone);
  }
  return FinishStandardOutput(0);
}
