// The preparation of one day's Cubic.Eph, shared by cubiprep and the clock.
#include <cstdio>

#include "preparer.h"
#include "table_lbr.h"
#include "terr.h"
#include "theories.h"

namespace {

// Epoch table: local midnight of yesterday, today, tomorrow, the day after.
BodyLongitudes EpochTable[4];

// The Swiss Ephemeris of the precise preparation; nullptr: the theories.
const SwissEphemeris *PreciseSource = nullptr;

// The first (first true) or last day whose four epochs, from local
// midnight of the day before to that of the day after next, lie in the
// years a table covers (from kTableFirstYear to last_year), at the site's
// zone; as "1600-01-02".
void PreparableDay(const PreparerZone &zone, bool first, int last_year, char *text,
                   std::size_t size) {
  const double start = MeeusJD(kTableFirstYear, 1, 1, 0.0);
  const double end = MeeusJD(last_year + 1, 1, 1, 0.0);
  // Within three days of the table's end whatever the zone.
  double day = first ? start : end - 1.0;
  for (int i = 0; i < 4; ++i, day += first ? 1.0 : -1.0) {
    int y = 0, m = 0, d = 0;
    MeeusCalDate(day, &y, &m, &d);
    const double jd = MeeusJD(y, m, d,
                              SiteZoneHours(zone, static_cast<short>(m), static_cast<short>(d),
                                            static_cast<short>(y)));
    if (first ? jd - 1.0 >= start : jd + 2.0 < end) {
      std::snprintf(text, size, "the %s day that can be prepared is %04d-%02d-%02d",
                    first ? "first" : "last", y, m, d);
      return;
    }
  }
  text[0] = '\0';
}

} // namespace

std::string PrepareTableFailureText(const PrepareResult &made, const char *name) {
  if (made.outcome != PrepareOutcome::kTableNoBlock || made.table_status != kTableNoBlock ||
      made.days[0] == '\0')
    return OuterTableFailureText(made.table_status, made.table_year, made.last_year);
  char text[300];
  if (made.day_covered)
    std::snprintf(text, sizeof text, "%s covers %d to %d, and a day needs the day before it and "
                  "the two after it: %s", name, kTableFirstYear, made.last_year, made.days);
  else
    std::snprintf(text, sizeof text, "%s has no block for %d to %d; it covers %d to %d, and %s",
                  name, made.table_year, made.table_year + kTableYearsPerBlock - 1,
                  kTableFirstYear, made.last_year, made.days);
  return text;
}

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
  const OuterTableReuse one_read; // the table read once for the four epochs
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
      if (status == kTableNoBlock && result.last_year >= kTableFirstYear) {
        const bool before = result.table_year < kTableFirstYear;
        result.day_covered = year >= kTableFirstYear && year <= result.last_year;
        PreparableDay(zone, before, result.last_year, result.days, sizeof result.days);
      }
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

bool PreparingPrecisely() { return PreciseSource != nullptr; }

PrepareResult PrepareCubic(short month, short day, short year, const PreparerZone &zone,
                           std::FILE *report) {
  PrepareResult result = PrepareCubicRecord(month, day, year, zone, report);
  if (result.outcome != PrepareOutcome::kWritten) return result;
  const CubicRecord &rec = result.record;
  if (!WriteCubicFile(kCubicFileName, &rec, &result.error) ||
      !WriteCubicSource(rec, zone, PreparingPrecisely(), &result.error)) {
    result.outcome = PrepareOutcome::kNotWritten;
    return result;
  }
  if (report) std::fprintf(report, "Cubic ready\n");
  result.outcome = PrepareOutcome::kWritten;
  return result;
}
