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
  int firstAspect = 0;             // the index of the first aspect shown
  int aspectRows = 0;              // the rows the aspects were given
};

// Fills the columns from the chart.
//   zoneHours  hours added to the site's local time to get UT, for the
//              planetary hour's local times
// Left: a heading, the ten bodies (longitude as the main window writes it,
// R retrograde or S stationary, speed in degrees a day, house), a heading
// and the twelve cusps, two a line. Right: a heading, the aspects applying
// first by orb, a heading and the planetary hour: the day and its ruler,
// the hour and its ruler, its end in local time with the time left, the
// sunrise and sunset; or, in polar day or night, that there is no hour.
// Where the aspects are more than the room, they are shown from the one at
// firstAspect (held to the list, so that the last page is full) and the
// last line says which are shown.
void FormatDetails(const ChartReading &chart, double zoneHours, DetailsText *out,
                   int firstAspect = 0);
