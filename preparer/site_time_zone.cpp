// The time zone, the first item of the site file Velorin.Dat, and the
// local day it gives.
#include <cstdio>
#include <ctime>
#include <string>

#include "preparer.h"
#include "site_file.h"

PreparerZone ReadPreparerZone(const char *path, double defaultHours, std::FILE *notices) {
  // The other items are read too, for their notices: both programs say the
  // same about the same file.
  TerrData terr{};
  TimeData time{};
  InitTerr(&terr, &time);
  // The record starts from the caller's default hours and InitTerr's coordinates; time is there
  // only because InitTerr fills both.
  SiteRecord site{defaultHours, terr.Longitude, terr.Latitude};
  const SiteReadResult r = ReadSiteFile(path, &site);
  if (notices != nullptr) {
    ForEachNotice(r.notices, [&](const std::string &line) {
      std::fprintf(notices, "cubiprep: %s\n", line.c_str());
    });
  }
  PreparerZone zone{r.opened, site.TimeZone, {}, r.file};
  // A name too long for the array is cut but still terminated; an empty one makes the functions
  // below use the fixed hours.
  std::snprintf(zone.name, sizeof zone.name, "%s", r.zoneName);
  return zone;
}

SiteDay SiteToday(const PreparerZone &zone) {
  SiteDay d{};
  // Without a name the date comes from GetToday, which is not given the hours; they are only
  // copied into the result.
  if (zone.name[0] == '\0') {
    GetToday(&d.month, &d.day, &d.year);
    d.timeZone = zone.hours;
    return d;
  }
  const ZoneLocal now = ZoneLocalAt(zone.name, std::time(nullptr));
  d.month = static_cast<short>(now.month);
  d.day = static_cast<short>(now.day);
  d.year = static_cast<short>(now.year);
  // The date fields must be set first, since the hours are looked up for the start of that day,
  // not for the present moment.
  d.timeZone = SiteZoneHours(zone, d.month, d.day, d.year);
  return d;
}

double SiteZoneHours(const PreparerZone &zone, short month, short day, short year) {
  if (zone.name[0] == '\0') return zone.hours;
  const std::time_t start = ZoneDayStart(zone.name, year, month, day);
  return ZoneHoursAtDayStart(start, year, month, day);
}

void PrintTimeZoneLine(const PreparerZone &zone, double hours, std::FILE *out) {
  if (zone.name[0] == '\0')
    std::fprintf(out, "Time Zone: %lf\n", hours);
  else
    std::fprintf(out, "Time Zone: %lf (%s)\n", hours, zone.name);
}

// On entry *tz is the default hours; it is overwritten only if the file opened, otherwise 0 is
// returned and nothing printed.
int ReadTimeZoneFile(const char *path, double *tz, std::FILE *out) {
  const PreparerZone zone = ReadPreparerZone(path, *tz, nullptr);
  if (!zone.opened) return 0;
  const SiteDay day = SiteToday(zone);
  *tz = day.timeZone;
  if (out) PrintTimeZoneLine(zone, day.timeZone, out);
  return 1;
}

void ReadTimeZone(double *tz) { ReadTimeZoneFile(kSiteFileName, tz, stdout); }
