// Small helpers shared by the theory tests.
#pragma once

#include <cmath>

// Radians to arc-seconds and degrees (with the true pi, for comparisons).
inline constexpr double kArcsecPerRad = 206264.80624709636;
inline constexpr double kDegPerRadTrue = 57.29577951308232;

#include "angle_diff.h"

// The same in radians, folded into (-pi, pi].
inline double AngleDiffRad(double a, double b) {
  return AngleDiffDeg(a * kDegPerRadTrue, b * kDegPerRadTrue) / kDegPerRadTrue;
}
