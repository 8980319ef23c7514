// The clock engine's start-up and its tick.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "preparer.h"
#include "velorin_uf.h"

TerrData terrData;
TimeData timeData;
ChartPositions chartPositions;
CubicRecord cubicRecord;
BYTE PlanetCounter;
ClockMode clockMode;

namespace {

constexpr ULONG kClockTimer = 1;
constexpr ULONG kClockInterval = 4000; // ms
constexpr int kBodyPeriod = 30;        // calls between body updates
const char *const kSiteFile = "Velorin.Dat";

// The precise mode's library, loaded once for the whole run.
SwissEphemeris Swe;
bool SweLoaded = false;

// One line on standard error for each site input that makes the clock wrong.
void WarnAboutSite(const DATETIME &now) {
  const double systemZone = now.timezone / 60.0; // hours west of Greenwich
  if (std::fabs(timeData.TimeZone - systemZone) > 1e-9) {
    std::fprintf(stderr, "velorin: the site's time zone %g differs from the system's current "
                         "offset %g (daylight saving time?); the clock follows %s.\n",
                 timeData.TimeZone, systemZone, kSiteFile);
  }

  // The semi-arcs exist only where |tan(latitude) tan(obliquity)| <= 1.
  const double jd = MeeusJD(now.year, now.month, now.day, 0.0);
  const double obliquity = MeanObliquity((jd - 2415020.0) / 36525.0);
  if (std::fabs(std::tan(terrData.Latitude) * std::tan(obliquity)) > 1.0 &&
      !HouseSystemDefinedAtPoles(clockMode.houses)) {
    char defined[96] = "";
    for (short system = 0; system < 6; ++system) {
      if (!HouseSystemDefinedAtPoles(system)) continue;
      if (defined[0]) std::strncat(defined, ", ", sizeof defined - std::strlen(defined) - 1);
      std::strncat(defined, HouseSystemName(system), sizeof defined - std::strlen(defined) - 1);
    }
    std::fprintf(stderr, "velorin: the site lies inside a polar circle, where the %s cusps of "
                         "houses 11, 12, 2 and 3 are not defined; they are shown as near as they "
                         "come. The %s systems are defined there: choose one with --houses NAME.\n",
                 HouseSystemName(clockMode.houses), defined);
  }
}

void SetText(HWND hwnd, ULONG id, const char *text) { WinSetDlgItemText(hwnd, id, text); }

} // namespace

bool UfOpenPrecise() {
  if (SweLoaded) return true;
  char error[700];
  if (!OpenSwissEphemeris(&Swe, error, sizeof error)) {
    std::fprintf(stderr, "velorin: %s; --precise needs the Swiss Ephemeris (velorin without it "
                         "uses its own mean sidereal time and obliquity).\n", error);
    return false;
  }
  SweLoaded = true;
  // A new day's Cubic.Eph that the clock prepares itself is precise too.
  SetPreciseBodies(&Swe);
  return true;
}

const SwissEphemeris *UfPreciseEphemeris() { return SweLoaded ? &Swe : nullptr; }

void UfInitVelorin() {
  InitTerr(&terrData, &timeData);
  ReadSiteInto(kSiteFile, &terrData, &timeData);
  std::memset(&chartPositions, 0, sizeof chartPositions);
  DATETIME now{};
  DosGetDateTime(&now);
  UfForgetEphemeris();
  UfEnsureEphemeris(&now);
  WarnAboutSite(now);
}

void UfStartTimer(PGPFPARMS pgp) {
  WinStartTimer(pgp->hab, pgp->hwnd, kClockTimer, kClockInterval);
}

void UfStopTimer(PGPFPARMS pgp) { WinStopTimer(pgp->hab, pgp->hwnd, kClockTimer); }

void UfComputeClock(const DATETIME *now, bool withBodies, ClockTexts *texts) {
  const int h = now->hours, m = now->minutes, s = now->seconds;
  FormatClockText(texts->clock, sizeof texts->clock, h, m, s);

  // Universal Time in hours from 0h of the local date (may pass 24 or go
  // below 0: the Julian Day simply adds it), and the fraction of the local
  // day for the cubics.
  const double u = h + timeData.TimeZone + m / 60.0 + s / 3600.0;
  const double t = (u - timeData.TimeZone) / 24.0;
  timeData.JD = MeeusJD(now->year, now->month, now->day, u);
  NutationData nutation;
  const bool precise = clockMode.precise && SweLoaded;
  if (precise) SweNutation(&Swe, timeData.JD, &nutation);
  ClockChart(&terrData, &timeData, clockMode.houses, precise ? &nutation : nullptr);

  FormatSidTime(texts->sidTime, sizeof texts->sidTime, terrData.Ramc);
  std::snprintf(texts->mc, sizeof texts->mc, "%s", ZodStr(terrData.Mc));
  std::snprintf(texts->asc, sizeof texts->asc, "%s", ZodStr(terrData.Asc));
  std::snprintf(texts->cusp11, sizeof texts->cusp11, "%s", ZodStr(terrData.Cusp11));
  std::snprintf(texts->cusp12, sizeof texts->cusp12, "%s", ZodStr(terrData.Cusp12));
  std::snprintf(texts->cusp2, sizeof texts->cusp2, "%s", ZodStr(terrData.Cusp2));
  std::snprintf(texts->cusp3, sizeof texts->cusp3, "%s", ZodStr(terrData.Cusp3));

  chartPositions.AscPos = ArcSecPos(terrData.Asc);
  chartPositions.MCPos = ArcSecPos(terrData.Mc);
  chartPositions.CuspPos[0] = ArcSecPos(terrData.Cusp11);
  chartPositions.CuspPos[1] = ArcSecPos(terrData.Cusp12);
  chartPositions.CuspPos[2] = ArcSecPos(terrData.Cusp2);
  chartPositions.CuspPos[3] = ArcSecPos(terrData.Cusp3);

  texts->haveBodies = withBodies;
  if (!withBodies) return;
  for (int i = 0; i < kBodyCount; ++i) {
    const double y = EvaluateCubicY(UfCubicTime(t), cubicRecord.Coef[i]);
    std::snprintf(texts->bodies[i], sizeof texts->bodies[i], "%s", ZodStr(y));
    chartPositions.BodyPos[i] = ArcSecPos(y);
  }
}

void UfTick(const DATETIME *now, ClockTexts *texts) {
  // A new local date brings the new day's cubics, and the bodies at once.
  const bool fresh = UfEnsureEphemeris(now);
  UfComputeClock(now, PlanetCounter == 1 || fresh, texts);
  PlanetCounter = static_cast<BYTE>(PlanetCounter + 1);
  if (PlanetCounter == kBodyPeriod) PlanetCounter = 0;
}

void UfUpdateClock(PGPFPARMS pgp) {
  DATETIME now{};
  DosGetDateTime(&now);
  ClockTexts texts;
  UfTick(&now, &texts);

  const HWND hwnd = pgp->hwnd;
  SetText(hwnd, kItemClock, texts.clock);
  SetText(hwnd, kItemSidTime, texts.sidTime);
  SetText(hwnd, kItemMc, texts.mc);
  SetText(hwnd, kItemAsc, texts.asc);
  SetText(hwnd, kItemCusp11, texts.cusp11);
  SetText(hwnd, kItemCusp12, texts.cusp12);
  SetText(hwnd, kItemCusp2, texts.cusp2);
  SetText(hwnd, kItemCusp3, texts.cusp3);
  if (texts.haveBodies) {
    for (int i = 0; i < kBodyCount; ++i) SetText(hwnd, kItemFirstBody + i, texts.bodies[i]);
    // Posted, not sent: the wheel paints after this tick has finished.
    WinPostMsg(hwndWndWheel, UM_INVALIDATE, 0, 0);
  }
}
