// The ten bodies from the Swiss Ephemeris, for the precise preparation.
#include <cstdio>

#include "preparer.h"
#include "theories.h"

namespace {

// 31 equals signs, as in the theories' report block.
constexpr const char *kSeparator = "===============================";

// The report's names of the bodies in BodyIndex order, and the order of
// the lines: Moon first, then Sun, Mercury to Pluto.
constexpr const char *kShortName[kBodyCount] = {"Sun", "Moon", "Mer", "Ven", "Mar",
                                                "Jup", "Sat",  "Ura", "Nep", "Plu"};
constexpr int kLineOrder[kBodyCount] = {kMoon,    kSun,    kMercury, kVenus,   kMars,
                                        kJupiter, kSaturn, kUranus,  kNeptune, kPluto};

} // namespace

void ReportPreciseSource(const SwissEphemeris *swe, double first, double last, std::FILE *report) {
  if (report == nullptr) return;
  int fromFiles = 0, probes = 0;
  char error[300];
  for (double jd : {first, last}) {
    for (int body = 0; body < kBodyCount; ++body) {
      double longitude;
      bool files = false;
      if (!SweLongitude(swe, body, jd, &longitude, &files, error, sizeof error)) continue;
      ++probes;
      if (files) ++fromFiles;
    }
  }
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

bool PreciseAllBodiesTo(const SwissEphemeris *swe, double jd, BodyLongitudes out,
                        std::FILE *report) {
  for (int body = 0; body < kBodyCount; ++body) {
    bool fromFiles = false;
    char error[300];
    if (!SweLongitude(swe, body, jd, &out[body], &fromFiles, error, sizeof error)) return false;
  }
  if (report == nullptr) return true;
  std::fprintf(report, "%s\n", kSeparator);
  for (int body : kLineOrder)
    std::fprintf(report, "%s  %s%s\n", kShortName[body], ZodSecStr(out[body]),
                 body == kPluto ? " " : "");
  return true;
}
