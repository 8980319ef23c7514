// Base services: the local date and time, and ending the process.
//
// Supported, and nothing else: DosGetDateTime (the system clock in the
// local time zone, or a clock injected for tests), DosExit.
#pragma once
#include "pmtypes.h"

using APIRET = ULONG;
inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;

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

// Fills *pdt with the local date and time of the system clock (the TZ rules
// of the C library); NO_ERROR, or ERROR_INVALID_PARAMETER for a null pdt.
APIRET DosGetDateTime(DATETIME *pdt);

// Ends the process with exit code ulResult (action must be EXIT_PROCESS or
// EXIT_THREAD; both end the process). Standard output and error are flushed.
inline constexpr ULONG EXIT_PROCESS = 1;
[[noreturn]] void DosExit(ULONG action, ULONG ulResult);

// For tests: makes DosGetDateTime call source instead of reading the system
// clock; 0 restores the system clock.
using PFNDATETIMESOURCE = void (*)(DATETIME *pdt);
void DosSetDateTimeSource(PFNDATETIMESOURCE source);
