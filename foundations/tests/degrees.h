// Degrees for the tests' expectations, which are written in degrees.
#pragma once
#include <cmath>

constexpr double kDeg = 0.0174532925199433; // radians per degree

inline double Degrees(double rad) { return rad * 57.2957795130823; }

// Difference of two angles in degrees, folded into [-180, 180].
inline double AngleDiffDeg(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}
