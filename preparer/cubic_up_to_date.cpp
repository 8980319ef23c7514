// The local date and the test whether Cubic.Eph already carries it.
#include <sys/stat.h>

#include <ctime>

#include "preparer.h"

void GetToday(short *month, short *day, short *year) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  *month = static_cast<short>(local.tm_mon + 1);
  *day = static_cast<short>(local.tm_mday);
  *year = static_cast<short>(local.tm_year + 1900);
}

short CubicFileIsCurrent(const char *path, short month, short day,
                         short year) {
  CubicRecord rec;
  // A file of another size is no record, whatever its first four bytes say.
  if (ReadCubicFile(path, &rec) != CubicFileState::kValid) return 0;
  return rec.Month == month && rec.Day == day && rec.Year == year ? 1 : 0;
}

bool CubicOlderThanSite(const char *cubic, const char *site) {
  struct stat c{}, s{};
  if (stat(cubic, &c) != 0 || stat(site, &s) != 0) return false;
  if (c.st_mtim.tv_sec != s.st_mtim.tv_sec) return c.st_mtim.tv_sec < s.st_mtim.tv_sec;
  return c.st_mtim.tv_nsec < s.st_mtim.tv_nsec;
}

short CubicUpToDate() {
  short month, day, year;
  GetToday(&month, &day, &year);
  if (CubicOlderThanSite(kCubicFileName, kSiteFileName)) return 0;
  return CubicFileIsCurrent(kCubicFileName, month, day, year);
}
