// Positions at any instant for the event finders, in both modes.
#include <cmath>
#include <limits>

#include "event_search.h"
#include "swephexp.h"
#include "theories.h"

namespace {

// Gives longitudes, speeds and chart angles for an instant, from the Swiss Ephemeris when the
// source carries one and from the built-in theories otherwise. The theories leave their results in
// shared records, and the outer planets also need a table block that is kept between calls, so
// each new instant overwrites what the one before left there. A span is checked by loading the
// blocks it touches, through the same cache that later position calls use.
constexpr double kSpeedHalfStep = 0.001; // days, the default mode's central difference
constexpr int kFirstFileYear = 1800;     // the Swiss Ephemeris files' years
constexpr int kLastFileYear = 2399;

// The outer planets' TABLE.LBR block last read, kept for later instants of
// the same five years: reading the file at every instant would cost more
// than the theories.
struct OuterBlock {
  int year = -1;
  int status = kTableMissing;
  double table[kTableValuesPerBlock] = {};
};
OuterBlock g_block;

int LoadBlock(int year) {
  // The year is stored before the read, so a failed read is remembered with its status and not
  // tried again until another block has been asked for.
  if (g_block.year != year) {
    int last_year = 0;
    g_block.year = year;
    g_block.status = LoadOuterBlock(FindOuterTable(), year, g_block.table, &last_year);
    double distance = 0.0;
    // A block that was read but holds implausible values becomes a damaged one, so callers need
    // only compare the status with kTableRead.
    if (g_block.status == kTableRead && OuterBlockImplausible(g_block.table, &distance) >= 0)
      g_block.status = kTableDamaged;
  }
  return g_block.status;
}

// The four outer planets' records at T from the kept block.
bool OuterAt(double T) {
  double f = 0.0;
  int year = 0;
  TableTime(T, &f, &year);
  if (LoadBlock(year) != kTableRead) return false;
  double P[6];
  P[0] = f;
  // P holds the powers f to f^6: for f = 0.5 they are 0.5, 0.25, 0.125 and so on.
  for (int k = 1; k < 6; k++) P[k] = P[k - 1] * f;
  // Each planet's values start 21 after those of the one before. The correction follows once all
  // four records are filled.
  OuterPlanetPos(g_block.table + 0, &JupiterRecord, P);
  OuterPlanetPos(g_block.table + 21, &SaturnRecord, P);
  OuterPlanetPos(g_block.table + 42, &UranusRecord, P);
  OuterPlanetPos(g_block.table + 63, &NeptuneRecord, P);
  OuterCorrect(T);
  return true;
}

double Deg(double radians) { return radians * kDegPerRad; }

// The theories' longitudes (degrees) at jd; body < 0: all ten.
bool TheoryAt(double jd, int body, double *lon) {
  const double T = CenturiesOfJD(jd);
  const double U = TimeU(T);
  const bool all = body < 0;
  // The Moon alone returns here, before the nutation and the Sun are computed.
  if (all || body == 1) {
    BodyRecord moon{};
    MoonPos(T, &moon);
    lon[1] = Deg(moon.GeoLong);
    if (!all) return true;
  }
  // Every other theory reads the nutation and the Sun of the same instant.
  Nutation(U);
  SunPos(U, &SunRecord);
  lon[0] = Deg(SunRecord.GeoLong);
  BodyRecord rec{};
  if (all || body == 2) MercuryPos(U, &rec), lon[2] = Deg(rec.GeoLong);
  if (all || body == 3) VenusPos(U, &rec), lon[3] = Deg(rec.GeoLong);
  if (all || body == 4) MarsPos(U, &rec), lon[4] = Deg(rec.GeoLong);
  // The outer planets share one block and are computed together, so asking for one fills the
  // longitudes of all four; lon needs room for all ten bodies even then.
  if (all || (body >= 5 && body <= 8)) {
    if (!OuterAt(T)) return false;
    lon[5] = Deg(JupiterRecord.GeoLong);
    lon[6] = Deg(SaturnRecord.GeoLong);
    lon[7] = Deg(UranusRecord.GeoLong);
    lon[8] = Deg(NeptuneRecord.GeoLong);
  }
  if (all || body == 9) PlutoPos(T, &rec), lon[9] = Deg(rec.GeoLong);
  return true;
}

bool SweAt(const SwissEphemeris *swe, int body, double jd, double *lon, double *speed) {
  double xx[6] = {};
  char serr[AS_MAXCH] = "";
  // SEFLG_SPEED makes the library fill xx[3] with degrees per day. On failure neither output is
  // written, so BodySpeedAt still returns the NaN it started with.
  if (swe->calcUt(jd, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr) < 0) return false;
  *lon = xx[0];
  if (speed != nullptr) *speed = xx[3];
  return true;
}

} // namespace

bool BodiesAt(const EventSource &source, double jd, double *lon, double *speed) {
  if (source.swe != nullptr) {
    for (int b = 0; b < kEventBodies; ++b)
      if (!SweAt(source.swe, b, jd, &lon[b], &speed[b])) return false;
    return true;
  }
  double before[kEventBodies], after[kEventBodies];
  // The side instants come after jd, so the shared records are left at jd plus the half step, not
  // at jd.
  if (!TheoryAt(jd, -1, lon) || !TheoryAt(jd - kSpeedHalfStep, -1, before) ||
      !TheoryAt(jd + kSpeedHalfStep, -1, after))
    return false;
  // AngleDelta folds a step across 0 degrees: from 359.999 to 0.001 it gives 0.002, which over
  // 0.002 days is 1 degree per day. Plain subtraction would give about -180000.
  for (int b = 0; b < kEventBodies; ++b)
    speed[b] = AngleDelta(after[b], before[b]) / (2.0 * kSpeedHalfStep);
  return true;
}

double BodyLongitudeAt(const EventSource &source, int body, double jd) {
  double lon[kEventBodies] = {};
  const bool ok = source.swe != nullptr ? SweAt(source.swe, body, jd, &lon[body], nullptr)
                                        : TheoryAt(jd, body, lon);
  return ok ? lon[body] : std::numeric_limits<double>::quiet_NaN();
}

double BodySpeedAt(const EventSource &source, int body, double jd) {
  if (source.swe != nullptr) {
    double lon = 0.0, speed = std::numeric_limits<double>::quiet_NaN();
    SweAt(source.swe, body, jd, &lon, &speed);
    return speed;
  }
  return AngleDelta(BodyLongitudeAt(source, body, jd + kSpeedHalfStep),
                    BodyLongitudeAt(source, body, jd - kSpeedHalfStep)) /
         (2.0 * kSpeedHalfStep);
}

int EphemerisSpanStatus(const EventSource &source, double from, double to, int *year) {
  int y0 = 0, y1 = 0, month = 0, day = 0;
  MeeusCalDate(from, &y0, &month, &day);
  MeeusCalDate(to, &y1, &month, &day);
  if (source.swe != nullptr) {
    // The covered years form one unbroken range, so testing the two ends is enough. The start is
    // tested first, and its year is the one reported if both fail.
    if (y0 < kFirstFileYear || y0 > kLastFileYear) return *year = y0, kSpanNoFiles;
    if (y1 < kFirstFileYear || y1 > kLastFileYear) return *year = y1, kSpanNoFiles;
    return kSpanOk;
  }
  // Every five-year block the span touches must be in the table.
  for (double jd = from;; jd = std::fmin(jd + 365.0, to)) {
    double f = 0.0;
    int block = 0;
    TableTime(CenturiesOfJD(jd), &f, &block);
    if (LoadBlock(block) != kTableRead) {
      MeeusCalDate(jd, year, &month, &day);
      return kSpanNoTable;
    }
    if (jd >= to) return kSpanOk;
  }
}

ChartNutation NutationAt(const EventSource &source, double jd) {
  ChartNutation n;
  if (source.swe != nullptr) {
    n.have = true;
    SweNutation(source.swe, jd, &n.nutation);
  }
  return n;
}

void AnglesAt(const EventSite &site, double jd, const ChartNutation &nutation, double *mc,
              double *asc) {
  TerrData terr{};
  TimeData time{};
  terr.Latitude = site.latitude;
  terr.Longitude = site.longitude;
  time.JD = jd;
  FindTerrData(&terr, &time);
  if (nutation.have) {
    // The longitude counts west as positive, so it is subtracted from Greenwich sidereal time. The
    // difference can be negative, hence the wrap to a full circle.
    terr.Ramc = RCircAdd(ApparentGst(jd, &nutation.nutation) - terr.Longitude);
    terr.Obliquity = nutation.nutation.TrueObliquity;
  } else {
    terr.Obliquity = MeanObliquity(time.T);
  }
  // This product depends on the obliquity chosen just above and must be renewed before FindAsc,
  // which gets its inputs through terr.
  terr.TanLatTanObl = std::tan(terr.Latitude) * std::tan(terr.Obliquity);
  terr.Mc = EcLong(terr.Ramc, &terr);
  FindAsc(&terr, kSemiArc);
  *mc = Deg(terr.Mc);
  *asc = Deg(terr.Asc);
}
