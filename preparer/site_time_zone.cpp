// The time zone, the first item of the site file Velorin.Dat.
#include <cmath>
#include <cstdio>

#include "preparer.h"

int ReadTimeZoneFile(const char *path, double *tz, std::FILE *out) {
  std::FILE *f = std::fopen(path, "r");
  if (f == nullptr) return 0;
  double value = 0.0;
  // "nan", "inf" and an overflowing item such as 1e999 convert as numbers
  // but are no usable time zone: they leave the default in place.
  if (std::fscanf(f, "%lf", &value) == 1 && std::isfinite(value)) *tz = value;
  std::fprintf(out, "Time Zone: %lf\n", *tz);
  std::fclose(f);
  return 1;
}

void ReadTimeZone(double *tz) { ReadTimeZoneFile(kSiteFileName, tz, stdout); }
