// Time arguments shared by the theories: U, the nutation in longitude, the
// general precession and the five-year block of the outer-planet table.
// Source of U and the nutation: Bretagnon and Simon, Planetary Programs and Tables (1986).
#include <cmath>

#include "terr.h"
#include "theories.h"

double NutLong = 0.0;

double TimeU(double T) { return (T - 1.0) / 100.0; }

void Nutation(double U) {
  const double U2 = U * U;
  // Arguments of the two terms (radians): the Moon's node and twice the
  // Sun's mean longitude.
  const double a1 = 2.18 - 3375.7 * U + 0.36 * U2;
  const double a2 = 3.51 + 125666.39 * U + 0.1 * U2;
  NutLong = 1e-7 * (-834.0 * std::sin(RCircMod(a1)) -
                    64.0 * std::sin(RCircMod(a2)));
}

double GenPrecession(double T) {
  const double t = (T - 1.0) / 10.0; // Julian millennia from J2000.0
  const double p =                    // arc-seconds
      t * (50290.966 +
           t * (111.1971 +
                t * (0.07732 +
                     t * (-0.235316 +
                          t * (-0.0018055 +
                               t * (0.00017451 + t * 0.000013095))))));
  return p / (3600.0 * kDegPerRad);
}

void TableTime(double T, double *frac, int *year) {
  const double jd = JDOfCenturies(T);
  int month = 0;
  int day = 0;
  MeeusCalDate(jd, year, &month, &day);
  *year = (*year / 5) * 5;
  const double jd0 = MeeusJD(*year, 1, 1, 0.0);
  *frac = (jd - jd0) / 2000.0;
}
