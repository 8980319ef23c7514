// The time zone, the first item of the site file Velorin.Dat.
#include <cmath>
#include <cstdio>

#include "input_file.h"
#include "preparer.h"

int ReadTimeZoneFile(const char *path, double *tz, std::FILE *out) {
  // A site file that is there but unusable (unreadable, a FIFO) is told.
  std::FILE *f = OpenInputFileOrWarn(path).file;
  if (f == nullptr) return 0;
  double value = 0.0;
  // "nan", "inf" and an overflowing item such as 1e999 convert as numbers
  // but are no usable time zone, and neither is an offset of a day or more
  // (every zone on Earth lies within 14 hours of Greenwich): such an item
  // would move local midnight to another date, or for a huge value put the
  // theories' time beyond what a double or the calendar can carry. They
  // leave the default in place.
  constexpr double kLargestZone = 24.0; // hours, exclusive
  if (std::fscanf(f, "%lf", &value) == 1 && std::fabs(value) < kLargestZone) *tz = value;
  if (out) std::fprintf(out, "Time Zone: %lf\n", *tz);
  std::fclose(f);
  return 1;
}

void ReadTimeZone(double *tz) { ReadTimeZoneFile(kSiteFileName, tz, stdout); }
