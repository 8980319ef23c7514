// velorin --set-site: writes the site file from a place of the zone table,
// a latitude and a longitude, asked on the terminal or given as options,
// after the site reader has found nothing to say about the new text.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "site_file.h"
#include "velorin.h"
#include "zone_place.h"

namespace {

// An angle as the site file writes it, from either the file's own form
// ("52N31", passed on for the reader to judge) or decimal degrees
// with north and east positive ("52.52", "-71.23"), rounded to the minute.
//   positive, negative  the letters of the file ('N', 'S' or 'W', 'E')
//   eastPositive        a decimal's sign is east's (the file's is west's)
// Returns "" for text of neither form.
std::string SiteAngle(const std::string &text, char positive, char negative, bool eastPositive,
                      double limit) {
  // Decimal degrees: a sign, digits and at most one point, nothing else
  // (strtod alone would take 13E24 for an exponent).
  std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  int digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) ++digits;
    else if (text[i] == '.') ++points;
    else break;
  }
  if (i == text.size() && digits > 0 && points <= 1) {
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > limit) return "";
    const long minutes = std::lround(std::fabs(v) * 60.0);
    const bool first = eastPositive ? v <= 0.0 : v >= 0.0; // the file's positive side
    char out[32];
    std::snprintf(out, sizeof out, "%ld%c%02ld", minutes / 60, first ? positive : negative,
                  minutes % 60);
    return out;
  }
  // The file's form: degrees, the hemisphere's letter in either case (made
  // upper case, as the file needs it), minutes; the reader judges the rest.
  const std::size_t at = text.find_first_not_of("+-0123456789");
  if (at == std::string::npos || at == 0) return "";
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
  if (letter != positive && letter != negative) return "";
  std::string out = text;
  out[at] = letter;
  for (char c : out)
    if (std::isspace(static_cast<unsigned char>(c))) return "";
  return out;
}

// The first item of an existing site file, when it reads as a time zone.
std::string ZoneOfFile(const char *path) {
  SiteRecord site{0.0, 0.0, 0.0};
  const SiteReadResult r = ReadSiteFile(path, &site);
  if (!r.opened || !r.haveTimeZone) return "";
  if (r.zoneName[0]) return r.zoneName;
  char hours[32];
  std::snprintf(hours, sizeof hours, "%g", site.TimeZone);
  return hours;
}

// The system's zone by name, else its present offset in hours west.
std::string SystemZone() {
  char name[kZoneNameSize];
  if (SystemZoneName(name)) return name;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char hours[32];
  std::snprintf(hours, sizeof hours, "%g", static_cast<double>(-local.tm_gmtoff) / 3600.0);
  return hours;
}

// One answer from the terminal, the prompt on standard output; the default
// for an empty answer. False at the end of the input.
bool Ask(const char *prompt, const std::string &fallback, std::string *answer) {
  if (fallback.empty()) std::printf("%s: ", prompt);
  else std::printf("%s [%s]: ", prompt, fallback.c_str());
  std::fflush(stdout);
  char line[256];
  if (!std::fgets(line, sizeof line, stdin)) return false;
  std::string a = line;
  while (!a.empty() && std::isspace(static_cast<unsigned char>(a.back()))) a.pop_back();
  std::size_t lead = 0;
  while (lead < a.size() && std::isspace(static_cast<unsigned char>(a[lead]))) ++lead;
  a.erase(0, lead);
  *answer = a.empty() ? fallback : a;
  return true;
}

// Replaces path by text through a temporary file beside it; false, with
// errno, and path untouched when any step fails.
bool Replace(const std::string &path, const std::string &text) {
  std::string tmp = path + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  const int error = errno;
  if (close(fd) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int e = ok ? errno : error;
    unlink(tmp.c_str());
    errno = e;
    return false;
  }
  return true;
}

int Refuse(const char *path, const std::string &why, int status = 2) {
  std::fprintf(stderr, "velorin: the new site is refused: %s; %s is kept as it was.\n",
               why.c_str(), path);
  return status;
}

} // namespace

int VelorinSetSite(const char *path, const char *place, const char *lat, const char *lon) {
  std::string zone, latText, lonText, name;
  const bool ask = place == nullptr && lat == nullptr && lon == nullptr;
  ZonePlace found{};
  bool havePlace = place != nullptr;
  if (ask) {
    if (!isatty(STDIN_FILENO))
      return Refuse(path, "--set-site asks on a terminal; give --place NAME, or --lat and --lon");
    std::printf("The clock's site, written to %s.\n", path);
    std::string answer;
    if (!Ask("City or time zone of the zone table (Berlin, Europe/Berlin; empty: none)", "",
             &answer))
      return Refuse(path, "the input ended");
    if (!answer.empty()) {
      if (!FindZonePlace(answer.c_str(), &found))
        return Refuse(path, "no city or zone '" + answer + "' in " + ZoneTablePath());
      havePlace = true;
    }
    const std::string text = havePlace ? ZonePlaceSiteText(found) : "";
    std::string givenZone = havePlace ? found.zone : ZoneOfFile(path);
    if (givenZone.empty()) givenZone = SystemZone();
    std::string defaultLon, defaultLat;
    if (havePlace) {
      const std::size_t a = text.find('\n'), b = text.find('\n', a + 1);
      defaultLon = text.substr(a + 1, b - a - 1);
      defaultLat = text.substr(b + 1, text.size() - b - 2);
    }
    if (!havePlace && !Ask("Time zone (hours west of Greenwich, or a zone name)", givenZone, &zone))
      return Refuse(path, "the input ended");
    if (havePlace) zone = givenZone;
    std::string a, b;
    if (!Ask("Latitude (52N31, or degrees north: 52.52)", defaultLat, &a) ||
        !Ask("Longitude (13E24, or degrees east: 13.40)", defaultLon, &b))
      return Refuse(path, "the input ended");
    latText = SiteAngle(a, 'N', 'S', false, 90.0);
    lonText = SiteAngle(b, 'W', 'E', true, 180.0);
    if (a.empty() || latText.empty()) return Refuse(path, "the latitude '" + a + "' cannot be read");
    if (b.empty() || lonText.empty()) return Refuse(path, "the longitude '" + b + "' cannot be read");
  } else {
    if (place != nullptr && !FindZonePlace(place, &found))
      return Refuse(path, std::string("no city or zone '") + place + "' in " + ZoneTablePath());
    if (place == nullptr && (lat == nullptr || lon == nullptr))
      return Refuse(path, "--lat and --lon go together, unless --place names the place");
    if (place) {
      const std::string text = ZonePlaceSiteText(found);
      const std::size_t a = text.find('\n'), b = text.find('\n', a + 1);
      zone = found.zone;
      lonText = text.substr(a + 1, b - a - 1);
      latText = text.substr(b + 1, text.size() - b - 2);
    } else {
      zone = ZoneOfFile(path);
      if (zone.empty()) zone = SystemZone();
    }
    if (lat && (latText = SiteAngle(lat, 'N', 'S', false, 90.0)).empty())
      return Refuse(path, std::string("the latitude '") + lat + "' cannot be read");
    if (lon && (lonText = SiteAngle(lon, 'W', 'E', true, 180.0)).empty())
      return Refuse(path, std::string("the longitude '") + lon + "' cannot be read");
  }

  // The text must read in full and without a notice.
  const std::string text = zone + "\n" + lonText + "\n" + latText + "\n";
  SiteRecord site{0.0, 0.0, 0.0};
  const SiteReadResult r = ParseSiteText(text.data(), text.size(), &site);
  if (!r.notices.empty()) {
    std::string first = r.notices.substr(0, r.notices.find('\n'));
    if (!first.empty() && first.back() == '.') first.pop_back();
    return Refuse(path, first);
  }
  if (!r.haveTimeZone || !r.haveLongitude || !r.haveLatitude)
    return Refuse(path, "it does not read in full");
  if (!Replace(path, text))
    return Refuse(path, std::string("it cannot be written: ") + std::strerror(errno), 1);
  std::fprintf(stderr, "velorin: wrote %s: time zone %s, longitude %s, latitude %s%s%s.\n", path,
               zone.c_str(), lonText.c_str(), latText.c_str(), havePlace ? ", from " : "",
               havePlace ? found.city : "");
  return 0;
}
