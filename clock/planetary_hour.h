// The planetary hour: the day's ruler and the hour's ruler in the Chaldean
// order. The day runs from sunrise to sunset and the night from sunset to
// the next sunrise, each cut into twelve equal hours; the first hour of a
// day is ruled by the ruler of its weekday (Sunday the Sun, Monday the
// Moon, Tuesday Mars, Wednesday Mercury, Thursday Jupiter, Friday Venus,
// Saturday Saturn), and each hour after it by the next body of the order
// Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon, through the night to
// the next sunrise.
#pragma once

#include "sun_horizon.h"

// Where the moment stands.
enum class SunPhase {
  kDay,        // between sunrise and sunset: one of the day's hours
  kNight,      // between sunset and sunrise: one of the night's hours
  kPolarDay,   // the Sun does not set within kSunSearchDays: no hour
  kPolarNight, // the Sun does not rise within kSunSearchDays: no hour
};

struct PlanetaryHour {
  SunPhase phase = SunPhase::kPolarNight;
  // With kDay and kNight only:
  int dayRuler = 0;     // BodyIndex (0 Sun .. 6 Saturn) of the day
  int hourRuler = 0;    // BodyIndex of the hour
  int hour = 0;         // 1 to 12 within the day or the night
  double start = 0.0;   // the hour's beginning (Julian Day, UT)
  double end = 0.0;     // its end (Julian Day, UT)
  double sunrise = 0.0; // day: the sunrise that began it; night: the next
  double sunset = 0.0;  // day: the coming sunset; night: the one that began it
  // With kPolarDay and kPolarNight: the next setting or rising within the
  // search, if any (0 when none).
  double nextEvent = 0.0;
};

// The body that rules a weekday (0 Sunday .. 6 Saturday), as BodyIndex.
int WeekdayRuler(int weekday);
// The body that follows ruler in the Chaldean order (Saturn after the Moon).
int NextChaldean(int ruler);
// The weekday (0 Sunday .. 6 Saturday) at a Julian Day (UT) in the site's
// local mean time (its longitude, degrees west positive).
int LocalMeanWeekday(double jd, double longitudeWest);

// The planetary hour at jd (Julian Day, UT) at the site, from the Sun's
// events (SunEventsAround; swe nullptr for the built-in Sun). The day's
// weekday is that of its sunrise in the site's local mean time; the night
// belongs to the day before the sunrise that ends it. False only when the
// library fails.
bool PlanetaryHourAt(double jd, const SunSite &site, const SwissEphemeris *swe,
                     PlanetaryHour *out);
