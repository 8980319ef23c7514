// velorin --follow --format waybar|i3bar: the chart in a status bar, one
// line per tick, its text from a template.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "chart_reading.h"
#include "event_output.h"
#include "events.h"
#include "time_text.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

// The events kept for the tooltip's next event and the Moon's void of
// course: from some days before the tick to a week after, found again when
// the tick comes within this many days of their end.
constexpr double kEventsBefore = 3.0, kEventsAfter = 7.0, kEventsRefresh = 4.0; // days

// What is carried from one tick to the next, so that the search for events is not repeated each
// time. Read refills events, eventsTo and site together, and the three must stay in step: eventsTo
// and site decide whether the list still serves. The zero in eventsTo lies far before any present
// Julian Day, which forces a search on the first tick.
struct BarState {
  PlanetaryHourKeeper hours;
  std::vector<Event> events;
  double eventsTo = 0.0; // Julian Day the kept events reach
  EventSite site{};      // the site they were found for
};

// Drops leading blanks only; blanks at the end stay.
std::string Trimmed(const char *s) {
  while (*s == ' ') ++s;
  return s;
}

// Double quotes, backslashes and control characters escaped for a JSON string.
std::string Json(const std::string &s) {
  std::string out;
  // The unsigned type matters: as signed chars, the bytes of a UTF-8 sequence would be negative,
  // pass the test for c < 0x20 and be escaped one by one. This way they are copied unchanged.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c == '\n') out += "\\n";
    else if (c < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      out += u;
    } else out += static_cast<char>(c);
  }
  return out;
}

// Changes A to Z only and does not depend on the locale, so the class names made from it are the
// same everywhere.
std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

EventZone SiteZone() {
  EventZone zone;
  std::snprintf(zone.name, sizeof zone.name, "%s", UfSiteZoneName());
  zone.timeZone = timeData.TimeZone;
  return zone;
}

// "17:28" of an instant in the site's zone.
std::string ClockOf(double jd, const EventZone &zone) {
  // Skips ten characters of date and one separator, then takes the five of hours and minutes. A
  // text shorter than 11 characters would make substr throw.
  return EventLocalText(UnixTimeOfJd(jd), zone).substr(11, 5);
}

// What one tick shows.
struct BarReading {
  ClockTexts texts;
  PlanetaryHour hour;
  bool retrograde[kBodyCount] = {};
  const Event *voidEnd = nullptr; // the end of the void of course in force
  const Event *next = nullptr;    // the next event after the tick
};

// Copies the template and replaces each {key} by its value. A brace that is never closed is copied
// as plain text, and an unknown key stays with its braces, so a misspelt name shows up in the bar.
std::string StatusBarText(const char *tmpl, const BarReading &r) {
  static const char *const kKeys[kBodyCount] = {"sun",     "moon",   "mercury", "venus",
                                                "mars",    "jupiter", "saturn", "uranus",
                                                "neptune", "pluto"};
  const bool haveHour = r.hour.phase == SunPhase::kDay || r.hour.phase == SunPhase::kNight;
  std::string out;
  for (const char *p = tmpl; *p != '\0';) {
    const char *close = *p == '{' ? std::strchr(p, '}') : nullptr;
    if (close == nullptr) {
      out += *p++;
      continue;
    }
    // The key runs to the first closing brace: "{{asc}" gives the key "{asc", which is unknown, so
    // the whole piece is copied as it stands.
    const std::string key(p + 1, close);
    std::string value;
    // Kept apart from value because a known key may rightly be empty, as {void} is while no void
    // of course is in force; testing value alone would print the key's name instead.
    bool known = true;
    if (key == "asc") value = Trimmed(r.texts.asc);
    else if (key == "mc") value = Trimmed(r.texts.mc);
    else if (key == "time") value = Trimmed(r.texts.clock);
    else if (key == "sidtime") value = Trimmed(r.texts.sidTime);
    else if (key == "hour") value = haveHour ? EventBodyName(r.hour.hourRuler) : "none";
    else if (key == "day") value = haveHour ? EventBodyName(r.hour.dayRuler) : "none";
    else if (key == "void") value = r.voidEnd != nullptr ? "void" : "";
    else if (key == "next") value = r.next != nullptr ? EventSummary(*r.next) : "";
    else if (key == "retro") {
      for (int b = 0; b < kBodyCount; ++b)
        if (r.retrograde[b]) value += (value.empty() ? "" : " ") + std::string(EventBodyName(b)) + " R";
    } else {
      known = false;
      for (int b = 0; b < kBodyCount; ++b)
        if (key == kKeys[b]) value = Trimmed(r.texts.bodies[b]), known = true;
    }
    out += known ? value : std::string(p, close + 1);
    p = close + 1;
  }
  return out;
}

// Joins its lines with real line feeds; the caller passes the result through Json, which turns
// them into escapes.
std::string Tooltip(const BarReading &r, const EventZone &zone) {
  std::string t = "MC " + Trimmed(r.texts.mc) + "  Asc " + Trimmed(r.texts.asc);
  for (int b = 0; b < kBodyCount; ++b)
    t += "\n" + std::string(EventBodyName(b)) + " " + Trimmed(r.texts.bodies[b]) +
         (r.retrograde[b] ? " R" : "");
  if (r.hour.phase == SunPhase::kDay || r.hour.phase == SunPhase::kNight)
    t += "\nDay of " + std::string(EventBodyName(r.hour.dayRuler)) + ", hour of " +
         EventBodyName(r.hour.hourRuler) + " until " + ClockOf(r.hour.end, zone);
  else
    t += r.hour.phase == SunPhase::kPolarDay ? "\nNo planetary hour: the Sun does not set"
                                             : "\nNo planetary hour: the Sun does not rise";
  if (r.voidEnd != nullptr) t += "\nMoon void of course until " + ClockOf(r.voidEnd->jd, zone);
  if (r.next != nullptr)
    t += "\nNext: " + EventSummary(*r.next) + " at " +
         EventLocalText(UnixTimeOfJd(r.next->jd), zone).substr(0, 16);
  return t;
}

// Fills *r for the tick's moment. The pointers voidEnd and next lead into state->events, so they
// hold only until a later call searches again.
void Read(BarState *state, const ClockTexts &texts, BarReading *r) {
  r->texts = texts;
  const double jd = timeData.JD;
  const SwissEphemeris *swe = UfPreciseEphemeris();
  // terrData holds radians. The planetary hours take degrees, hence the factor, while the
  // EventSite below gets the radians as they are.
  const SunSite sun{terrData.Latitude * kDegPerRad, terrData.Longitude * kDegPerRad};
  state->hours.At(jd, sun, swe, &r->hour);
  EventSource source;
  source.swe = swe;
  double lon[kBodyCount], speed[kBodyCount];
  // When the positions cannot be had, the flags keep the false that BarReading starts with, and no
  // body is shown as retrograde.
  if (BodiesAt(source, jd, lon, speed))
    for (int b = 0; b < kBodyCount; ++b)
      r->retrograde[b] = MotionStateOf(b, speed[b]) == MotionState::kRetrograde;
  const EventSite site{terrData.Latitude, terrData.Longitude};
  // A search at day T covers T - 3 to T + 7. It is repeated once the tick passes T + 3, so at
  // least four days ahead stay covered, when the clock goes back before T - 3, or when the site
  // changes at all.
  if (jd > state->eventsTo - kEventsRefresh || jd < state->eventsTo - kEventsBefore - kEventsAfter ||
      site.latitude != state->site.latitude || site.longitude != state->site.longitude) {
    state->site = site;
    int year = 0;
    FindEvents(jd - kEventsBefore, jd + kEventsAfter, site, source, kDefaultEventKinds,
               &state->events, &year);
    state->eventsTo = jd + kEventsAfter;
  }
  r->voidEnd = r->next = nullptr;
  const Event *start = nullptr;
  // Relies on the events being in order of time. A void start at or before the tick is remembered
  // until its end has passed, so start is still set afterwards only if a void is in force, and the
  // first later end closes it. With a start at 10.2 and an end at 10.6, a tick at 10.4 finds that
  // end; a tick at exactly 10.6 counts the void as over.
  for (const Event &e : state->events) {
    if (e.jd <= jd) {
      if (e.kind == kEventVoidStart) start = &e;
      if (e.kind == kEventVoidEnd) start = nullptr;
      continue;
    }
    if (r->next == nullptr) r->next = &e;
    if (start != nullptr && r->voidEnd == nullptr && e.kind == kEventVoidEnd) r->voidEnd = &e;
  }
}

} // namespace

// Any format other than waybar, in either case of letters, is written as i3bar. state and first
// live here, outside the callback, because they must last from tick to tick; the callback refers
// to them while FollowTicks runs.
int VelorinFollowBar(const char *format, const char *tmpl) {
  const bool waybar = strcasecmp(format, "waybar") == 0;
  BarState state;
  bool first = true;
  return FollowTicks([&](const SiteNow &, const ClockTexts &texts) {
    BarReading r;
    Read(&state, texts, &r);
    // Escaped after the template is filled, so quotes in the template's own text are covered as
    // well as those in the values.
    const std::string text = Json(StatusBarText(tmpl, r));
    if (waybar) {
      // The inside of a JSON array, each name with its own quotes, for example
      // "retrograde-mercury","void-of-course". It is put into the line without Json, which would
      // escape those quotes.
      std::string classes;
      for (int b = 0; b < kBodyCount; ++b)
        if (r.retrograde[b])
          classes += (classes.empty() ? "\"retrograde-" : ",\"retrograde-") +
                     Lower(EventBodyName(b)) + "\"";
      if (r.voidEnd != nullptr) classes += classes.empty() ? "\"void-of-course\"" : ",\"void-of-course\"";
      const bool haveHour = r.hour.phase == SunPhase::kDay || r.hour.phase == SunPhase::kNight;
      return "{\"text\":\"" + text + "\",\"tooltip\":\"" + Json(Tooltip(r, SiteZone())) +
             "\",\"class\":[" + classes + "],\"alt\":\"" +
             (haveHour ? Lower(EventBodyName(r.hour.hourRuler)) : "none") + "\"}\n";
    }
    // i3bar: the header, the endless array's bracket, then one array of
    // blocks per tick, each after the first led by a comma.
    const std::string line = std::string(first ? "{\"version\":1}\n[\n" : ",") +
                             "[{\"name\":\"velorin\",\"full_text\":\"" + text +
                             "\",\"short_text\":\"" + Json("Asc " + Trimmed(r.texts.asc)) + "\"}]\n";
    // Cleared only once the line is built, since the line's opening depends on it.
    first = false;
    return line;
  });
}
