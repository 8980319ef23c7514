// The references of the chart's meaning: the day's cubics as the clock
// evaluates them, made here from the built-in theories, and the Swiss
// Ephemeris through its own header.
#pragma once

#include <cstdlib>
#include <string>

#include <swephexp.h>

#include "cubic_record.h"
#include "preparer.h"
#include "theories.h"

// The library's numbers of the ten bodies, in BodyIndex order.
inline constexpr int kSweBodies[kBodyCount] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,
                                               SE_MARS,    SE_JUPITER, SE_SATURN, SE_URANUS,
                                               SE_NEPTUNE, SE_PLUTO};

// The cubics of the day that begins at midnight0 (Julian Day, UT), fitted
// through the theories' longitudes at midnight0 - 1 .. midnight0 + 2, as
// cubiprep makes them. TABLE.LBR from the build.
inline CubicRecord DayCubics(double midnight0) {
  static bool tableSet = false;
  if (!tableSet) {
    const std::string path = VELORIN_TABLE_LBR;
    static std::string dir = path.substr(0, path.rfind('/'));
    SetOuterTableDirectory(dir.c_str());
    tableSet = true;
  }
  double epochs[4][kBodyCount];
  for (int e = 0; e < 4; ++e) {
    int year = 0, last = 0;
    CalcAllBodiesTo(midnight0 - 1.0 + e, epochs[e], nullptr, &year, &last);
  }
  CubicRecord rec{};
  for (int i = 0; i < kBodyCount; ++i) FitBodyCubic(epochs, i, rec.Coef[i]);
  return rec;
}

// Longitude and speed of a body from the library (degrees, degrees per day).
inline void SweLonSpeed(double jdUt, int body, double *lon, double *speed) {
  double xx[6];
  char serr[AS_MAXCH];
  swe_calc_ut(jdUt, kSweBodies[body], SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
  *lon = xx[0];
  *speed = xx[3];
}

// The library pointed at the packaged files once per process.
inline void SweFilesOnce() {
  static bool done = false;
  if (done) return;
  const char *env = std::getenv("SE_EPHE_PATH");
  swe_set_ephe_path(env && *env ? env : VELORIN_SWE_EPHE_DIR);
  done = true;
}
