// Angle reduction, degree trigonometry and polar conversion.
#include <cmath>

#include "terr.h"

double DCircMod(double a) { return std::fmod(a, 360.0); }

double RCircMod(double a) { return std::fmod(a, kTwoPi); }

double CircAdd(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0.0) r = r + 360.0;
  return r;
}

double RCircAdd(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0.0) r = r + kTwoPi;
  return r;
}

double dsin(double a) { return std::sin(a * kRadPerDeg); }

double dcos(double a) { return std::cos(a * kRadPerDeg); }

void pol_rect(double x, double y, double *angle, double *radius) {
  *radius = std::sqrt(x * x + y * y);
  // On the y axis (and at the origin) the direction is taken as a right
  // angle whatever y is; atan2 is then never asked about the origin.
  if (x == 0.0)
    *angle = kHalfPi;
  else
    *angle = RCircAdd(std::atan2(y, x));
}

void rect_pol(double angle, double radius, double *x, double *y) {
  double a = RCircMod(angle);
  *x = std::cos(a) * radius;
  *y = std::sin(a) * radius;
}
