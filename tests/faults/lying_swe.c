/* A Swiss Ephemeris library that lies: the entry points the programs bind,
 * each claiming success (positions "from the files") while every value it
 * gives is NaN. Loaded as libswe.so.2 through LD_LIBRARY_PATH by the fault
 * tables. */
#include <math.h>
#include <string.h>

#define SEFLG_SWIEPH 2

void swe_set_ephe_path(const char *path) { (void)path; }

static int Nan(double *xx, char *serr) {
  for (int i = 0; i < 6; ++i) xx[i] = NAN;
  if (serr) serr[0] = '\0';
  return SEFLG_SWIEPH;
}

int swe_calc_ut(double jd, int body, int flags, double *xx, char *serr) {
  (void)jd, (void)body, (void)flags;
  return Nan(xx, serr);
}

int swe_calc(double jd, int body, int flags, double *xx, char *serr) {
  (void)jd, (void)body, (void)flags;
  return Nan(xx, serr);
}

double swe_deltat_ex(double jd, int flags, char *serr) {
  (void)jd, (void)flags;
  if (serr) serr[0] = '\0';
  return NAN;
}

int swe_rise_trans(double jd, int body, char *star, int flags, int rsmi, double *geopos,
                   double pressure, double temperature, double *tret, char *serr) {
  (void)jd, (void)body, (void)star, (void)flags, (void)rsmi, (void)geopos, (void)pressure;
  (void)temperature;
  *tret = NAN;
  if (serr) serr[0] = '\0';
  return 0;
}

char *swe_version(char *text) { return strcpy(text, "2.10.03"); }

void swe_close(void) {}
