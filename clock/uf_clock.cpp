// The clock engine's start-up and its tick.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "preparer.h"
#include "time_text.h"
#include "velorin_uf.h"

TerrData terrData;
TimeData timeData;
ChartPositions chartPositions;
CubicRecord cubicRecord;
BYTE PlanetCounter;
ClockMode clockMode;

namespace {
HWND g_wheelWindow = 0; // UfSetWheelWindow
// True until the first tick after UfInitVelorin has shown the bodies.
bool g_bodiesDue = true;
} // namespace

void UfSetWheelWindow(HWND hwnd) { g_wheelWindow = hwnd; }

namespace {

constexpr ULONG kClockTimer = 1;
constexpr ULONG kClockInterval = 4000; // ms
constexpr int kBodyPeriod = 30;        // calls between body updates
const char *const kSiteFile = kSiteFileName;

// The precise mode's library, loaded once for the whole run.
SwissEphemeris Swe;
bool SweLoaded = false;
bool SweFailed = false; // UfPreciseFailed

// The site's zone name when Velorin.Dat names one, else "".
char g_zoneName[kZoneNameSize];
// The site's numeric zone (hours west), kept apart from timeData.TimeZone,
// which a named zone's ticks overwrite with the offset of the moment.
double g_siteHours;
// The notices given so far, one line each, without the program name.
std::string g_notices;
// The version of the site file the site came from (UfReadSite), and how
// many times the site has been read (UfSiteVersion).
FileIdentity g_siteFile;
unsigned g_siteVersion = 0;
// The last zone-offset notice: the site's hours and the system's offset
// (h west) it was given for; none while they agree.
bool g_offsetTold = false;
unsigned g_warnedVersion = 0; // the site version WarnAboutSite last spoke of
double g_toldHours = 0.0, g_toldSystem = 0.0;

// The site file the clock follows: --site's, or Velorin.Dat; nullptr for
// a --place.
const char *FollowedSiteFile() {
  if (clockMode.place != nullptr) return nullptr;
  return clockMode.siteFile ? clockMode.siteFile : kSiteFile;
}

// Tells, once for each pair of values, when the site's numeric zone is not
// the system's present offset: at start, when the system's offset changes
// (daylight saving time begins or ends) and when the site changes.
void WarnAboutOffset(const SiteNow &at) {
  // A moment other than now does not read the system's clock at all.
  const double systemZone = static_cast<double>(at.systemWestSeconds) / 3600.0; // h west
  if (g_zoneName[0] != '\0' || UfMomentShown() || std::fabs(g_siteHours - systemZone) <= 1e-9) {
    g_offsetTold = false;
    return;
  }
  if (g_offsetTold && g_toldHours == g_siteHours && g_toldSystem == systemZone) return;
  g_offsetTold = true;
  g_toldHours = g_siteHours;
  g_toldSystem = systemZone;
  const char *file = FollowedSiteFile();
  UfNotice("the site's time zone %g differs from the system's current "
           "offset %g (daylight saving time?); the clock follows %s.",
           g_siteHours, systemZone, file ? file : "the place given");
}

// One notice for each site input that makes the clock wrong.
//   now  the instant, the site's date and the system's offset then
void WarnAboutSite(const SiteNow &at) {
  const DATETIME &now = at.local;
  // A named zone follows its own clock changes; a number cannot.
  WarnAboutOffset(at);

  // The semi-arcs exist only where |tan(latitude) tan(obliquity)| <= 1.
  const double jd = MeeusJD(now.year, now.month, now.day, 0.0);
  const double obliquity = MeanObliquity(CenturiesOfJD(jd));
  if (std::fabs(std::tan(terrData.Latitude) * std::tan(obliquity)) > 1.0 &&
      !HouseSystemDefinedAtPoles(clockMode.houses)) {
    char defined[160] = "";
    for (HouseSystem houses : kHouseSystems) {
      if (!HouseSystemDefinedAtPoles(houses)) continue;
      if (defined[0]) std::strncat(defined, ", ", sizeof defined - std::strlen(defined) - 1);
      std::strncat(defined, HouseSystemName(houses), sizeof defined - std::strlen(defined) - 1);
    }
    UfNotice("the site lies inside a polar circle, where the %s cusps of "
             "houses 11, 12, 2 and 3 are not defined; they are shown as near as they "
             "come. The %s systems are defined there: choose one with --houses NAME.",
             HouseSystemName(clockMode.houses), defined);
  }
}

void SetText(HWND hwnd, ULONG id, const char *text) { WinSetDlgItemText(hwnd, id, text); }

// The time text of a moment other than now is longer: its item then spans
// the left column, from the labels' left edge to the values' right edge,
// and goes back to its own place (the same share of the window's width)
// with the present.
void WidenClockItem(HWND hwnd, bool wide) {
  static bool widened = false;
  static double shareX, shareCx; // the item's own place, shares of the window's width
  if (wide == widened) return;
  const HWND item = WinWindowFromID(hwnd, kItemClock);
  SWP clock{}, label{}, value{}, window{};
  if (!WinQueryWindowPos(item, &clock) || !WinQueryWindowPos(hwnd, &window) || window.cx <= 0)
    return;
  if (wide) {
    if (!WinQueryWindowPos(WinWindowFromID(hwnd, kItemSidTimeLabel), &label) ||
        !WinQueryWindowPos(WinWindowFromID(hwnd, kItemSidTime), &value))
      return;
    shareX = static_cast<double>(clock.x) / window.cx;
    shareCx = static_cast<double>(clock.cx) / window.cx;
    WinSetWindowPos(item, 0, label.x, clock.y, value.x + value.cx - label.x, clock.cy,
                    SWP_MOVE | SWP_SIZE);
  } else {
    WinSetWindowPos(item, 0, static_cast<LONG>(std::lround(shareX * window.cx)), clock.y,
                    static_cast<LONG>(std::lround(shareCx * window.cx)), clock.cy,
                    SWP_MOVE | SWP_SIZE);
  }
  widened = wide;
}

} // namespace

bool UfOpenPrecise() {
  if (SweLoaded) return true;
  char error[700];
  // The run's dates: today's epochs lie within three days of now.
  const double now = JdOfUnixTime(UfSiteNow().ut);
  if (!OpenSwissEphemeris(&Swe, error, sizeof error, now - 3.0, now + 3.0)) {
    UfNotice("%s; --precise needs the Swiss Ephemeris (velorin without it "
             "uses its own mean sidereal time and obliquity).", error);
    return false;
  }
  SweLoaded = true;
  // A new day's Cubic.Eph that the clock prepares itself is precise too.
  SetPreciseBodies(&Swe);
  return true;
}

const SwissEphemeris *UfPreciseEphemeris() { return SweLoaded ? &Swe : nullptr; }

void UfPreciseFails(const char *why) {
  if (!SweFailed) UfNotice("%s; the precise mode cannot go on.", why);
  SweFailed = true;
}

bool UfPreciseFailed() { return SweFailed; }

void UfNotice(const char *format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "velorin: %s\n", line);
  g_notices += line;
  g_notices += '\n';
}

const std::string &UfNotices() { return g_notices; }

const char *UfSiteZoneName() { return g_zoneName; }

double UfSiteHours() { return g_siteHours; }

void UfReadSite(bool tell) {
  ++g_siteVersion;
  InitTerr(&terrData, &timeData);
  SiteReadResult site;
  ZonePlace place;
  if (clockMode.place != nullptr && FindZonePlace(clockMode.place, &place)) {
    const std::string text = ZonePlaceSiteText(place);
    SiteRecord record{timeData.TimeZone, terrData.Longitude, terrData.Latitude};
    site = ParseSiteText(text.data(), text.size(), &record);
    timeData.TimeZone = record.TimeZone;
    terrData.Longitude = record.Longitude;
    terrData.Latitude = record.Latitude;
  } else {
    site = ReadSiteInto(clockMode.siteFile ? clockMode.siteFile : kSiteFile, &terrData, &timeData);
  }
  g_siteHours = timeData.TimeZone;
  g_siteFile = site.file;
  std::snprintf(g_zoneName, sizeof g_zoneName, "%s", site.zoneName);
  if (!tell) return;
  ForEachNotice(site.notices, [](const std::string &line) { UfNotice("%s", line.c_str()); });
}

bool UfFollowSite() {
  const char *path = FollowedSiteFile();
  if (path == nullptr) return false;
  const FileIdentity now = FileIdentityOf(path);
  if (now == g_siteFile) return false;
  // Read first, apply after: a file that is there but cannot be read keeps
  // the site read before, and says so once for this version of the file.
  TerrData terr{};
  TimeData time{};
  InitTerr(&terr, &time);
  SiteRecord record{time.TimeZone, terr.Longitude, terr.Latitude};
  const SiteReadResult trial = ReadSiteFile(path, &record);
  if (!trial.opened && !trial.firstSite && now.exists) {
    g_siteFile = now;
    std::string why = trial.notices;
    const std::size_t cut = why.find("; the default site");
    if (cut != std::string::npos) why.erase(cut);
    while (!why.empty() && (why.back() == '\n' || why.back() == '.')) why.pop_back();
    UfNotice("%s; the clock keeps the site it read before.", why.c_str());
    return false;
  }
  UfReadSite();
  return true;
}

SiteNow UfTickInstant() {
  UfFollowSite();
  return UfSiteNow();
}

unsigned UfSiteVersion() { return g_siteVersion; }

bool UfSiteIsWorkingDirectory() { return clockMode.siteFile == nullptr && clockMode.place == nullptr; }

PreparerZone UfSitePreparerZone() {
  PreparerZone zone{true, g_siteHours, {}, g_siteFile};
  std::snprintf(zone.name, sizeof zone.name, "%s", g_zoneName);
  return zone;
}

void UfInitVelorin() {
  g_notices.clear();
  SweFailed = false;
  g_offsetTold = false;
  UfReadSite();
  std::memset(&chartPositions, 0, sizeof chartPositions);
  const SiteNow now = UfSiteNow();
  UfForgetEphemeris();
  UfEnsureEphemeris(&now.local);
  WarnAboutSite(now);
  g_warnedVersion = g_siteVersion;
  // The chart of this moment, bodies included, so that a paint before the
  // first tick already shows it; the first tick then shows the body texts.
  ClockTexts texts;
  UfComputeClock(&now, true, &texts);
  g_bodiesDue = true;
}

void UfStartTimer(PGPFPARMS pgp) {
  WinStartTimer(pgp->hab, pgp->hwnd, kClockTimer, kClockInterval);
}

void UfStopTimer(PGPFPARMS pgp) { WinStopTimer(pgp->hab, pgp->hwnd, kClockTimer); }

bool UfStepMoment(PGPFPARMS pgp, long minutes, int days) {
  const bool wasShown = UfMomentShown();
  const std::int64_t was = UfSiteNow().ut;
  std::int64_t to = 0;
  if (!UfSteppedInstant(minutes, days, &to)) return false;
  UfShowInstant(to);
  const SiteNow now = UfSiteNow();
  UfEnsureEphemeris(&now.local);
  if (UfMemoryEphemerisFailed()) {
    // Back where it was, with that day's cubics again.
    if (wasShown) UfShowInstant(was);
    else UfShowNow();
    const SiteNow back = UfSiteNow();
    UfEnsureEphemeris(&back.local);
    return false;
  }
  UfUpdateClock(pgp);
  return true;
}

void UfBackToNow(PGPFPARMS pgp) {
  if (!UfMomentShown()) return;
  UfShowNow();
  PlanetCounter = 1; // the present's bodies at once
  UfUpdateClock(pgp);
}

void UfComputeClock(const SiteNow *at, bool withBodies, ClockTexts *texts) {
  const DATETIME *now = &at->local;
  const int h = now->hours, m = now->minutes, s = now->seconds;
  FormatClockText(texts->clock, sizeof texts->clock, h, m, s);

  // A named zone's hours are its offset at this moment (now carries it).
  if (g_zoneName[0] != '\0') timeData.TimeZone = static_cast<double>(at->westSeconds) / 3600.0;
  // Universal Time in hours from 0h of the local date (may pass 24 or go
  // below 0: the Julian Day simply adds it), and the fraction of the local
  // day for the cubics: the time since the local midnight that began the
  // date, which on a day of a clock change is not the clock time.
  const double u = h + timeData.TimeZone + m / 60.0 + s / 3600.0;
  const double t = g_zoneName[0] == '\0'
                       ? (u - timeData.TimeZone) / 24.0
                       : static_cast<double>(at->ut - ZoneDayStart(g_zoneName, now->year,
                                                                   now->month, now->day)) /
                             86400.0;
  timeData.JD = MeeusJD(now->year, now->month, now->day, u);
  NutationData nutation;
  bool precise = clockMode.precise && SweLoaded && !SweFailed;
  char error[700];
  if (precise && !SweNutation(&Swe, timeData.JD, &nutation, error, sizeof error)) {
    UfPreciseFails(error);
    precise = false;
  }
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

  UfNoteInstant(*at, UfCubicTime(t));
  texts->haveBodies = withBodies;
  if (!withBodies) return;
  for (int i = 0; i < kBodyCount; ++i) {
    const double y = EvaluateCubicY(UfCubicTime(t), cubicRecord.Coef[i]);
    std::snprintf(texts->bodies[i], sizeof texts->bodies[i], "%s", ZodStr(y));
    chartPositions.BodyPos[i] = ArcSecPos(y);
  }
}

void UfTick(const SiteNow *now, ClockTexts *texts) {
  // A new local date or a new site brings the day's cubics for it, and the
  // bodies at once.
  const bool fresh = UfEnsureEphemeris(&now->local);
  if (g_warnedVersion != g_siteVersion) {
    // The site read anew on this tick: its notices as at a start.
    WarnAboutSite(*now);
    g_warnedVersion = g_siteVersion;
  }
  WarnAboutOffset(*now);
  UfComputeClock(now, PlanetCounter == 1 || fresh || g_bodiesDue, texts);
  g_bodiesDue = false;
  PlanetCounter = static_cast<BYTE>(PlanetCounter + 1);
  if (PlanetCounter == kBodyPeriod) PlanetCounter = 0;
}

void UfUpdateClock(PGPFPARMS pgp) {
  const SiteNow now = UfTickInstant();
  ClockTexts texts;
  if (UfMomentShown()) {
    // A moment standing still: its bodies with every update.
    UfEnsureEphemeris(&now.local);
    UfComputeClock(&now, true, &texts);
  } else {
    UfTick(&now, &texts);
  }
  if (SweFailed) {
    // The window ends as when closed, with status 1 (VelorinShutdown).
    WinPostMsg(pgp->hwnd, WM_QUIT, 0, 0);
    return;
  }

  const HWND hwnd = pgp->hwnd;
  // A moment other than now says so in the time text, with its date, and
  // in the window's title.
  static bool shownBefore = false;
  const bool shown = UfMomentShown();
  WidenClockItem(hwnd, shown);
  if (shown) {
    char text[64];
    FormatShownClockText(text, sizeof text, now.local.year, now.local.month, now.local.day,
                         now.local.hours, now.local.minutes);
    SetText(hwnd, kItemClock, text);
    char title[96];
    std::snprintf(title, sizeof title, "Velorin - not now: %04d-%02d-%02d %.15s", now.local.year,
                  now.local.month, now.local.day, texts.clock[0] == ' ' ? texts.clock + 1 : texts.clock);
    WinSetWindowText(WinQueryWindow(hwnd, QW_PARENT), title);
  } else {
    SetText(hwnd, kItemClock, texts.clock);
    if (shownBefore) WinSetWindowText(WinQueryWindow(hwnd, QW_PARENT), "Velorin");
  }
  shownBefore = shown;
  SetText(hwnd, kItemSidTime, texts.sidTime);
  SetText(hwnd, kItemMc, texts.mc);
  SetText(hwnd, kItemAsc, texts.asc);
  SetText(hwnd, kItemCusp11, texts.cusp11);
  SetText(hwnd, kItemCusp12, texts.cusp12);
  SetText(hwnd, kItemCusp2, texts.cusp2);
  SetText(hwnd, kItemCusp3, texts.cusp3);
  if (texts.haveBodies) {
    for (int i = 0; i < kBodyCount; ++i) SetText(hwnd, kItemFirstBody + static_cast<ULONG>(i), texts.bodies[i]);
    // Posted, not sent: the wheel paints after this tick has finished.
    WinPostMsg(g_wheelWindow, UM_INVALIDATE, 0, 0);
  }
}
