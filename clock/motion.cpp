// Speeds in longitude and the stations of the bodies.
#include "motion.h"

#include <cmath>

#include "terr.h"

// Gives each body's longitude, speed and motion state from either of two sources, the day's cubics
// or the Swiss Ephemeris. Both paths pass the speed through MotionStateOf, so a state means the
// same whichever source filled the record. The table is indexed by body number, as the loops
// count.
const double kStationarySpeed[kBodyCount] = {
    0.0,    // Sun
    0.0,    // Moon
    0.044,  // Mercury: greatest direct speed about 2.2 degrees a day
    0.025,  // Venus 1.26
    0.016,  // Mars 0.79
    0.005,  // Jupiter 0.24
    0.0026, // Saturn 0.13
    0.0013, // Uranus 0.066
    0.0008, // Neptune 0.038
    0.0008, // Pluto 0.04
};

MotionState MotionStateOf(int body, double speed) {
  // The comparison is strict, so a threshold of 0 never yields stationary. Mercury at -0.03 is
  // stationary, at -0.05 retrograde.
  if (std::fabs(speed) < kStationarySpeed[body]) return MotionState::kStationary;
  return speed < 0.0 ? MotionState::kRetrograde : MotionState::kDirect;
}

double CubicSpeed(double t, const double *coef) {
  return ((3.0 * coef[0] * t + 2.0 * coef[1]) * t + coef[2]) * kDegPerRad;
}

void CubicMotions(const CubicRecord &cubics, double t, BodyMotion out[kBodyCount]) {
  for (int i = 0; i < kBodyCount; ++i) {
    out[i].longitude = EvaluateCubicY(t, cubics.Coef[i]) * kDegPerRad;
    if (out[i].longitude >= 360.0) out[i].longitude -= 360.0;
    out[i].speed = CubicSpeed(t, cubics.Coef[i]);
    out[i].state = MotionStateOf(i, out[i].speed);
  }
}

bool SweMotions(const SwissEphemeris *swe, double jdUt, BodyMotion out[kBodyCount]) {
  for (int i = 0; i < kBodyCount; ++i) {
    double lon = 0.0, speed = 0.0;
    // Bodies before the failing one are already written, so out is a mix of new and old entries
    // after false.
    if (!SweMotion(swe, i, jdUt, &lon, &speed)) return false;
    out[i].longitude = lon;
    out[i].speed = speed;
    out[i].state = MotionStateOf(i, speed);
  }
  return true;
}

const char *MotionMark(MotionState state) {
  switch (state) {
  case MotionState::kStationary: return "S";
  case MotionState::kRetrograde: return "R";
  default: return "";
  }
}
