// What the chart of one moment means: the bodies' motion and houses, all
// twelve cusps, the aspects and the planetary hour, gathered for the
// details view, the JSON output and anything else that reads the chart.
#pragma once

#include "aspects.h"
#include "motion.h"
#include "planetary_hour.h"
#include "terr.h"

// Points of the aspect search: the ten bodies (BodyIndex), then these two.
inline constexpr int kPointMc = kBodyCount;
inline constexpr int kPointAsc = kBodyCount + 1;
inline constexpr int kChartPoints = kBodyCount + 2;
inline constexpr int kMostAspects = kChartPoints * (kChartPoints - 1) / 2;

struct ChartReading {
  double jd;                     // the moment (Julian Day, UT)
  HouseSystem houses;            // house system
  double mc, asc;                // degrees, [0, 360)
  double mcSpeed, ascSpeed;      // degrees per day
  double cusps[12];              // houses 1 to 12 (degrees, [0, 360))
  BodyMotion bodies[kBodyCount]; // position and motion
  int house[kBodyCount];         // 1 to 12
  int aspectCount;
  Aspect aspects[kMostAspects];  // applying first, then by orb
  PlanetaryHour hour;
};

// Names of the chart's points for texts and data: "Sun" .. "Pluto", "MC",
// "Asc".
const char *ChartPointName(int point);

// Reads the chart: cusps and angles from *terr (the chart of jd by
// ClockChart for system), the bodies as given, their houses, the aspects
// by orbs, and the planetary hour given. The angles' speeds come from the
// mean chart a minute later.
//   time  the chart's TimeData (JD, the time zone unused)
void ReadChart(const TerrData *terr, const TimeData *time, HouseSystem system,
               const BodyMotion bodies[kBodyCount], const AspectOrbs &orbs,
               const PlanetaryHour &hour, ChartReading *out);

// The planetary hour of one site, recomputed only when the moment leaves
// the hour it holds (or, with no hour, after ten minutes), or when the site
// or the source changes: the events cost some hundred evaluations of the
// Sun, an hour's reading nothing.
class PlanetaryHourKeeper {
public:
  // The hour at jd; false when the library fails (the last hour is kept).
  bool At(double jd, const SunSite &site, const SwissEphemeris *swe, PlanetaryHour *out);

private:
  bool valid_ = false;
  SunSite site_{};
  const SwissEphemeris *swe_ = nullptr;
  double from_ = 0.0, until_ = 0.0; // JD span the kept hour is good for
  PlanetaryHour hour_;
};
