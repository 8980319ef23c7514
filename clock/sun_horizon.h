// Sunrise and sunset at a site: the Sun's upper limb on the horizon, with
// the standard refraction, that is its centre 0 degrees 50 minutes below
// the true horizon. The default mode takes the Sun of the built-in theory;
// the precise mode the Swiss Ephemeris' rise and set routine.
#pragma once

#include "swiss_ephemeris.h"

// Altitude of the Sun's centre at rising and setting (degrees).
inline constexpr double kSunriseAltitude = -50.0 / 60.0;
// How far each way from the moment the events are looked for (days).
// Beyond it the Sun counts as not rising (or not setting) at all.
inline constexpr double kSunSearchDays = 3.0;

// A site for the Sun's events.
struct SunSite {
  double latitude;  // degrees, north positive
  double longitude; // degrees, WEST positive (as in the site file)
};

// One rising or setting.
struct SunEvent {
  double jd = 0.0;   // Julian Day, Universal Time
  bool rise = false; // true: rising; false: setting
};

// The events on either side of a moment.
struct SunBracket {
  bool havePrevious = false; // a rising or setting within kSunSearchDays before
  bool haveNext = false;     // one within kSunSearchDays after
  SunEvent previous;         // the last at or before the moment
  SunEvent next;             // the first after it
  bool up = false;           // the Sun's upper limb is above the horizon now
};

// Altitude (degrees) of the Sun's centre above the true horizon, from the
// built-in Sun theory (apparent longitude), the mean obliquity and the
// clock's mean sidereal time. Geometric: no refraction.
//   jd  Julian Day, Universal Time (taken as the theory's time, which
//       moves the Sun by less than 0.1" here)
double SunAltitude(double jd, const SunSite &site);

// The risings and settings around jd (Julian Day, UT).
//   swe  the Swiss Ephemeris for the precise mode; nullptr: the built-in
//        Sun, whose altitude is sampled every 15 minutes and each crossing
//        of kSunriseAltitude refined to about 0.03 s (a dip shorter than
//        the step, at a polar circle, can be missed)
// Returns false only when the library fails.
bool SunEventsAround(double jd, const SunSite &site, const SwissEphemeris *swe,
                     SunBracket *out);
