// Start-up, message loop and shutdown, and the default handling shared by
// both windows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pmbackend.h"
#include "notice_text.h"
#include "velorin.h"
#include "velorin_uf.h"

// Brings the window system up, runs the message loop and takes everything down, and holds the
// window procedure's fallback for messages. VelorinStartup fills the global handles below in order
// (anchor block, queue, help instance, windows) and returns -1 when the clock is running,
// otherwise an exit status after undoing what it made. VelorinMessageLoop then runs until
// EndOfAppl is set, and VelorinShutdown releases the handles. A zero hwndHelp means there is no
// help, and the code that uses the handle tests for that.
int EndOfAppl;
HMODULE hmodVelorin;
HAB habMainTask;
HMQ hmqMainTask;
char szTaskList[64];
SWCNTRL Swctl;
HSWITCH hSwitch;
HWND hwndHelp;
HWND hwndFrameMainWindow, hwndMainWindow;
HWND hwndFrameWndWheel, hwndWndWheel;
bool detailsAtStart = false, aspectLinesAtStart = false;

namespace {

HELPINIT hmiHelpData;

void ShowBox(HWND owner, const char *text, const char *title) {
  WinMessageBox(HWND_DESKTOP, owner, text, title, 1, MB_OK | MB_MOVEABLE);
}

// Asks the help instance for a panel; true when it is shown.
bool DisplayPanel(USHORT panel) {
  // Refusing here lets callers ask for a panel without first checking that help exists.
  // HM_RESOURCEID says that the panel is given by number, and a reply of 0 means it was shown.
  if (hwndHelp == 0) return false;
  return WinSendMsg(hwndHelp, HM_DISPLAY_HELP, MPFROMSHORT(panel), HM_RESOURCEID) == 0;
}

} // namespace

// Needs habMainTask and hmqMainTask already set. The caller must test UfPreciseFailed()
// afterwards, because nothing is returned from here.
void InitializeApplication() {
  GpfInitThread(habMainTask, hmqMainTask);
  UfInitVelorin();
}

// Only raises the flag: VelorinMessageLoop sees it once the message being dispatched has returned.
void EndApplication() { EndOfAppl = 1; }

MRESULT GpfDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto *pgp = static_cast<PGPFPARMS>(WinQueryWindowPtr(hwnd, QWL_USER));
  // Messages can arrive before the parameter block is attached or after WM_DESTROY has cleared it;
  // they get the system default, since the cases below read pgp.
  if (!pgp) return WinDefWindowProc(hwnd, msg, mp1, mp2);

  switch (msg) {
  case WM_INITDLG: {
    WinAssociateHelpInstance(hwndHelp, GpfGetHwndFrame(hwnd));
    // The system window colour, unless the window names its own background.
    pgp->BgColor = SYSCLR_WINDOW;
    LONG value;
    ULONG found;
    if (WinQueryPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, 0, &found, sizeof value, &value,
                          QPF_NOINHERIT))
      pgp->BgColor = value;
    // The result kept in the block, not a constant, so a value stored there earlier reaches the
    // sender.
    return pgp->mresult;
  }
  case WM_DESTROY:
    GpfDestroyTemplate(hwnd);
    // The window word is cleared before the block is freed, so a later message finds null and
    // takes the early return above instead of reading freed memory. The block must come from the
    // malloc family.
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
    std::free(pgp);
    return 0;
  case WM_ERASEBACKGROUND:
    return 0; // the client paints its own background
  case WM_SIZE:
    if (pgp->Options & GPF_OPT_ADJUSTSIZE) GpfAdjustControlSize(hwnd, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_CHAR:
    pgp->mresult = GpfSetTabulation(hwnd, msg, mp1, mp2);
    return pgp->mresult;
  case WM_PAINT:
  case WM_MOUSEMOVE:
    // Passes the message on for information only; the default procedure still has to handle it.
    GpfSendMsgInformation(pgp, msg);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_TIMER:
    return 0;
  case HM_ERROR:
    if (ULONGFROMMP(mp1) == HMERR_NO_MEMORY) {
      ShowBox(hwnd, "Help Terminated Due to Error", "Help Error");
      WinDestroyHelpInstance(hwndHelp);
      // Zero makes DisplayPanel refuse from now on and keeps VelorinShutdown from destroying the
      // instance a second time.
      hwndHelp = 0;
    }
    return 0;
  case HM_HELPSUBITEM_NOT_FOUND: // the program has no menus: a frame or a window
    // If the requested panel cannot be shown, the search goes on from the window with the focus,
    // upward through its parents.
    if (!DisplayPanel(USHORT2FROMMP(mp2))) GpfDisplayHelp(WinQueryFocus(HWND_DESKTOP));
    return 1;
  case HM_QUERY_KEYS_HELP:
    return PANEL_KEYS;
  case HM_EXT_HELP_UNDEFINED:
    DisplayPanel(PANEL_GENERAL);
    return 0;
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

BOOL GpfDisplayHelp(HWND hwnd) {
  if (WinQueryAnchorBlock(hwnd) == 0 || hwndHelp == 0) return kFalse;
  const HWND desktop = WinQueryDesktopWindow(habMainTask, 0);
  // Climbs from hwnd towards the desktop and stops at the first window whose id has a panel, so a
  // control without help of its own gets that of the nearest enclosing window.
  for (HWND w = hwnd; w != 0 && w != desktop && w != HWND_DESKTOP;
       w = WinQueryWindow(w, QW_PARENT)) {
    const USHORT id = WinQueryWindowUShort(w, QWS_ID);
    // FID_CLIENT is the id that client windows have in common, so it cannot name one panel; the
    // walk goes on to the frame.
    if (id != FID_CLIENT && DisplayPanel(id)) return kTrue;
  }
  return DisplayPanel(PANEL_GENERAL) ? kTrue : kFalse;
}

// Returns -1 with the window shown, or 0 or 1 as the exit status when start-up ended early. On
// every early return after the queue exists, the queue is destroyed before WinTerminate ends the
// anchor block it belongs to.
int VelorinStartup() {
  hmodVelorin = 0;
  hwndHelp = 0;
  std::snprintf(szTaskList, sizeof szTaskList, "%s", "Velorin");
  EndOfAppl = 0;

  habMainTask = WinInitialize(0);
  if (habMainTask == 0) {
    std::fprintf(stderr, "velorin: %s; 'velorin --print' shows the clock's texts without a "
                         "display.\n", PmBackendError());
    return 1;
  }
  hmqMainTask = WinCreateMsgQueue(habMainTask, 1024);
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, kFalse));
  std::snprintf(Swctl.szSwtitle, sizeof Swctl.szSwtitle, "%.63s", szTaskList);
  RegisterResources();

  InitializeApplication();
  if (UfPreciseFailed()) { // its notice given; no window
    WinDestroyMsgQueue(hmqMainTask);
    WinTerminate(habMainTask);
    return 1;
  }

  hmiHelpData = HELPINIT{};
  hmiHelpData.cb = 44;
  hmiHelpData.ulReturnCode = 0;
  hmiHelpData.pszTutorialName = nullptr;
  hmiHelpData.phtHelpTable = PMHELPTABLE_RESOURCE(ID_HELPTABLE);
  hmiHelpData.hmodHelpTableModule = hmodVelorin;
  hmiHelpData.hmodAccelActionBarModule = 0;
  hmiHelpData.idAccelTable = 0;
  hmiHelpData.idActionBar = 0;
  hmiHelpData.pszHelpWindowTitle = szTaskList;
  hmiHelpData.fShowPanelId = CMIC_HIDE_PANEL_ID;
  hmiHelpData.pszHelpLibraryName = "Velorin.Hlp";

  if (GpfP2CLevel() != 2) {
    ShowBox(HWND_DESKTOP, "Gpf Verion Error", "Invalid P2C Level");
    WinDestroyMsgQueue(hmqMainTask);
    WinTerminate(habMainTask);
    return 0;
  }

  // Made before the main window, so that WM_INITDLG in GpfDefWindowProc has an instance to
  // associate. Failure is not fatal: the clock runs on with hwndHelp 0.
  hwndHelp = WinCreateHelpInstance(habMainTask, &hmiHelpData);
  if (hwndHelp == 0) {
    ShowBox(HWND_DESKTOP, "Help Not Available", "Help Creation Error");
  } else if (hmiHelpData.ulReturnCode != 0) {
    ShowBox(HWND_DESKTOP, "Help Terminated Due to Error", "Help Creation Error");
    WinDestroyHelpInstance(hwndHelp);
    hwndHelp = 0;
  }

  CreateMainWindow(nullptr);
  if (hwndFrameMainWindow == 0 || hwndMainWindow == 0) {
    // A desktop that refuses the window is a failure to report; without a
    // template there is nothing to say.
    const std::string why = PmBackendError();
    // The text also picks the exit status: a reported reason gives 1, an empty one 0.
    if (!why.empty()) std::fprintf(stderr, "velorin: %s\n", why.c_str());
    WinDestroyMsgQueue(hmqMainTask);
    WinTerminate(habMainTask);
    return why.empty() ? 0 : 1;
  }

  Swctl.hwnd = hwndFrameMainWindow;
  Swctl.hwndIcon = static_cast<HWND>(WinSendMsg(hwndFrameMainWindow, WM_QUERYICON, 0, 0));
  Swctl.hprog = 0;
  PID pid = 0;
  TID tid = 0;
  WinQueryWindowProcess(hwndFrameMainWindow, &pid, &tid);
  Swctl.idProcess = pid;
  Swctl.idSession = 0;
  Swctl.uchVisibility = SWL_VISIBLE;
  Swctl.fbJump = SWL_JUMPABLE;
  hSwitch = WinAddSwitchEntry(&Swctl);

  // Set before the window is shown, so that its first picture already follows the option.
  UfSetAspectLines(aspectLinesAtStart);
  ShowMainWindow(nullptr);
  if (detailsAtStart) ShowDetailsWindow();
  return -1; // running
}

// Put ahead of UfNotices() in the notice box; while both are empty, no box appears.
std::string settingsNotices;

void VelorinShowNotices() {
  const std::string notices = settingsNotices + UfNotices();
  if (notices.empty()) return;
  // Shown from inside the message loop: the window has been painted, and
  // the clock goes on ticking while the box waits.
  const std::string text = WrapNotices(notices, 72);
  WinMessageBox(HWND_DESKTOP, hwndFrameMainWindow, text.c_str(), "Velorin: notices", 0,
                MB_OK | MB_INFORMATION);
}

void VelorinMessageLoop() {
  QMSG qmsg;
  while (EndOfAppl == 0) {
    // A false return sets the same flag as EndApplication() called from a handler, so both ways
    // out end at the loop's test.
    if (!WinGetMsg(habMainTask, &qmsg, 0, 0, 0)) {
      // WM_QUIT, or (headless) nothing left that could ever arrive.
      EndApplication();
    } else {
      WinDispatchMsg(habMainTask, &qmsg);
    }
  }
}

// Windows go first, the details window before the main one, then the help instance they are
// associated with, then the queue and the anchor block.
int VelorinShutdown() {
  DestroyDetailsWindow();
  WinDestroyWindow(hwndFrameMainWindow);
  if (hwndHelp != 0) WinDestroyHelpInstance(hwndHelp);
  hwndHelp = 0;
  WinDestroyMsgQueue(hmqMainTask);
  WinTerminate(habMainTask);
  return UfPreciseFailed() ? 1 : 0;
}
