// The clock program's shell: start-up, message loop and shutdown, the
// window-procedure protocol shared by both windows, the main window and the
// wheel window.
#pragma once

#include <functional>
#include <string>

#include "event_alerts.h"
#include "events.h"
#include "gpf.h"
#include "pmhelp.h"
#include "velorin_uf.h"

// ---- Globals -------------------------------------------------------------------
extern int EndOfAppl;           // 1 when the message loop is to end
extern HMODULE hmodVelorin;     // module of the resources: 0, the program itself
extern HAB habMainTask;         // anchor block of the thread
extern HMQ hmqMainTask;         // message queue of the thread
extern char szTaskList[64];     // "Velorin": switch list and help window title
extern SWCNTRL Swctl;           // switch-list entry
extern HSWITCH hSwitch;
extern HWND hwndHelp;           // help instance, 0 when there is none
extern HWND hwndFrameMainWindow, hwndMainWindow;
extern HWND hwndFrameWndWheel, hwndWndWheel;
// The details view open, and the aspect lines drawn, from the start
// (--details, --aspect-lines or the settings file).
extern bool detailsAtStart, aspectLinesAtStart;
// The settings file's notices, one line each, for the notice box.
extern std::string settingsNotices;

// ---- Resources (resources.cpp) ----------------------------------------------------
inline constexpr ULONG ID_HELPTABLE = 10000;
inline constexpr ULONG ID_MAINWINDOW = 10004;
inline constexpr ULONG ID_WNDWHEEL = 10038;
inline constexpr ULONG ID_LOGO = 10070;
inline constexpr USHORT PANEL_GENERAL = 10000;
inline constexpr USHORT PANEL_KEYS = 9999;
// The version line under the logo.
extern const char kVersionLine[];
// Registers templates 10004 and 10038, the logo bitmap 10070 and help
// table 10000 with the window system; once per process.
void RegisterResources();

// ---- Application (app.cpp) --------------------------------------------------------------
void InitializeApplication();
void EndApplication();
// Default handling shared by both windows.
MRESULT GpfDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Shows the help panel of the nearest window (from hwnd up) that has one.
BOOL GpfDisplayHelp(HWND hwnd);

// Class styles of both client windows.
inline constexpr ULONG kClientClassStyles =
    CS_MOVENOTIFY | CS_SIZEREDRAW | CS_SYNCPAINT | CS_SAVEBITS | CS_CLIPSIBLINGS;

// Start-up up to the shown main window (-1: running; else the exit code
// of a start that ended), the message loop, and the shutdown (exit code).
int VelorinStartup();
void VelorinMessageLoop();
int VelorinShutdown();

// The window and the snapshot are velorin-window's: velorin becomes that
// program with the same arguments, so that its text modes load none of the
// window libraries (in velorin-window itself this does nothing). Then,
// there, the window or the snapshot from the options; the exit code.
void RunWindowProgram(char **argv);
int RunVelorinWindow(const char *snapshot, LONG cx, LONG cy, LONG dpi, bool noticeBox);
// The notices of the start (UfNotices), if any, once in a message box over
// the shown main window; returns when it is dismissed, the clock ticking
// meanwhile. For a start without a terminal on standard error.
void VelorinShowNotices();

// ---- Details window (details_window.cpp) ----------------------------------------------
inline constexpr ULONG ID_DETAILS = 10080;
inline constexpr ULONG kItemDetailsLeft = 10100;  // its left column's rows, 10100 ..
inline constexpr ULONG kItemDetailsRight = 10130; // its right column's rows, 10130 ..
// Creates the window on its first showing; shows it with the chart of the
// last clock update. Dismissing only hides it.
void ShowDetailsWindow();
void DismissDetailsWindow();
bool DetailsWindowShown();
// The details view's client window, 0 before its first showing.
HWND DetailsWindowClient();
// Its texts from the last clock update (UfReadChart), when it is shown:
// after every tick.
void UpdateDetailsWindow();
void DestroyDetailsWindow();
// The clock's keys in its windows (WM_CHAR's parameters): D opens or
// closes the details window, A turns the wheel's aspect lines on or off.
// True when the key was one of them.
bool VelorinKey(MPARAM mp1, MPARAM mp2);

// ---- One reading without a display (oneshot.cpp) ------------------------------------
// Reads the clock once, computes one update with the bodies and prints the
// clock text, then "label<TAB>value" in the window's order (json: the
// chart as one JSON line instead); exit code (0: standard output is
// flushed and checked by main).
int VelorinPrint(bool json = false);
// The texts of one reading as --print shows them: the clock text, then
// "label<TAB>value" for the angles and the ten bodies, one a line.
std::string ReadingText(const ClockTexts &t);
void PrintReading(const ClockTexts &t); // ReadingText on standard output
// The chart of the last clock computation as one JSON line with its line
// end (ChartJson): --print --json, and each tick of --follow --json.
std::string ChartJsonLine();
// --follow (follow.cpp): the engine ticking every 4 seconds without a
// window; each tick prints one reading (the bodies of the latest body
// update: at the first tick, every thirtieth and at a date change) and an
// empty line; json: one JSON line a tick instead, the bodies computed at
// each tick's instant. Returns 0 after SIGINT or SIGTERM, whether it waits
// for the next tick or for a reader that has stopped reading, and 0 when
// the reader has closed the pipe; 1 with a line on standard error when
// standard output fails otherwise.
int VelorinFollow(bool json = false);
// The loop of --follow: the engine ticking every 4 seconds, the text that
// write makes of each tick's moment and texts (the bodies of the latest
// body update) written to standard output; the same endings.
int FollowTicks(const std::function<std::string(const SiteNow &, const ClockTexts &)> &write);
// --follow --format waybar|i3bar (status_bar.cpp): per tick one line for a
// status bar, its text made from tmpl, whose {asc}, {mc}, {sun} .. {pluto},
// {hour}, {day}, {retro}, {void}, {next}, {time} and {sidtime} are
// replaced; exit code as --follow.
// --notify (desktop_notice.cpp): after NotifyStart, each NotifyTick at the tick's instant (Julian Day, UT) sends the notices
// due (EventAlerts) on the session bus; with no bus or no notification
// daemon one notice (UfNotice), and the clock goes on. NotifyStop lets go.
void NotifyStart(const AlertSettings &settings);
void NotifyTick(double jd);
void NotifyStop();
inline constexpr const char *kDefaultBarTemplate = "Asc {asc}  Moon {moon}  Hour {hour}";
int VelorinFollowBar(const char *format, const char *tmpl);
// --events FROM TO (events_command.cpp): the events of the kinds asked for
// between two local dates or date-times of the site (a date alone as TO
// takes in that whole day), in format "text", "json" or "ics", on standard
// output; exit code (2 with a line on standard error for a bad date, a
// reversed span, one over 100 years or beyond the ephemeris' years).
int VelorinEvents(const char *from, const char *to, EventKinds kinds, const char *format);
// Starts the clock headless on a display of dpi dots per inch, runs its
// first tick (the bodies), and writes the main window into a PNG or SVG
// file (cx x cy pels when both > 0, not below the window's minimum size);
// exit code.
int VelorinSnapshot(const char *path, LONG cx, LONG cy, LONG dpi);

// ---- The site file (set_site.cpp) ----------------------------------------------------
// velorin --set-site: writes the site file at path from the place of the
// zone table (a city or zone name), the latitude and the longitude given
// (nullptr: not given), or, with none given, from answers on the terminal.
// The latitude and longitude are decimal degrees, north and east positive,
// or in the file's own form; they override the place's. Without a place
// the zone is that of the existing file, else the system's. The new text
// must read without a notice of the site reader; otherwise, or when the
// write fails, one line on standard error, the old file kept, status 2.
// Returns the exit status (0: written, with a line saying what).
int VelorinSetSite(const char *path, const char *place, const char *lat, const char *lon);

// ---- Main window (main_window.cpp) -------------------------------------------------
HWND CreateMainWindow(PVOID pCreateParams);
MRESULT ShowMainWindow(PVOID pCreateParams);
void AsynShowMainWindow(PVOID pCreateParams);
MRESULT fnwpMainWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ProcessMainWindow(PGPFPARMS pgp);
void CommandMainWindow(PGPFPARMS pgp);
void WmInitWndMainWindow(PGPFPARMS pgp);
void WmShowMainWindow(PGPFPARMS pgp);
void WmTimerMainWindow(PGPFPARMS pgp);
// The time keys of the main window: Ctrl+Left/Right a minute back or on,
// Shift+Left/Right an hour, Alt+Left/Right a day (the same clock time),
// Home back to now. What a key press (flags, virtual key of WM_CHAR) does.
struct TimeKey {
  bool handled;   // one of the time keys, pressed (not released)
  bool backToNow; // Home
  long minutes;   // the step, with its sign
  int days;
};
TimeKey TimeKeyOf(USHORT flags, USHORT vk);
// WM_CHAR: a time key moves the shown moment (one update of the window);
// false for any other key, which goes on to the default handling.
bool WmCharMainWindow(PGPFPARMS pgp);
void WmDestroyMainWindow(PGPFPARMS pgp);

// ---- Wheel window (wheel_window.cpp) ---------------------------------------------------
HWND CreateWndWheel(PVOID pCreateParams);
MRESULT ShowWndWheel(PVOID pCreateParams);
void AsynShowWndWheel(PVOID pCreateParams);
void DismissWndWheel();
MRESULT fnwpWndWheel(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ProcessWndWheel(PGPFPARMS pgp);
void CommandWndWheel(PGPFPARMS pgp);
void WmInitWndWndWheel(PGPFPARMS pgp);
void WmCreateWndWheel(PGPFPARMS pgp);
void WmSizeWndWheel(PGPFPARMS pgp);
void WmPaintWndWheel(PGPFPARMS pgp);
void WmUserWndWheel(PGPFPARMS pgp);
