// The Swiss Ephemeris, loaded at run time.
#include "swiss_ephemeris.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <dlfcn.h>
#include <swephexp.h>

// Binds a handful of library functions at run time and turns their raw results into checked values
// for the program. LoadSwissEphemeris fills a SwissEphemeris record with the library handle, the
// function pointers and the data path; the other functions call through that record, so loading
// comes first and UnloadSwissEphemeris last. OpenSwissEphemeris chains loading, a check that
// positions come from data files and a check of the wanted dates, and unloads again when one of
// them fails. Results pass range or finiteness checks before a caller may use them, since a
// success code alone is not taken as proof.
static_assert(std::is_same_v<int32, int>, "the library's int32 is the int of the entry points");

namespace {

// The library's numbers of the ten bodies, in BodyIndex order.
constexpr int kSweBody[10] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,  SE_MARS,
                              SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};

// Their names, for messages.
constexpr const char *kSweBodyName[10] = {"Sun",     "Moon",   "Mercury", "Venus",
                                          "Mars",    "Jupiter", "Saturn", "Uranus",
                                          "Neptune", "Pluto"};

// The calendar date of a Julian Day, as 2026-12-21.
void DateText(double jd, char *text, std::size_t size) {
  int y = 0, m = 0, d = 0;
  MeeusCalDate(jd, &y, &m, &d);
  std::snprintf(text, size, "%04d-%02d-%02d", y, m, d);
}

// The library's message, without its trailing blanks, stops and line ends.
void Trimmed(char *serr) {
  std::size_t n = std::strlen(serr);
  // Shortens the text in place. A message made only of these characters becomes empty, which
  // callers detect through serr[0] to put their own words instead.
  while (n > 0 && (serr[n - 1] == ' ' || serr[n - 1] == '\n' || serr[n - 1] == ';' ||
                   serr[n - 1] == '.')) --n;
  serr[n] = '\0';
}

// F is deduced from the record's field, so the field's declared pointer type must match the
// library function's signature: the cast checks nothing.
template <typename F> bool Bind(void *handle, const char *name, F *fn) {
  *fn = reinterpret_cast<F>(dlsym(handle, name));
  return *fn != nullptr;
}

} // namespace

bool LoadSwissEphemeris(const char *library, SwissEphemeris *swe, char *error, std::size_t size) {
  *swe = SwissEphemeris{};
  // RTLD_NOW resolves undefined functions here, so an incomplete library fails with a message
  // instead of at a later call. RTLD_LOCAL keeps its symbols out of the lookup for other
  // libraries.
  swe->handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (swe->handle == nullptr) {
    std::snprintf(error, size, "cannot load the Swiss Ephemeris library %s (%s)", library,
                  dlerror());
    return false;
  }
  // The first missing function ends the chain. The record is then cleared, so that no pointer into
  // the closed library remains.
  if (!Bind(swe->handle, "swe_set_ephe_path", &swe->setEphePath) ||
      !Bind(swe->handle, "swe_calc_ut", &swe->calcUt) ||
      !Bind(swe->handle, "swe_calc", &swe->calc) ||
      !Bind(swe->handle, "swe_deltat_ex", &swe->deltaT) ||
      !Bind(swe->handle, "swe_rise_trans", &swe->riseTrans) ||
      !Bind(swe->handle, "swe_version", &swe->version) ||
      !Bind(swe->handle, "swe_close", &swe->close)) {
    std::snprintf(error, size, "the library %s lacks the Swiss Ephemeris functions", library);
    dlclose(swe->handle);
    *swe = SwissEphemeris{};
    return false;
  }
  const char *env = std::getenv("SE_EPHE_PATH");
  // A variable that is set but empty counts as unset. The copy in the record also serves the
  // message of SweFilesReadable.
  std::snprintf(swe->ephePath, sizeof swe->ephePath, "%s",
                (env != nullptr && env[0] != '\0') ? env : VELORIN_SWE_EPHE_DIR);
  swe->setEphePath(swe->ephePath);
  return true;
}

bool SweFilesReadable(const SwissEphemeris *swe, char *error, std::size_t size) {
  for (int body = 0; body < 10; ++body) {
    bool fromFiles = false;
    double longitude;
    if (!SweLongitude(swe, body, 2451545.0, &longitude, &fromFiles, error, size)) return false;
    // A calculation can succeed without the data files, because the library falls back on a
    // built-in method; success alone therefore does not show that they were found.
    if (!fromFiles) {
      std::snprintf(error, size, "the Swiss Ephemeris files are not in %s (install swe-basic-data "
                    "or set SE_EPHE_PATH)", swe->ephePath);
      return false;
    }
  }
  return true;
}

bool OpenSwissEphemeris(SwissEphemeris *swe, char *error, std::size_t size, double first,
                        double last) {
  if (LoadSwissEphemeris(kSweLibrary, swe, error, size) && SweFilesReadable(swe, error, size) &&
      SweDatesUsable(swe, first, last, error, size))
    return true;
  // Does nothing after a failed load, whose handle is already null; error keeps the text of the
  // step that failed.
  UnloadSwissEphemeris(swe);
  return false;
}

void UnloadSwissEphemeris(SwissEphemeris *swe) {
  if (swe->handle == nullptr) return;
  // Must precede dlclose, since the function called lies in the library being unloaded.
  swe->close();
  dlclose(swe->handle);
  *swe = SwissEphemeris{};
}

bool SweLongitude(const SwissEphemeris *swe, int body, double jdUt, double *longitude,
                  bool *fromFiles, char *error, std::size_t size) {
  double xx[6] = {};
  char serr[AS_MAXCH] = "";
  // The returned flags name the ephemeris really used, which may differ from the one asked for; a
  // negative value is an error.
  const int flags = swe->calcUt(jdUt, kSweBody[body], SEFLG_SWIEPH, xx, serr);
  char date[32];
  DateText(jdUt, date, sizeof date);
  if (flags < 0) {
    Trimmed(serr);
    std::snprintf(error, size, "the Swiss Ephemeris gives no position of the %s for %s: %s",
                  kSweBodyName[body], date, serr[0] ? serr : "it gives no reason");
    return false;
  }
  // A longitude the library calls good but that is none (NaN, infinite or
  // off the circle) is its failure too, not a position.
  if (!std::isfinite(xx[0]) || xx[0] < 0.0 || xx[0] > 360.0) {
    std::snprintf(error, size, "the Swiss Ephemeris gives the %s a longitude of %g degrees for "
                  "%s, which is none (the library %s does not work as it should)",
                  kSweBodyName[body], xx[0], date, kSweLibrary);
    return false;
  }
  *fromFiles = (flags & SEFLG_SWIEPH) != 0;
  *longitude = RCircAdd(xx[0] * kRadPerDeg);
  return true;
}

bool SweDatesUsable(const SwissEphemeris *swe, double first, double last, char *error,
                    std::size_t size) {
  // Steps by whole days but ends exactly on last: from 10.0 to 12.5 it checks 10.0, 11.0, 12.0 and
  // 12.5. The test for the end follows the checks, so first is checked even when it equals last.
  for (double jd = first;; jd = std::fmin(jd + 1.0, last)) {
    for (int body = 0; body < 10; ++body) {
      double longitude;
      bool fromFiles = false;
      if (!SweLongitude(swe, body, jd, &longitude, &fromFiles, error, size)) return false;
    }
    NutationData nutation;
    if (!SweNutation(swe, jd, &nutation, error, size)) return false;
    if (jd >= last) return true;
  }
}

// Unlike SweLongitude, gives degrees, and degrees per day for the speed. Both outputs stay
// untouched on failure.
bool SweMotion(const SwissEphemeris *swe, int body, double jdUt, double *longitude,
               double *speed) {
  double xx[6] = {};
  char serr[AS_MAXCH] = "";
  if (swe->calcUt(jdUt, kSweBody[body], SEFLG_SWIEPH | SEFLG_SPEED, xx, serr) < 0) return false;
  if (!std::isfinite(xx[0]) || xx[0] < 0.0 || xx[0] > 360.0 || !std::isfinite(xx[3]))
    return false;
  *longitude = xx[0];
  *speed = xx[3];
  return true;
}

int SweSunRiseSet(const SwissEphemeris *swe, double jdUt, double latitude, double longitude,
                  bool rise, double *event) {
  double geopos[3] = {-longitude, latitude, 0.0}; // the library counts east positive
  char serr[AS_MAXCH] = "";
  const int r = swe->riseTrans(jdUt, SE_SUN, nullptr, SEFLG_SWIEPH,
                               rise ? SE_CALC_RISE : SE_CALC_SET, geopos, 1013.25, 10.0, event,
                               serr);
  // The library writes straight into *event, so the caller may read it only when the result is 0.
  if (r >= 0 && !std::isfinite(*event)) return -1;
  return r < 0 ? r : 0; // -2: circumpolar, -1: an error
}

bool SweNutation(const SwissEphemeris *swe, double jdUt, NutationData *nutation, char *error,
                 std::size_t size) {
  char serr[AS_MAXCH] = "";
  char date[32];
  DateText(jdUt, date, sizeof date);
  const double deltaT = swe->deltaT(jdUt, SEFLG_SWIEPH, serr);
  // Delta T is under a day for every date of the files and far beyond.
  if (!std::isfinite(deltaT) || std::fabs(deltaT) > 1.0) {
    if (error != nullptr)
      std::snprintf(error, size, "the Swiss Ephemeris gives a Delta T of %g days for %s, which "
                    "is none (the library %s does not work as it should)", deltaT, date,
                    kSweLibrary);
    return false;
  }
  // The obliquity and nutation need no files: true obliquity, mean
  // obliquity, nutation in longitude, in obliquity (degrees).
  double xx[6] = {};
  // swe_calc expects Ephemeris Time, hence Delta T in days is added to the Universal Time date.
  const int flags = swe->calc(jdUt + deltaT, SE_ECL_NUT, 0, xx, serr);
  if (flags < 0) {
    Trimmed(serr);
    if (error != nullptr)
      std::snprintf(error, size, "the Swiss Ephemeris gives no nutation for %s: %s", date,
                    serr[0] ? serr : "it gives no reason");
    return false;
  }
  // The obliquity stays within 22 to 25 degrees over millions of years,
  // the nutation in longitude within 20".
  if (!std::isfinite(xx[0]) || xx[0] < 22.0 || xx[0] > 25.0 || !std::isfinite(xx[2]) ||
      std::fabs(xx[2]) > 0.01) {
    // The limit of 0.01 degrees is 36", which leaves room above the 20" expected. Here error may
    // be null, for callers that want no text.
    if (error != nullptr)
      std::snprintf(error, size, "the Swiss Ephemeris gives an obliquity of %g and a nutation of "
                    "%g degrees for %s, which are none (the library %s does not work as it "
                    "should)", xx[0], xx[2], date, kSweLibrary);
    return false;
  }
  nutation->Longitude = xx[2] * kRadPerDeg;
  nutation->TrueObliquity = xx[0] * kRadPerDeg;
  return true;
}

const char *SweVersion(const SwissEphemeris *swe) {
  // Static, so the text stays readable after the call and after unloading; the next call
  // overwrites it.
  static char text[AS_MAXCH];
  return swe->version(text);
}
