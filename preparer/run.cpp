// The run of cubiprep from the stamp test to "Cubic ready".
#include <cstdio>
#include <cstring>
#include <ctime>

#include "preparer.h"
#include "theories.h"

namespace {

// The Swiss Ephemeris of a precise run, loaded for the whole run.
SwissEphemeris Swe;

// Loads the Swiss Ephemeris for a precise run and hands it to the theories;
// false, with the reason printed, when it cannot be had.
bool OpenPrecise() {
  char error[700];
  // The run's dates: today's epochs lie within three days of now.
  const double now = kUnixEpochJd + static_cast<double>(std::time(nullptr)) / 86400.0;
  if (!OpenSwissEphemeris(&Swe, error, sizeof error, now - 3.0, now + 3.0)) {
    std::fprintf(stderr, "cubiprep: %s; --precise does not fall back on the built-in "
                         "theories.\n", error);
    return false;
  }
  SetPreciseBodies(&Swe);
  return true;
}

// The stamp test and the day's preparation; the exit status. A precise
// run loads the library only when there is a day to prepare: an up-to-date
// file costs no more than in the other mode.
int PrepareToday(bool precise) {
  // The site first, for its notices; a named zone decides which date
  // today is.
  const PreparerZone zone = ReadPreparerZone(kSiteFileName, kDefaultTimeZone, stderr);
  // The stamp and the date routines hold a 16-bit year; a later or earlier
  // one gets the table's own line, with the real year, or this one.
  int full_year = 0;
  if (!TodayFitsStamp(&full_year)) {
    const int block_year = full_year - ((full_year % 5) + 5) % 5;
    double block[kTableValuesPerBlock];
    int last_year = 0;
    const int status = LoadOuterBlock(FindOuterTable(), block_year, block, &last_year);
    if (status != kTableRead)
      PrintOuterTableFailure(status, block_year, last_year);
    else
      std::printf("** FATAL ERROR  the year %d lies outside the dates Cubic.Eph can carry **\n",
                  full_year);
    return 2;
  }
  if (CubicUpToDate(zone, precise)) {
    std::printf("Cubic is up-to-date\n");
    return 0;
  }
  if (precise && !OpenPrecise()) return 1;

  const SiteDay today = SiteToday(zone);
  const PrepareResult r = PrepareCubic(today.month, today.day, today.year, zone, stdout);
  switch (r.outcome) {
  case PrepareOutcome::kWritten:
    return 0;
  case PrepareOutcome::kNoTable:
  case PrepareOutcome::kTableNoBlock:
    PrintFatalLine(PrepareTableFailureText(r, "TABLE.LBR").c_str());
    return 2;
  case PrepareOutcome::kNoPosition:
    std::fflush(stdout);
    std::fprintf(stderr, "cubiprep: %s; nothing is written.\n", r.message);
    return 1;
  case PrepareOutcome::kNotWritten:
    break;
  }
  std::fflush(stdout); // the report first, then the reason it went nowhere
  std::fprintf(stderr, "cubiprep: cannot write %s: %s\n", kCubicFileName, std::strerror(r.error));
  return 1;
}

} // namespace

int RunCubiprep(bool precise) {
  const int status = PrepareToday(precise);
  SetPreciseBodies(nullptr);
  UnloadSwissEphemeris(&Swe);
  return status;
}
