// Unwrapping and fit of the four sample longitudes (writing side) and the
// evaluation of a cubic (reading side).
#include <cmath>

#include "cubic_record.h"
#include "terr.h"

double RCircDiff(double x) {
  if (x > kPi) x = x - kTwoPi;
  if (x < -kPi) x = x + kTwoPi;
  return x;
}

void FitCubic(double y0, double y1, double y2, double y3, double *coef) {
  // Lagrange interpolation on the nodes -1, 0, 1, 2, collected by powers.
  coef[0] = (3.0 * y1 + y3 - 3.0 * y2 - y0) / 6.0;
  coef[1] = (y2 - 2.0 * y1 + y0) / 2.0;
  coef[2] = (6.0 * y2 - 2.0 * y0 - y3 - 3.0 * y1) / 6.0;
  coef[3] = y1;
}

void FitBodyCubic(const double *longitudes, double *coef) {
  const double l0 = longitudes[0];
  const double l1 = longitudes[kBodyCount];
  const double l2 = longitudes[2 * kBodyCount];
  const double l3 = longitudes[3 * kBodyCount];
  const double y0 = l0;
  const double y1 = y0 + RCircDiff(l1 - l0);
  const double y2 = y1 + RCircDiff(l2 - l1);
  const double y3 = y2 + RCircDiff(l3 - l2);
  FitCubic(y0, y1, y2, y3, coef);
}

double EvaluateCubicY(double t, const double *coef) {
  const double p = ((coef[0] * t + coef[1]) * t + coef[2]) * t + coef[3];
  if (!std::isfinite(p)) return 0.0; // no direction to reduce
  return RCircAdd(p);
}
