// Base services: the local date and time, and ending the process.
//
// Supported: DosGetDateTime (clock_gettime and localtime_r, or an injected
// source), DosSetDateTimeSource, DosExit.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "pmdos.h"

namespace {

PFNDATETIMESOURCE g_source = nullptr;

} // namespace

APIRET DosGetDateTime(DATETIME *pdt) {
  if (!pdt) return ERROR_INVALID_PARAMETER;
  if (g_source) {
    g_source(pdt);
    return NO_ERROR;
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  pdt->hours = static_cast<BYTE>(tm.tm_hour);
  pdt->minutes = static_cast<BYTE>(tm.tm_min);
  pdt->seconds = static_cast<BYTE>(tm.tm_sec);
  pdt->hundredths = static_cast<BYTE>(ts.tv_nsec / 10000000);
  pdt->day = static_cast<BYTE>(tm.tm_mday);
  pdt->month = static_cast<BYTE>(tm.tm_mon + 1);
  pdt->year = static_cast<USHORT>(tm.tm_year + 1900);
  pdt->timezone = static_cast<SHORT>(-tm.tm_gmtoff / 60);
  pdt->weekday = static_cast<BYTE>(tm.tm_wday);
  return NO_ERROR;
}

void DosSetDateTimeSource(PFNDATETIMESOURCE source) { g_source = source; }

void DosExit(ULONG action, ULONG ulResult) {
  (void)action;
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(static_cast<int>(ulResult));
}
