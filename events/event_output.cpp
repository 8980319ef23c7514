// The three forms of an event: text, JSON Lines and iCalendar.
#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "event_output.h"
#include "time_text.h"

namespace {

// Indexed by EventKind, so the order must follow the enum. The names are also what users type and
// part of EventUid; renaming one makes the alert state's stored keys stop matching.
constexpr const char *kKindNames[kEventKindCount] = {
    "ingress", "station", "aspect", "angle", "void-start", "void-end", "hour", "sunrise", "sunset"};
// The order is the body numbering used throughout; the alerts, for instance, test for 1 as the
// Moon.
constexpr const char *kBodyNames[10] = {"Sun", "Moon", "Mercury", "Venus", "Mars",
                                        "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
constexpr const char *kSignNames[12] = {"Aries", "Taurus", "Gemini", "Cancer",
                                        "Leo", "Virgo", "Libra", "Scorpio",
                                        "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
constexpr const char *kAngleNames[4] = {"MC", "Asc", "Desc", "IC"};
// Wording for summaries; the short names above go into JSON and the UIDs.
constexpr const char *kAngleWords[4] = {"the Midheaven", "the Ascendant", "the Descendant",
                                        "the IC"};

std::string Lower(const char *s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative char values other than EOF.
  for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One content line of a calendar, folded at 75 octets (never inside a
// UTF-8 sequence; our texts are ASCII), CRLF after each piece.
void IcsLine(std::FILE *out, const std::string &line) {
  std::size_t at = 0, width = 75;
  // A line of exactly 75 stays whole. One of 100 becomes 75 characters, then a blank and the
  // remaining 25.
  while (line.size() - at > width) {
    std::fprintf(out, "%s\r\n ", line.substr(at, width).c_str());
    at += width;
    width = 74; // the folded line's leading blank counts
  }
  std::fprintf(out, "%s\r\n", line.substr(at).c_str());
}

// Backslash, semicolon, comma and line ends escaped as a TEXT value needs.
std::string IcsText(const std::string &s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == ';' || c == ',') out += '\\';
    // A raw line end would finish the content line early, so it is replaced by two characters and
    // the append below is skipped.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

} // namespace

// No range check here, unlike the three lookups below: kind must be a valid EventKind. Those
// return an empty string for an index out of range, such as the negative values that mark a field
// as not applying.
const char *EventKindName(EventKind kind) { return kKindNames[kind]; }
const char *EventBodyName(int body) { return body >= 0 && body < 10 ? kBodyNames[body] : ""; }
const char *EventSignName(int sign) { return sign >= 0 && sign < 12 ? kSignNames[sign] : ""; }
const char *EventAngleName(int angle) { return angle >= 0 && angle < 4 ? kAngleNames[angle] : ""; }

// Walks the list comma by comma and gathers the bits in a local mask, so *kinds is written only
// when every name is known. An empty piece, as in "hour,,angle", counts as unknown and leaves *bad
// empty.
bool EventKindsByNames(const char *list, EventKinds *kinds, std::string *bad) {
  EventKinds k = 0;
  const char *p = list;
  for (;;) {
    const char *end = std::strchr(p, ',');
    const std::string name(p, end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p));
    bool known = false;
    if (strcasecmp(name.c_str(), "all") == 0) k |= kAllEventKinds, known = true;
    // Shorthand for two kinds; the table holds only "void-start" and "void-end".
    if (strcasecmp(name.c_str(), "void") == 0)
      k |= KindBit(kEventVoidStart) | KindBit(kEventVoidEnd), known = true;
    for (int i = 0; i < kEventKindCount; ++i)
      if (strcasecmp(name.c_str(), kKindNames[i]) == 0) k |= KindBit(EventKind(i)), known = true;
    if (!known) {
      *bad = name;
      return false;
    }
    if (end == nullptr) break;
    p = end + 1;
  }
  *kinds = k;
  return true;
}


std::string EventSummary(const Event &e) {
  const std::string body = EventBodyName(e.body);
  switch (e.kind) {
  case kEventIngress:
    return body + " enters " + EventSignName(e.sign) + (e.retrograde ? " (retrograde)" : "");
  case kEventStation: return body + (e.retrograde ? " turns retrograde" : " turns direct");
  case kEventAspect:
    return body + " " + AspectName(AspectType(e.aspect)) + " " + EventBodyName(e.other);
  case kEventAngle: return body + " on " + kAngleWords[e.angle];
  case kEventVoidStart:
    // A negative aspect means there is no last aspect to name, so the sign is given instead.
    if (e.aspect < 0) return "Moon void of course in " + std::string(EventSignName(e.sign));
    return "Moon void of course (last aspect: " + std::string(AspectName(AspectType(e.aspect))) + " " +
           EventBodyName(e.other) + ")";
  case kEventVoidEnd: return "Moon void of course ends";
  case kEventHour: return "Hour of " + std::string(EventBodyName(e.ruler));
  case kEventSunrise: return "Sunrise";
  case kEventSunset: return "Sunset";
  default: return "";
  }
}

// The layout is a contract: EventAlerts::Due and WriteEventJson cut this text at fixed positions,
// so a change of width or order here must be carried into both.
std::string EventLocalText(std::time_t ut, const EventZone &zone) {
  long offset = 0; // seconds east of Greenwich
  int y, mo, d, h, mi, s;
  if (zone.name[0] != '\0') {
    const ZoneLocal z = ZoneLocalAt(zone.name, ut);
    y = z.year, mo = z.month, d = z.day, h = z.hours, mi = z.minutes, s = z.seconds;
    offset = z.utOffset;
  } else {
    // timeZone counts hours west, while offset counts seconds east, hence the sign: 5 becomes
    // -18000, printed as -05:00.
    offset = -std::lround(zone.timeZone * 3600.0);
    // Shifting the instant by the offset lets gmtime_r break it into local fields without
    // consulting the system's own zone.
    const std::time_t local = ut + offset;
    std::tm tm{};
    gmtime_r(&local, &tm);
    y = tm.tm_year + 1900, mo = tm.tm_mon + 1, d = tm.tm_mday, h = tm.tm_hour, mi = tm.tm_min,
    s = tm.tm_sec;
  }
  // The sign is printed separately, since dividing a negative offset would lose it below one hour.
  // For -12600 the parts are 3 and 30, giving -03:30.
  const long a = offset < 0 ? -offset : offset;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld:%02ld", y, mo, d, h, mi,
                s, offset < 0 ? '-' : '+', a / 3600, a % 3600 / 60);
  return text;
}

void WriteEventText(std::FILE *out, const Event &e, const EventZone &zone) {
  std::fprintf(out, "%s  %s\n", EventLocalText(UnixTimeOfJd(e.jd), zone).c_str(),
               EventSummary(e).c_str());
}

// Writes one object on one line. Strings go out unescaped, so a name containing a quote or
// backslash must not be added to the tables above.
void WriteEventJson(std::FILE *out, const Event &e, const EventZone &zone) {
  const std::time_t ut = UnixTimeOfJd(e.jd);
  std::string local = EventLocalText(ut, zone);
  local[10] = 'T';
  local.erase(19, 1); // "2026-12-21T18:04:05-05:00"
  std::fprintf(out, "{\"time\":\"%s\",\"local\":\"%s\",\"kind\":\"%s\",\"body\":\"%s\"",
               UtcTimeText(ut, "%Y-%m-%dT%H:%M:%SZ").c_str(), local.c_str(), EventKindName(e.kind),
               EventBodyName(e.body));
  // From here on, fields that do not apply to the event are left out rather than written empty.
  if (e.sign >= 0) std::fprintf(out, ",\"sign\":\"%s\"", EventSignName(e.sign));
  if (e.other >= 0) std::fprintf(out, ",\"other\":\"%s\"", EventBodyName(e.other));
  if (e.aspect >= 0) std::fprintf(out, ",\"aspect\":\"%s\"", AspectName(AspectType(e.aspect)));
  // retrograde is a plain bool with no unset value, so the kind decides whether a direction is
  // meaningful.
  if (e.kind == kEventIngress || e.kind == kEventStation)
    std::fprintf(out, ",\"direction\":\"%s\"", e.retrograde ? "retrograde" : "direct");
  if (e.angle >= 0) std::fprintf(out, ",\"angle\":\"%s\"", EventAngleName(e.angle));
  if (e.ruler >= 0) std::fprintf(out, ",\"ruler\":\"%s\"", EventBodyName(e.ruler));
  std::fprintf(out, ",\"summary\":\"%s\"}\n", EventSummary(e).c_str());
}

// Builds the identifier from the UTC second, the kind and whichever fields are set, for example
// 20261221T230405Z-ingress-moon-gemini. The same event must give the same text on every run,
// because calendars and the alert state recognise it by this.
std::string EventUid(const Event &e) {
  std::string uid = UtcTimeText(UnixTimeOfJd(e.jd), "%Y%m%dT%H%M%SZ") + "-" + EventKindName(e.kind);
  if (e.body >= 0) uid += "-" + Lower(EventBodyName(e.body));
  if (e.aspect >= 0) uid += std::string("-") + AspectName(AspectType(e.aspect));
  if (e.other >= 0) uid += "-" + Lower(EventBodyName(e.other));
  if (e.sign >= 0) uid += "-" + Lower(EventSignName(e.sign));
  if (e.angle >= 0) uid += "-" + Lower(EventAngleName(e.angle));
  // A ruler equal to the body would only repeat the name already added.
  if (e.ruler >= 0 && e.ruler != e.body) uid += "-" + Lower(EventBodyName(e.ruler));
  return uid;
}

// Every line passes through IcsLine for folding and CRLF ends. The caller supplies stamp, so the
// same events and stamp give identical output.
void WriteEventsIcs(std::FILE *out, const std::vector<Event> &events, std::time_t stamp) {
  IcsLine(out, "BEGIN:VCALENDAR");
  IcsLine(out, "VERSION:2.0");
  // Joined by literal concatenation, so VELORIN_VERSION has to be a string literal.
  IcsLine(out, "PRODID:-//velorin//events " VELORIN_VERSION "//EN");
  IcsLine(out, "CALSCALE:GREGORIAN");
  IcsLine(out, "X-WR-CALNAME:velorin");
  const std::string dtstamp = UtcTimeText(stamp, "%Y%m%dT%H%M%SZ");
  for (const Event &e : events) {
    const std::string start = UtcTimeText(UnixTimeOfJd(e.jd), "%Y%m%dT%H%M%SZ");
    IcsLine(out, "BEGIN:VEVENT");
    IcsLine(out, "UID:" + EventUid(e) + "@velorin");
    IcsLine(out, "DTSTAMP:" + dtstamp);
    // Times are in UTC, so no zone definition is needed. Without an end or duration, the entry
    // marks a single instant.
    IcsLine(out, "DTSTART:" + start);
    IcsLine(out, "SUMMARY:" + IcsText(EventSummary(e)));
    IcsLine(out, "CATEGORIES:" + std::string(EventKindName(e.kind)));
    // Keeps the entry from showing its time as busy.
    IcsLine(out, "TRANSP:TRANSPARENT");
    IcsLine(out, "END:VEVENT");
  }
  IcsLine(out, "END:VCALENDAR");
}
