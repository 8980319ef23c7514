// The texts of the details view: the chart's meaning as lines of fixed
// width, in two columns, for the details window (and its tests).
#pragma once

#include <string>

#include "chart_reading.h"

// Lines in each column; the window has one text item for each.
inline constexpr int kDetailsRows = 18;

struct DetailsText {
  std::string left[kDetailsRows];  // bodies, then the twelve cusps
  std::string right[kDetailsRows]; // aspects, then the planetary hour
};

// Fills the columns from the chart.
//   zoneHours  hours added to the site's local time to get UT, for the
//              planetary hour's local times
// Left: a heading, the ten bodies (longitude as the main window writes it,
// R retrograde or S stationary, speed in degrees a day, house), a heading
// and the twelve cusps, two a line. Right: a heading, the aspects applying
// first by orb (as many as there is room for; the count of the rest on the
// last line), a heading and the planetary hour: the day and its ruler, the
// hour and its ruler, its end in local time with the time left, the
// sunrise and sunset; or, in polar day or night, that there is no hour.
void FormatDetails(const ChartReading &chart, double zoneHours, DetailsText *out);
