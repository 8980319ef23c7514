// The local date and the test whether Cubic.Eph already carries it.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "preparer.h"

namespace {

short IsStamped(CubicFileState state, const CubicRecord &rec, short month, short day,
                short year) {
  // A file of another size is no record, whatever its first four bytes say.
  if (state != CubicFileState::kValid) return 0;
  return rec.Month == month && rec.Day == day && rec.Year == year ? 1 : 0;
}

} // namespace

void GetToday(short *month, short *day, short *year) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  *month = static_cast<short>(local.tm_mon + 1);
  *day = static_cast<short>(local.tm_mday);
  *year = static_cast<short>(local.tm_year + 1900);
}

bool TodayFitsStamp(int *year) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  *year = local.tm_year + 1900;
  return *year >= INT16_MIN && *year <= INT16_MAX;
}

short CubicFileIsCurrent(const char *path, short month, short day,
                         short year) {
  CubicRecord rec;
  const CubicFileState state = ReadCubicFile(path, &rec);
  return IsStamped(state, rec, month, day, year);
}

short CubicUpToDate(const PreparerZone &zone, bool precise) {
  const SiteDay today = SiteToday(zone);
  CubicRecord rec;
  const char *reason = "";
  const CubicFileState state = ReadCubicFile(kCubicFileName, &rec, &reason);
  // A file that is there but cannot be read is replaced like a stale one;
  // the user hears why.
  if (state == CubicFileState::kUnreadable)
    std::fprintf(stderr, "cubiprep: cannot read %s: %s\n", kCubicFileName, reason);
  return CubicIsTheDays(state, rec, today.month, today.day, today.year, zone, precise)
             ? 1
             : 0;
}
