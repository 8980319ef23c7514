// The run of cubiprep from the stamp test to "Cubic ready".
#include <cstdio>
#include <cstring>

#include "preparer.h"
#include "terr.h"

namespace {

// Epoch table: local midnight of yesterday, today, tomorrow, the day after.
BodyLongitudes EpochTable[4];

} // namespace

int RunCubiprep() {
  if (CubicUpToDate()) {
    std::printf("Cubic is up-to-date\n");
    return 0;
  }

  double time_zone = kDefaultTimeZone;
  ReadTimeZone(&time_zone);
  short month, day, year;
  GetToday(&month, &day, &year);
  const double jd = MeeusJD(year, month, day, time_zone);

  std::printf("Preparing Cubic\n");
  CalcAllBodies(jd - 1.0, EpochTable[0]);
  CalcAllBodies(jd, EpochTable[1]);
  CalcAllBodies(jd + 1.0, EpochTable[2]);
  CalcAllBodies(jd + 2.0, EpochTable[3]);

  CubicRecord rec{};
  for (int i = 0; i < kBodyCount; ++i)
    FitBodyCubic(&EpochTable[0][i], rec.Coef[i]);
  // The stamp is the date the epochs were built from, not a second query.
  rec.Month = static_cast<std::uint8_t>(month);
  rec.Day = static_cast<std::uint8_t>(day);
  rec.Year = year;

  int error = 0;
  if (!WriteCubicFile(kCubicFileName, &rec, &error)) {
    std::fflush(stdout); // the report first, then the reason it went nowhere
    std::fprintf(stderr, "cubiprep: cannot write %s: %s\n", kCubicFileName,
                 std::strerror(error));
    return 1;
  }
  std::printf("Cubic ready\n");
  return 0;
}
