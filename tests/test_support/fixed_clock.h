// A local date and time for the clock engine's tests, and a clock source
// (UfSetClockSource) that gives it.
#pragma once
#include "pmdos.h"

namespace test_support {

// The local date and time y-mo-d h:mi:s, minutesWest minutes behind UTC.
inline DATETIME At(int y, int mo, int d, int h, int mi, int s, int minutesWest = 0) {
  DATETIME dt{};
  dt.year = static_cast<USHORT>(y);
  dt.month = static_cast<BYTE>(mo);
  dt.day = static_cast<BYTE>(d);
  dt.hours = static_cast<BYTE>(h);
  dt.minutes = static_cast<BYTE>(mi);
  dt.seconds = static_cast<BYTE>(s);
  dt.timezone = static_cast<SHORT>(minutesWest);
  return dt;
}

// What FixedClock gives; set it before each tick.
inline DATETIME fixedNow;
inline void FixedClock(DATETIME *dt) { *dt = fixedNow; }

} // namespace test_support
