// Motion of the ten bodies: speed in longitude and whether a body is
// direct, stationary or retrograde. The speed comes from the same source
// as the longitude: the derivative of the day's cubic (Cubic.Eph) in the
// default mode, the Swiss Ephemeris' own speed in the precise mode.
#pragma once

#include "cubic_record.h"
#include "swiss_ephemeris.h"

enum class MotionState { kDirect, kStationary, kRetrograde };

// A body is stationary while the size of its speed is below its threshold
// (degrees per day), two per cent of its greatest direct speed seen from
// the Earth: Mercury 0.044, Venus 0.025, Mars 0.016, Jupiter 0.005, Saturn
// 0.0026, Uranus 0.0013, Neptune and Pluto 0.0008. So Mercury stands still
// for about a day around a station, Pluto for about two weeks. The Sun and
// the Moon never go backwards; their threshold is 0.
extern const double kStationarySpeed[kBodyCount];

// One body's position and motion.
struct BodyMotion {
  double longitude;  // apparent geocentric ecliptic longitude (degrees, [0, 360))
  double speed;      // rate of change of the longitude (degrees per day)
  MotionState state; // MotionStateOf(body, speed)
};

// Direct, stationary or retrograde by the body's threshold.
//   body   BodyIndex (0 Sun .. 9 Pluto); speed  degrees per day
MotionState MotionStateOf(int body, double speed);

// The derivative of a body's cubic at t: (3 A t + 2 B) t + C, in degrees
// per day.
//   t     days from local midnight of the cubic's date, as EvaluateCubicY
//   coef  the body's A, B, C, D (radians, days)
double CubicSpeed(double t, const double *coef);

// The ten bodies from the day's cubics at t (days, as EvaluateCubicY).
void CubicMotions(const CubicRecord &cubics, double t, BodyMotion out[kBodyCount]);

// The ten bodies from the Swiss Ephemeris at a Julian Day of Universal
// Time: apparent longitude of date and its speed (SweMotion). False when
// the library gives no position for one of them (out then incomplete).
bool SweMotions(const SwissEphemeris *swe, double jdUt, BodyMotion out[kBodyCount]);

// Single-letter mark of a state for texts: "" direct, "S" stationary,
// "R" retrograde.
const char *MotionMark(MotionState state);
