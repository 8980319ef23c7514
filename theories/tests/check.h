// Small helpers shared by the theory tests.
#pragma once

#include <cmath>

// Radians to arc-seconds and degrees (with the true pi, for comparisons).
inline constexpr double kArcsecPerRad = 206264.80624709636;
inline constexpr double kDegPerRadTrue = 57.29577951308232;

// Difference a - b of two angles in degrees, folded into (-180, 180].
inline double AngleDiffDeg(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

// The same in radians, folded into (-pi, pi].
inline double AngleDiffRad(double a, double b) {
  return AngleDiffDeg(a * kDegPerRadTrue, b * kDegPerRadTrue) / kDegPerRadTrue;
}
