// The chart of one moment as one JSON object on one line, for scripts and
// status bars (velorin --print --json, --follow --json). Its fields and
// units are listed in velorin(1), JSON OUTPUT, and checked against the
// schema docs/velorin-chart.schema.json.
#pragma once

#include <string>

#include "chart_reading.h"

// The site and mode the object names besides the chart.
struct ChartJsonContext {
  double latitude;       // degrees, north positive
  double longitudeWest;  // degrees, west positive (the site file's)
  double zoneHours;      // hours added to local time to get UT
  const char *zoneName;  // the site's named zone, or "" for a number
  bool precise;          // the precise mode
  double siderealHours;  // local sidereal time (hours)
  // The local clock time of the moment as the clock shows it.
  int year, month, day, hours, minutes, seconds;
};

// The object, without a line end.
std::string ChartJson(const ChartReading &chart, const ChartJsonContext &context);

// A Julian Day of Universal Time as ISO 8601 in UT to the second,
// "2026-12-21T18:05:07Z" (rounded to the nearest second).
std::string IsoUtOfJd(double jd);
