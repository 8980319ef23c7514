// VelorinUf: the clock engine behind the windows. It prepares the site and
// the day's cubics once at start, and on every tick writes the clock, the
// sidereal time, the chart angles and (every thirtieth call) the bodies into
// the main window and into ChartPositions for the wheel.
#pragma once

#include <cstdint>
#include <string>

#include "chart_reading.h"
#include "clock_text.h"
#include "cubic_record.h"
#include "preparer.h"
#include "gpf.h"
#include "pmdos.h"
#include "rotula.h"
#include "site_file.h"
#include "swiss_ephemeris.h"
#include "terr.h"

// The wheel's repaint request, posted after every body update.
inline constexpr ULONG UM_INVALIDATE = WM_USER + 1;

// Text items of the main window that the clock writes.
inline constexpr ULONG kItemClock = 10005;
inline constexpr ULONG kItemSidTime = 10017;
inline constexpr ULONG kItemSidTimeLabel = 10021; // its label
inline constexpr ULONG kItemMc = 10019;
inline constexpr ULONG kItemAsc = 10020;
inline constexpr ULONG kItemCusp11 = 10030;
inline constexpr ULONG kItemCusp12 = 10034;
inline constexpr ULONG kItemCusp2 = 10035;
inline constexpr ULONG kItemCusp3 = 10036;
inline constexpr ULONG kItemFirstBody = 10049; // Sun; Pluto is 10058

// Engine state, alive for the whole run.
extern TerrData terrData;             // site and the angles of the last tick
extern TimeData timeData;             // time zone, JD and T of the last tick
extern ChartPositions chartPositions; // arc-seconds for the wheel
extern CubicRecord cubicRecord;       // the day's cubics (UfEnsureEphemeris)
extern BYTE PlanetCounter;            // 0 .. 29; bodies on the call that finds 1

// How the clock reckons its chart; the shell sets it from the command line
// before UfInitVelorin.
struct ClockMode {
  HouseSystem houses = kSemiArc; // house system of cusps 11, 12, 2 and 3
  bool precise = false;          // apparent sidereal time, true obliquity,
                                 // converged semi-arcs
  const char *siteFile = nullptr; // --site: this site file, not Velorin.Dat
  const char *place = nullptr;    // --place: a place of the zone table
  AspectOrbs orbs;                // of the aspects (UfReadChart)
};
extern ClockMode clockMode;

// The precise mode's Swiss Ephemeris: loads the library and checks its
// files. False, with one line on standard error, when either cannot be
// loaded; the caller ends the program then.
bool UfOpenPrecise();
// The library that UfOpenPrecise loaded (nutation of every tick, and the
// precise preparation of a new day's Cubic.Eph); nullptr before.
const SwissEphemeris *UfPreciseEphemeris();
// The library failed during the run (no value, or one that is none): a
// notice with why, once, and from then on UfPreciseFailed. The programs
// then show and write nothing more and end with status 1.
void UfPreciseFails(const char *why);
bool UfPreciseFailed();

// Hands over the wheel window's client, which gets UM_INVALIDATE after each
// body update; the shell's, given when it is made and 0 when it goes.
void UfSetWheelWindow(HWND hwnd);

// Texts of one clock update, exactly as the main window shows them.
struct ClockTexts {
  char clock[16];      // item 10005
  char sidTime[16];    // item 10017
  char mc[20], asc[20], cusp11[20], cusp12[20], cusp2[20], cusp3[20];
  bool haveBodies;     // the update evaluated the bodies
  char bodies[kBodyCount][20]; // items 10049 .. 10058
};

// Prepares the engine: default site, the site file Velorin.Dat over it,
// ChartPositions cleared, the day's Cubic.Eph read or made
// (UfEnsureEphemeris), then the chart of the present moment with the bodies
// computed into the records (UfComputeClock), so that the wheel's first
// paint shows it. Gives a notice (UfNotice), one line each, for each
// of the site file's notices, when the bodies cannot be the day's
// (UfEnsureEphemeris), when the site's numeric time zone differs from the
// system's offset from Universal Time, and when the site lies inside a
// polar circle where the chosen house system has no cusps (naming the
// systems that have).
void UfInitVelorin();
// The site file read over the defaults (InitTerr), with its zone name and
// its notices (UfNotice): at start, and when it changed (UfFollowSite).
// With clockMode.siteFile that file instead; with clockMode.place the
// place of the zone table (no file, no notices).
void UfReadSite(bool tell = true);
// Follows the site file (--site's, or Velorin.Dat; not a --place): when
// its identity (device, inode, size, modification and change time) is no
// longer that of the version read, reads it again (UfReadSite) and returns
// true. A file that is there but cannot be read keeps the site read
// before, with a notice, once for each version of the file; a removed file
// gives the site a start without it would.
bool UfFollowSite();
// How many times the site has been read; a new value means a new site.
unsigned UfSiteVersion();
// True while the site is the working directory's Velorin.Dat (neither
// --site nor --place): only then is Cubic.Eph the site's, to be read and
// written. Otherwise the day's cubics are prepared in memory.
bool UfSiteIsWorkingDirectory();
// The site's zone as the preparer takes it: its name, or its hours.
PreparerZone UfSitePreparerZone();
// ---- The day's ephemeris (uf_ephemeris.cpp) ----------------------------------

// Makes cubicRecord the ephemeris of the local date of *now for the site
// and the mode in force. At the first call, at the first call of each new
// local date and of each new site (UfSiteVersion), and whenever another
// program has replaced Cubic.Eph, it reads Cubic.Eph; when that is not the
// day's (CubicIsTheDays: another date, incomplete, made for another zone
// or mode, or a file of unknown making not newer than the site file) the
// clock prepares it itself for the site it uses, exactly as cubiprep does
// (PrepareCubic, with TABLE.LBR found as cubiprep finds it). The day's file
// of the other mode is left to its clock or cubiprep: this clock prepares
// its own in memory. When the day's file cannot be made, the clock keeps
// the file there is, evaluated at its distance from its own date
// (UfCubicTime), and says once on standard error what is wrong and what to
// do. Returns true when cubicRecord was read or made anew (the bodies are
// then due at once).
bool UfEnsureEphemeris(const DATETIME *now);
// The time at which the cubics are evaluated for the fraction of the local
// day dayFraction (0 at local midnight): days since the stamped date's
// midnight, kept within the span the cubics were fitted on, -1 to 2, so
// that they never extrapolate.
double UfCubicTime(double dayFraction);
// Back to the state before the first UfEnsureEphemeris (for tests).
void UfForgetEphemeris();


// A notice for the user: "velorin: " and the text on standard error, and
// the text kept for UfNotices.
void UfNotice(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Every notice given so far, one line each ('\n'), without the program name.
const std::string &UfNotices();

// One instant of the clock, taken once per tick, and the site's local date
// and time at it: every part of the tick reads this one record.
struct SiteNow {
  std::int64_t ut = 0;        // the instant, s since 1970-01-01 0h UT
  DATETIME local{};           // the site's local date and clock time at ut
  long westSeconds = 0;       // the site's offset at ut: local + westSeconds = UT (s);
                              // for a numeric zone the system's
  long systemWestSeconds = 0; // the system zone's offset at ut (s)
};
// The present instant (CLOCK_REALTIME, or the source UfSetClockSource set)
// and the site's local time then: the system's local time for a numeric
// zone, the named zone's by its rules (offsets in whole seconds).
SiteNow UfSiteNow();
// The same for a reading of the system clock: its local date and time and
// its timezone field (minutes west), from which the instant follows.
SiteNow UfSiteNowOfSystem(const DATETIME &system);
// The instant of a tick: the site followed first (UfFollowSite), so that
// the clock time, the chart and the bodies of the tick all belong to the
// site in force, then UfSiteNow.
SiteNow UfTickInstant();
// For tests: UfSiteNow takes its readings from source instead of the
// system clock; nullptr restores the system clock.
void UfSetClockSource(void (*source)(DATETIME *system));

// ---- A moment other than now (site_now.cpp) --------------------------------
// A date and time as the user writes it: 2026-12-25T10:00, 2026-12-25
// 10:00:30 (T or one blank between), in the site's zone; with Z or an
// offset (+01:00, -0500, +01) after it, in Universal Time.
struct MomentText {
  int year, month, day, hours, minutes, seconds;
  bool universal;   // Z or an offset was given
  long eastSeconds; // the offset given (local - UT), seconds
};
// The years the shown moment may lie in: those of the outer planets' table.
inline constexpr int kFirstMomentYear = 1600, kLastMomentYear = 2399;
// Reads text into *out; false, with the reason (to follow "--at TEXT: "),
// for another form, a date or time that does not exist, an offset of 18
// hours or more, or a year outside kFirstMomentYear to kLastMomentYear.
bool ParseMomentText(const char *text, MomentText *out, std::string *why);
// The instant (s since 1970, UT) of a moment's text: by its offset, else in
// the site's zone (the site read by then).
std::int64_t UfMomentUt(const MomentText &m);
// From now on UfSiteNow gives the moment, standing still, instead of the
// present: the text is read in the site's zone at the first UfSiteNow (the
// site read by then), the instant (s since 1970, UT) at once.
void UfShowMoment(const MomentText &moment);
void UfShowInstant(std::int64_t ut);
// Back to the present and live ticking.
void UfShowNow();
// True while a moment other than now is shown.
bool UfMomentShown();
// The site's numeric zone, hours west (for a named zone the hours before
// its first tick).
double UfSiteHours();
// Prepares, in memory, the cubics of the shown moment's local date (the
// site read quietly, then read again by UfInitVelorin); false, with one
// line for the user in *why, when the outer planets' table (or the Swiss
// Ephemeris) has no bodies for it: the line names the first and last
// dates that can be shown at the site.
bool UfCheckShownMoment(std::string *why);
// True when the cubics of the last UfEnsureEphemeris were to be prepared in
// memory and could not be.
bool UfMemoryEphemerisFailed();
// Moves the shown moment (the present one, when none is shown yet) by
// minutes, and by days of the site's calendar at the same clock time; a
// moment outside the years that can be shown, or a day whose bodies cannot
// be prepared, leaves it where it was. Then one update of the window:
// texts, bodies and the wheel. Returns false when the step was refused.
bool UfStepMoment(PGPFPARMS pgp, long minutes, int days);
// Back to the present and live ticking, with one update of the window.
void UfBackToNow(PGPFPARMS pgp);
// The instant a step from the shown moment (or now) lands on, as
// UfStepMoment takes it; false outside the years that can be shown.
bool UfSteppedInstant(long minutes, int days, std::int64_t *ut);
// The zone name of the site file, or "" for a numeric zone.
const char *UfSiteZoneName();
// Starts and stops timer 1 (4000 ms) of the record's window.
void UfStartTimer(PGPFPARMS pgp);
void UfStopTimer(PGPFPARMS pgp);
// One tick of the clock at *now, without the window: the day's ephemeris
// made sure of (UfEnsureEphemeris), the update computed into *texts, with
// the bodies on the first call after UfInitVelorin, on the call that finds
// PlanetCounter 1 and on the call that read or made a new ephemeris; then
// the counter advanced.
void UfTick(const SiteNow *now, ClockTexts *texts);
// One clock tick for the record's window (the main window's client): UfTick
// at the present moment, its texts set, the wheel asked to repaint after a
// body update.
void UfUpdateClock(PGPFPARMS pgp);

// The computation of one tick at the instant *now (as UfSiteNow gives it),
// without the window: sets the records and
// ChartPositions, fills *texts, evaluates the bodies when withBodies.
// UfUpdateClock and `velorin --print` both use it. For a named zone the
// hours of the zone are now's offset, and the cubics are evaluated at the
// time since the local midnight that began now's date.
void UfComputeClock(const SiteNow *now, bool withBodies, ClockTexts *texts);

// ---- The chart's meaning (uf_chart.cpp) -------------------------------------

// What the chart of the last UfComputeClock means, at its instant
// (timeData.JD): the bodies with their speeds from the day's cubics at the
// cubics' time of that call (in the precise mode from the Swiss
// Ephemeris), their houses, the twelve cusps, the aspects by
// clockMode.orbs, and the planetary hour at the site (kept between calls
// while the hour lasts). Before the first UfComputeClock it reads an empty
// chart at JD 0.
void UfReadChart(ChartReading *out);
// The local date and time of the last UfComputeClock, as it was given.
const SiteNow &UfLastInstant();
// Kept by UfComputeClock for UfReadChart: its instant and the time at
// which it evaluated the cubics (days, UfCubicTime).
void UfNoteInstant(const SiteNow &at, double cubicTime);

// The wheel window's painting: WM_CREATE reads the display resolution,
// WM_SIZE keeps the size, WM_PAINT draws the wheel; other messages nothing.
void UfPaintHsWheel(PGPFPARMS pgp);
// Whether the wheel's hub shows the aspects between the bodies as lines
// (key A): off by default, so the wheel stays as it is.
void UfSetAspectLines(bool on);
bool UfAspectLines();
// UM_INVALIDATE: the whole wheel window is repainted; other messages nothing.
void UfInvalidate(PGPFPARMS pgp);

// The wheel's geometry for a window of widthMm x heightMm millimetres and
// width x height pels: radius (mm, at least 40) and centre (pels).
LONG UfWheelRadius(LONG widthMm, LONG heightMm);
// The smallest wheel window (pels, at the resolution read on its creation)
// whose wheel keeps its margin: both sides at least twice the least radius
// and margin, 90 mm.
SIZEL UfWheelMinimumSize();
POINTL UfWheelCentre(SHORT width, SHORT height);
