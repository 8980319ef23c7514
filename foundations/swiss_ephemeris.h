// The Swiss Ephemeris library (Debian's libswe), loaded at run time for
// the precise mode of both programs, so that neither needs it otherwise.
// Its planetary files (Debian's swe-basic-data) are looked for in
// $SE_EPHE_PATH when that is set, else where the package puts them.
#pragma once

#include <cstddef>

#include "terr.h"

// Name of the library that is loaded.
inline constexpr const char *kSweLibrary = "libswe.so.2";

// The library's entry points that the programs use. All functions pass
// their calls on; the record is the process's one open library.
struct SwissEphemeris {
  void *handle = nullptr;
  char ephePath[512] = ""; // directory of the planetary files
  void (*setEphePath)(const char *path) = nullptr;
  int (*calcUt)(double jdUt, int body, int flags, double *xx, char *error) = nullptr;
  int (*calc)(double jdTt, int body, int flags, double *xx, char *error) = nullptr;
  double (*deltaT)(double jdUt, int flags, char *error) = nullptr;
  int (*riseTrans)(double jdUt, int body, char *star, int flags, int rsmi, double *geopos,
                   double pressure, double temperature, double *tret, char *error) = nullptr;
  char *(*version)(char *text) = nullptr;
  void (*close)() = nullptr;
};

// Loads library (kSweLibrary, or a path) and points it at its files.
// On failure writes a one-line reason into error and returns false.
bool LoadSwissEphemeris(const char *library, SwissEphemeris *swe, char *error, std::size_t size);
// True when the planetary and lunar files can be read: the ten bodies at
// J2000.0 come from them rather than the library's analytical theory.
// Otherwise writes a one-line reason into error.
bool SweFilesReadable(const SwissEphemeris *swe, char *error, std::size_t size);
// True when the library gives every body and the nutation, each a valid
// value (SweLongitude, SweNutation), at first, at every whole day after it
// and at last (Julian Days of Universal Time): the dates a run will use.
// Otherwise writes the first failure, with the library's own message, into
// error.
bool SweDatesUsable(const SwissEphemeris *swe, double first, double last, char *error,
                    std::size_t size);
// LoadSwissEphemeris(kSweLibrary), SweFilesReadable and SweDatesUsable from
// first to last (by default J2000.0 alone); on failure the library is
// unloaded again and error holds the reason.
bool OpenSwissEphemeris(SwissEphemeris *swe, char *error, std::size_t size,
                        double first = 2451545.0, double last = 2451545.0);
// Closes the library's files and the library.
void UnloadSwissEphemeris(SwissEphemeris *swe);

// Apparent geocentric ecliptic longitude of date (radians, [0, 2pi)) of a
// body in BodyIndex order at a Julian Day of Universal Time, which the
// library turns into Terrestrial Time with its own Delta T. *fromFiles says
// whether the files gave it (false: the analytical theory, outside the
// files' years). Returns false, with a reason in error (the body, the date
// and the library's own message), when the library gives no position or
// one that is none (not finite, or off 0 to 360 degrees).
bool SweLongitude(const SwissEphemeris *swe, int body, double jdUt, double *longitude,
                  bool *fromFiles, char *error, std::size_t size);
// SweLongitude with its speed: the apparent longitude of date (degrees,
// [0, 360)) and its rate of change (degrees per day), both from the
// library (SEFLG_SPEED). False when the library gives no position, or
// values that are not finite.
bool SweMotion(const SwissEphemeris *swe, int body, double jdUt, double *longitude,
               double *speed);
// The first rising (rise true) or setting of the Sun's upper limb after
// jdUt (Julian Day of Universal Time) at a site, from the library's rise
// and set routine with its refraction at 1013.25 hPa and 10 degrees C.
//   latitude   degrees, north positive
//   longitude  degrees, WEST positive (the site file's convention)
// Returns 0 and the event's Julian Day (UT) in *event; -2 when the Sun
// does not rise or set within the library's search (polar day or night);
// -1 on an error of the library.
int SweSunRiseSet(const SwissEphemeris *swe, double jdUt, double latitude, double longitude,
                  bool rise, double *event);
// The nutation in longitude and the true obliquity at a Julian Day of
// Universal Time (Terrestrial Time by the library's Delta T). False, with
// the reason in error when given and *nutation untouched, when the library
// fails or gives values that are none (not finite, an obliquity off 22 to
// 25 degrees, a nutation over 0.01 degrees, a Delta T over a day).
bool SweNutation(const SwissEphemeris *swe, double jdUt, NutationData *nutation,
                 char *error = nullptr, std::size_t size = 0);
// The library's version text, e.g. "2.10.03".
const char *SweVersion(const SwissEphemeris *swe);
