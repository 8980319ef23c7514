// The zone table and the system's own zone.
#include "zone_place.h"

#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Finds a zone's main city and coordinates by name in the zone table, and names the system's own
// zone. FindZonePlace searches the table for the name as given and only then resolves it as a link
// of the database and searches again. Environment and table are read anew on each call, so a
// changed variable takes effect at once. For the paths an empty variable counts as unset;
// SystemZoneName reads TZ directly, because an empty TZ is a setting of its own.
const char *Env(const char *name) {
  const char *v = std::getenv(name);
  return (v != nullptr && v[0] != '\0') ? v : nullptr;
}

std::string ZoneDirectory() {
  const char *dir = Env("TZDIR");
  return dir ? dir : "/usr/share/zoneinfo";
}

// The table's coordinates: sign, degrees and minutes, and optionally
// seconds ("+5230", "-0740023"), in arc-minutes rounded; false for any
// other form.
bool TableAngle(const std::string &text, int degreeDigits, int *minutes) {
  const std::size_t len = text.size();
  // With two degree digits the text has 5 or 7 characters ("+5230", "+404251"), with three 6 or 8.
  if ((len != 1u + degreeDigits + 2 && len != 1u + degreeDigits + 4) ||
      (text[0] != '+' && text[0] != '-'))
    return false;
  // With only digits left, and few of them, the atoi calls below can neither fail nor overflow.
  for (std::size_t i = 1; i < len; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  const int deg = std::atoi(text.substr(1, degreeDigits).c_str());
  const int min = std::atoi(text.substr(1 + degreeDigits, 2).c_str());
  const int sec = len > 1u + degreeDigits + 2 ? std::atoi(text.substr(3 + degreeDigits).c_str()) : 0;
  // "+404251" gives 40 * 60 + 42 + 1 = 2443. The sign is applied to the total, since a place at 0
  // degrees south or west would lose it on the degrees alone.
  const int total = deg * 60 + min + (sec >= 30 ? 1 : 0);
  *minutes = text[0] == '-' ? -total : total;
  return true;
}

// A zone row's coordinates field, "+5230+01322", split in two.
bool TableCoordinates(const std::string &field, int *lat, int *lon) {
  // The search starts at 1 to pass over the latitude's own sign; "+5230+01322" splits at 5.
  const std::size_t split = field.find_first_of("+-", 1);
  return split != std::string::npos && TableAngle(field.substr(0, split), 2, lat) &&
         TableAngle(field.substr(split), 3, lon);
}

// The name as the table's cities are compared: blanks as underscores.
std::string Folded(const char *name) {
  std::string s(name);
  for (char &c : s)
    if (c == ' ') c = '_';
  return s;
}

// The first usable row in file order wins. A table that cannot be opened yields no lines and so
// ends in false.
bool FindInTable(const std::string &name, ZonePlace *out) {
  std::ifstream table(ZoneTablePath());
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string codes, coords, zone;
    if (!std::getline(fields, codes, '\t') || !std::getline(fields, coords, '\t') ||
        !std::getline(fields, zone, '\t'))
      continue;
    // In a CR-LF table a row without a fourth column leaves the CR on the zone name, which would
    // then match nothing.
    if (!zone.empty() && zone.back() == '\r') zone.pop_back();
    // The last slash counts: "America/Argentina/Buenos_Aires" has the city "Buenos_Aires".
    const std::size_t slash = zone.rfind('/');
    const std::string city = slash == std::string::npos ? zone : zone.substr(slash + 1);
    if (strcasecmp(name.c_str(), zone.c_str()) != 0 && strcasecmp(name.c_str(), city.c_str()) != 0)
      continue;
    ZonePlace p{};
    // The zone must leave room for its terminating zero; the city is a part of it and then fits
    // too. The row goes into a local copy, so a rejected one never touches *out.
    if (zone.size() >= kZoneNameSize || !TableCoordinates(coords, &p.latMinutes, &p.lonMinutes))
      continue;
    std::snprintf(p.zone, sizeof p.zone, "%s", zone.c_str());
    std::snprintf(p.city, sizeof p.city, "%s", city.c_str());
    for (char *c = p.city; *c; ++c)
      if (*c == '_') *c = ' ';
    *out = p;
    return true;
  }
  return false;
}

} // namespace

std::string ZoneTablePath() {
  if (const char *path = Env("VELORIN_ZONE_TABLE")) return path;
  return ZoneDirectory() + "/zone1970.tab";
}

bool SystemZoneName(char *out) {
  const char *tz = std::getenv("TZ");
  std::string name;
  if (tz != nullptr) {
    // Once TZ is set it decides alone: an empty or unknown value fails below and the link is not
    // tried.
    name = tz[0] == ':' ? tz + 1 : tz;
  } else {
    const char *link = Env("VELORIN_LOCALTIME");
    char target[PATH_MAX];
    // readlink adds no terminator, hence the spare byte. It fails on a regular file, such as a
    // copied /etc/localtime.
    const ssize_t n = readlink(link ? link : "/etc/localtime", target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const char *at = nullptr;
    // Keeps the last "zoneinfo/" in the target, in case a directory above it has the same name.
    for (const char *p = std::strstr(target, "zoneinfo/"); p; p = std::strstr(p + 1, "zoneinfo/"))
      at = p + std::strlen("zoneinfo/");
    if (at == nullptr) return false;
    name = at;
  }
  if (name.empty() || name.size() >= kZoneNameSize || !ZoneNameKnown(name.c_str())) return false;
  std::snprintf(out, kZoneNameSize, "%s", name.c_str());
  return true;
}

bool FindZonePlace(const char *name, ZonePlace *out) {
  if (name == nullptr || name[0] == '\0') return false;
  const std::string folded = Folded(name);
  if (FindInTable(folded, out)) return true;
  // A link of the database ("US/Eastern") names its target's row.
  if (!ZoneNameKnown(folded.c_str())) return false;
  const std::string dir = ZoneDirectory();
  // Both paths are resolved, as the database directory may itself be reached through a link and
  // the prefixes would then differ.
  char *real = realpath((dir + "/" + folded).c_str(), nullptr);
  char *realDir = realpath(dir.c_str(), nullptr);
  bool found = false;
  if (real && realDir) {
    // The closing slash keeps a sibling directory whose name merely begins the same from passing
    // as the database.
    const std::string r = real, d = std::string(realDir) + "/";
    if (r.compare(0, d.size(), d) == 0 && r.size() > d.size())
      found = r.substr(d.size()) != folded && FindInTable(r.substr(d.size()), out);
  }
  std::free(real);
  std::free(realDir);
  return found;
}

std::string ZonePlaceSiteText(const ZonePlace &place) {
  char text[160];
  // The sign goes into the letter: -4440 is written 74W00, and zero counts as E or N.
  const int lon = std::abs(place.lonMinutes), lat = std::abs(place.latMinutes);
  std::snprintf(text, sizeof text, "%s\n%d%c%02d\n%d%c%02d\n", place.zone, lon / 60,
                place.lonMinutes < 0 ? 'W' : 'E', lon % 60, lat / 60,
                place.latMinutes < 0 ? 'S' : 'N', lat % 60);
  return text;
}
