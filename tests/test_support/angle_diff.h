// The difference of two angles, for the tests of every folder.
#pragma once
#include <cmath>

// Difference a - b of two angles folded into (-circle / 2, circle / 2], in
// the unit of circle (360 for degrees, a full turn in radians).
inline double AngleDiff(double a, double b, double circle) {
  double d = std::fmod(a - b, circle);
  if (d > circle / 2) d -= circle;
  if (d <= -circle / 2) d += circle;
  return d;
}

// The same in degrees, folded into (-180, 180].
inline double AngleDiffDeg(double a, double b) { return AngleDiff(a, b, 360.0); }
