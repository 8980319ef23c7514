// Degrees for the tests' expectations, which are written in degrees.
#pragma once
#include <cmath>

constexpr double kDeg = 0.0174532925199433; // radians per degree

inline double Degrees(double rad) { return rad * 57.2957795130823; }

#include "angle_diff.h"
