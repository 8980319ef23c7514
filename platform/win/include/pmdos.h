// Base services: the date-and-time record the clock fills, and ending the
// process (DosExit).
#pragma once
#include <cstdio>
#include <cstdlib>

#include "pmtypes.h"

struct DATETIME {
  BYTE hours;      // 0-23
  BYTE minutes;    // 0-59
  BYTE seconds;    // 0-60
  BYTE hundredths; // 0-99
  BYTE day;        // 1-31
  BYTE month;      // 1-12
  USHORT year;     // e.g. 1993
  SHORT timezone;  // minutes west of UTC (UTC - local time)
  BYTE weekday;    // 0 Sunday to 6 Saturday
};

// Ends the process with exit code ulResult, standard output and error
// flushed; action is EXIT_PROCESS.
inline constexpr ULONG EXIT_PROCESS = 1;
[[noreturn]] inline void DosExit(ULONG, ULONG ulResult) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(static_cast<int>(ulResult));
}
