// The preparation of one day's Cubic.Eph, shared by cubiprep and the clock.
#include <cstdio>

#include "preparer.h"
#include "terr.h"
#include "theories.h"

namespace {

// Epoch table: local midnight of yesterday, today, tomorrow, the day after.
BodyLongitudes EpochTable[4];

// The Swiss Ephemeris of the precise preparation; nullptr: the theories.
const SwissEphemeris *PreciseSource = nullptr;

} // namespace

void SetPreciseBodies(const SwissEphemeris *swe) { PreciseSource = swe; }

PrepareResult PrepareCubicRecord(short month, short day, short year, const PreparerZone &zone,
                                 std::FILE *report) {
  PrepareResult result;
  // The site's hours for this date: a named zone's offset at the local
  // midnight that begins it.
  const double time_zone = SiteZoneHours(zone, month, day, year);
  const double jd = MeeusJD(year, month, day, time_zone);
  if (PreciseSource != nullptr) {
    // Every epoch first: a library that fails on one prints nothing.
    for (int e = 0; e < 4; ++e) {
      if (!PreciseAllBodies(PreciseSource, jd - 1.0 + e, EpochTable[e], result.message,
                            sizeof result.message)) {
        result.outcome = PrepareOutcome::kNoPosition;
        return result;
      }
    }
    // The epochs lie within two days before and three after 0h UT of the
    // date, whatever the time zone (less than a day either way).
    const double midnight = MeeusJD(year, month, day, 0.0);
    ReportPreciseSource(PreciseSource, midnight - 2.0, midnight + 3.0, report);
  }
  if (report && zone.opened) PrintTimeZoneLine(zone, time_zone, report);

  if (report) std::fprintf(report, "Preparing Cubic\n");
  for (int e = 0; e < 4; ++e) {
    if (PreciseSource != nullptr) {
      if (report) ReportPreciseBlock(EpochTable[e], report);
      continue;
    }
    const int status = CalcAllBodiesTo(jd - 1.0 + e, EpochTable[e], report,
                                       &result.table_year, &result.last_year);
    if (status != kTableRead) {
      result.table_status = status;
      result.outcome = status == kTableMissing ? PrepareOutcome::kNoTable
                                               : PrepareOutcome::kTableNoBlock;
      return result;
    }
  }

  CubicRecord &rec = result.record;
  for (int i = 0; i < kBodyCount; ++i)
    FitBodyCubic(EpochTable, i, rec.Coef[i]);
  // The stamp is the date the epochs were built from, not a second query.
  rec.Month = static_cast<std::uint8_t>(month);
  rec.Day = static_cast<std::uint8_t>(day);
  rec.Year = year;
  result.outcome = PrepareOutcome::kWritten;
  return result;
}

PrepareResult PrepareCubic(short month, short day, short year, std::FILE *report) {
  const PreparerZone zone = ReadPreparerZone(kSiteFileName, kDefaultTimeZone, nullptr);
  PrepareResult result = PrepareCubicRecord(month, day, year, zone, report);
  if (result.outcome != PrepareOutcome::kWritten) return result;
  const CubicRecord &rec = result.record;
  if (!WriteCubicFile(kCubicFileName, &rec, &result.error)) {
    result.outcome = PrepareOutcome::kNotWritten;
    return result;
  }
  if (report) std::fprintf(report, "Cubic ready\n");
  result.outcome = PrepareOutcome::kWritten;
  return result;
}
