// The chart as JSON.
#include "chart_json.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "terr.h"
#include "time_text.h"

namespace {

// Builds the chart's JSON text by appending to one string in a fixed key order. Small helpers each
// return a finished piece: a number, a quoted string, a time or a longitude with its sign.
// ChartJson joins them and writes the commas and braces itself. A value that does not exist is
// written as null and its key is kept, so the set of keys is the same for every chart.
const char *const kSignNames[12] = {"Aries", "Taurus",  "Gemini",      "Cancer",
                                    "Leo",   "Virgo",   "Libra",       "Scorpio",
                                    "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

std::string Number(double x, int decimals = 6) {
  // JSON has no NaN or infinity, so printing them would make the whole object unparsable.
  if (!std::isfinite(x)) return "null";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

std::string Quoted(const std::string &s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// A longitude as it is printed, to the millionth of a degree, kept below
// 360 so that it never prints as 360.000000.
double Printed(double lon) {
  // 359.9999996 rounds to 360.000000 and is returned as 0; 359.9999994 stays 359.999999.
  const double r = std::round(lon * 1e6) / 1e6;
  return r >= 360.0 ? r - 360.0 : r;
}

// A longitude's sign and degree within it.
std::string Position(double lon) {
  // Rounded before the sign is chosen, so that the three values agree: 29.9999996 becomes 30,
  // giving Taurus with degree 0.000000, where the raw value would give Aries with degree
  // 30.000000. The result has no braces; the caller supplies them.
  lon = Printed(lon);
  int sign = static_cast<int>(std::floor(lon / 30.0));
  // Keeps the index inside kSignNames.
  if (sign < 0 || sign > 11) sign = 0;
  return "\"longitude\":" + Number(lon) + ",\"sign\":" + Quoted(kSignNames[sign]) +
         ",\"degree\":" + Number(lon - 30.0 * sign);
}

// Zero or a negative day stands for no such time.
std::string IsoOrNull(double jd) { return jd > 0.0 ? Quoted(IsoUtOfJd(jd)) : "null"; }

const char *PhaseName(SunPhase p) {
  switch (p) {
  case SunPhase::kDay: return "day";
  case SunPhase::kNight: return "night";
  case SunPhase::kPolarDay: return "polar-day";
  default: return "polar-night";
  }
}

} // namespace

std::string IsoUtOfJd(double jd) {
  const std::time_t t = UnixTimeOfJd(jd);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::string ChartJson(const ChartReading &c, const ChartJsonContext &x) {
  // The local time with the site's offset east of Greenwich.
  const long east = std::lround(-x.zoneHours * 3600.0);
  // The magnitude is split and the sign printed apart, as / and % on a negative count would put a
  // minus in both fields. zoneHours 4 gives "-04:00"; -5.5 gives 19800 seconds, so 5 hours and 330
  // % 60 = 30 minutes, "+05:30".
  const long a = east < 0 ? -east : east;
  char local[64];
  std::snprintf(local, sizeof local, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", x.year, x.month,
                x.day, x.hours, x.minutes, x.seconds, east < 0 ? '-' : '+', a / 3600, a / 60 % 60);

  std::string j = "{";
  j += "\"time\":{\"local\":" + Quoted(local) + ",\"ut\":" + Quoted(IsoUtOfJd(c.jd)) +
       ",\"jd\":" + Number(c.jd, 8) + "}";
  // Longitude and zone are counted positive to the west in the context and positive to the east in
  // the output, hence both minus signs. zoneName must not be null, as its first character is read.
  j += ",\"site\":{\"latitude\":" + Number(x.latitude) +
       ",\"longitude\":" + Number(-x.longitudeWest) +
       ",\"zone\":" + (x.zoneName[0] ? Quoted(x.zoneName) : "null") +
       ",\"utc_offset_hours\":" + Number(-x.zoneHours, 4) + "}";
  j += std::string(",\"mode\":") + (x.precise ? "\"precise\"" : "\"default\"");
  j += ",\"houses\":" + Quoted(HouseSystemName(c.houses));
  j += ",\"sidereal_time\":" + Number(x.siderealHours);
  j += ",\"mc\":{" + Position(c.mc) + ",\"speed\":" + Number(c.mcSpeed) + "}";
  j += ",\"asc\":{" + Position(c.asc) + ",\"speed\":" + Number(c.ascSpeed) + "}";
  j += ",\"cusps\":[";
  for (int h = 0; h < 12; ++h) j += (h ? "," : "") + Number(Printed(c.cusps[h]));
  j += "],\"bodies\":[";
  for (int i = 0; i < kBodyCount; ++i) {
    const BodyMotion &b = c.bodies[i];
    // The std::string comes first because two C strings cannot be joined with +. Retrograde
    // follows the sign of the speed and stationary the motion state, so both can be true at once.
    j += std::string(i ? "," : "") + "{\"name\":" + Quoted(ChartPointName(i)) + "," +
         Position(b.longitude) + ",\"speed\":" + Number(b.speed) +
         ",\"retrograde\":" + (b.speed < 0.0 ? "true" : "false") +
         ",\"stationary\":" + (b.state == MotionState::kStationary ? "true" : "false") +
         ",\"house\":" + std::to_string(c.house[i]) + "}";
  }
  j += "],\"aspects\":[";
  for (int k = 0; k < c.aspectCount; ++k) {
    const Aspect &a2 = c.aspects[k];
    j += std::string(k ? "," : "") + "{\"a\":" + Quoted(ChartPointName(a2.a)) +
         ",\"b\":" + Quoted(ChartPointName(a2.b)) + ",\"aspect\":" + Quoted(AspectName(a2.kind)) +
         ",\"orb\":" + Number(a2.orb) + ",\"applying\":" + (a2.applying ? "true" : "false") + "}";
  }
  const PlanetaryHour &h = c.hour;
  // Rulers, hour number and sun times are written only for an ordinary day or night. In a polar
  // phase they are null and next_event carries the time instead, or null if there is none.
  const bool hour = h.phase == SunPhase::kDay || h.phase == SunPhase::kNight;
  j += "],\"planetary_hour\":{\"phase\":" + Quoted(PhaseName(h.phase));
  if (hour) {
    j += ",\"day_ruler\":" + Quoted(ChartPointName(h.dayRuler)) +
         ",\"hour_ruler\":" + Quoted(ChartPointName(h.hourRuler)) +
         ",\"hour\":" + std::to_string(h.hour) + ",\"start\":" + IsoOrNull(h.start) +
         ",\"end\":" + IsoOrNull(h.end) + ",\"sunrise\":" + IsoOrNull(h.sunrise) +
         ",\"sunset\":" + IsoOrNull(h.sunset) + ",\"next_event\":null";
  } else {
    j += ",\"day_ruler\":null,\"hour_ruler\":null,\"hour\":null,\"start\":null,\"end\":null,"
         "\"sunrise\":null,\"sunset\":null,\"next_event\":" +
         IsoOrNull(h.nextEvent);
  }
  j += "}}";
  return j;
}
