// The ten bodies from the Swiss Ephemeris, for the precise preparation.
#include <cstdio>

#include "preparer.h"
#include "theories.h"

namespace {

// The order of the report's lines, as the theories give them: Moon first,
// then Sun, Mercury to Pluto.
constexpr int kLineOrder[kBodyCount] = {kMoon,    kSun,    kMercury, kVenus,   kMars,
                                        kJupiter, kSaturn, kUranus,  kNeptune, kPluto};

} // namespace

// Asks for every body at the two ends of the span and picks the wording from how many answers came
// from the files.
void ReportPreciseSource(const SwissEphemeris *swe, double first, double last, std::FILE *report) {
  if (report == nullptr) return;
  int fromFiles = 0, probes = 0;
  char error[300];
  for (double jd : {first, last}) {
    for (int body = 0; body < kBodyCount; ++body) {
      double longitude;
      bool files = false;
      // A body without a position counts on neither side, so the shares are taken of the answers
      // received, at most 20.
      if (!SweLongitude(swe, body, jd, &longitude, &files, error, sizeof error)) continue;
      ++probes;
      if (files) ++fromFiles;
    }
  }
  // Of 20 answers, 20 from files name the directory alone, 0 the theory, 1 to 19 both. Without the
  // probes test, no answers at all (0 == 0) would be credited to the files.
  if (probes > 0 && fromFiles == probes)
    std::fprintf(report, "Bodies: Swiss Ephemeris %s, files in %s\n", SweVersion(swe),
                 swe->ephePath);
  else if (fromFiles == 0)
    std::fprintf(report, "Bodies: Swiss Ephemeris %s, its analytical theory (the files in %s "
                 "do not cover the date)\n", SweVersion(swe), swe->ephePath);
  else
    std::fprintf(report, "Bodies: Swiss Ephemeris %s, files in %s, and its analytical theory "
                 "outside their years\n", SweVersion(swe), swe->ephePath);
}

// Stops at the first body that fails, leaving out partly filled; PrepareCubicRecord then returns
// before fitting or printing any epoch.
bool PreciseAllBodies(const SwissEphemeris *swe, double jd, BodyLongitudes out, char *error,
                      std::size_t size) {
  for (int body = 0; body < kBodyCount; ++body) {
    bool fromFiles = false;
    if (!SweLongitude(swe, body, jd, &out[body], &fromFiles, error, size)) return false;
  }
  return true;
}

void ReportPreciseBlock(const BodyLongitudes lon, std::FILE *report) {
  ReportBlockStart(report);
  // lon stays indexed by body, so kLineOrder affects only the printed order.
  for (int body : kLineOrder) ReportBodyLine(report, body, lon[body]);
}
