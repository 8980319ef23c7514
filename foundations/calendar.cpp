// Julian Day from a calendar date and back (Julian calendar up to
// 4 October 1582, Gregorian from 15 October 1582).
#include <cmath>

#include "terr.h"

double MeeusJD(int year, int month, int day, double hours) {
  if (month <= 2) {
    year = year - 1;
    month = month + 12;
  }
  const double y = year;
  const double m = month;
  // yyyy.mmdd of the shifted year and month decides the calendar.
  const double t = m / 100.0 + y + day / 10000.0;
  double b = 0.0;
  if (!(t < 1582.1015)) {
    const double a = std::floor(y / 100.0);
    b = 2.0 - a + std::floor(a / 4.0);
  }
  double yterm;
  if (y >= 0.0)
    yterm = std::floor(365.25 * y);
  else
    yterm = std::trunc(365.25 * y - 0.75);
  const double mterm = std::floor(30.6001 * (m + 1.0));
  return yterm + mterm + day + hours / 24.0 + 1720994.5 + b;
}

namespace {

// A whole double as an int, saturated at the ends of int's range (a
// Julian Day far outside any calendar gives no date, but defined numbers).
int ToInt(double v) {
  if (!(v > -2147483648.0)) return v != v ? 0 : -2147483647 - 1; // NaN gives 0
  if (!(v < 2147483648.0)) return 2147483647;
  return static_cast<int>(v);
}

} // namespace

void MeeusCalDate(double jd, int *year, int *month, int *day) {
  const double f = std::fmod(jd + 0.5, 1.0);
  const double z = std::floor(jd + 0.5);
  double a = z;
  if (!(z < 2299161.0)) {
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    a = z + 1.0 + alpha - std::floor(alpha / 4.0);
  }
  const double b = a + 1524.0;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  const double dd = b - d - std::floor(30.6001 * e) + f;
  const double mm = (e < 13.5) ? e - 1.0 : e - 13.0;
  const double yy = (mm > 2.5) ? c - 4716.0 : c - 4715.0;
  *day = ToInt(dd);
  *month = ToInt(mm);
  *year = ToInt(yy);
}
