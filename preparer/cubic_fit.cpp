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

void FitBodyCubic(const double (*epochs)[kBodyCount], int body, double *coef) {
  const double y0 = epochs[0][body];
  const double y1 = y0 + RCircDiff(epochs[1][body] - epochs[0][body]);
  const double y2 = y1 + RCircDiff(epochs[2][body] - epochs[1][body]);
  const double y3 = y2 + RCircDiff(epochs[3][body] - epochs[2][body]);
  FitCubic(y0, y1, y2, y3, coef);
}

double EvaluateCubicY(double t, const double *coef) {
  const double p = ((coef[0] * t + coef[1]) * t + coef[2]) * t + coef[3];
  if (!std::isfinite(p)) return 0.0; // no direction to reduce
  return RCircAdd(p);
}
