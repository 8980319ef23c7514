// The main window: the clock face. Its client owns the clock timer, makes a
// clock update when shown and on every tick, shows the wheel window, and
// ends the program when closed.
#include <algorithm>

#include "pmbackend.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

// The main window's close action: end the message loop.
void CloseMainWindow(PGPFPARMS pgp) { WinPostMsg(pgp->hwnd, WM_QUIT, 0, 0); }

// Asks the desktop for the main window's least size: every text whole and
// the wheel window large enough for its wheel. Widest texts seen so far
// count, so the limit never shrinks while the clock runs.
void SetMainWindowMinimumSize() {
  GpfChildNeed wheel{hwndFrameWndWheel, 0, 0};
  SWP frame{}, client{};
  if (hwndFrameWndWheel && WinQueryWindowPos(hwndFrameWndWheel, &frame) &&
      WinQueryWindowPos(hwndWndWheel, &client)) {
    const SIZEL need = UfWheelMinimumSize();
    wheel.cx = need.cx + frame.cx - client.cx; // and the frame's border
    wheel.cy = need.cy + frame.cy - client.cy;
  }
  SIZEL now{}, least{};
  if (!GpfQueryMinimumSize(hwndMainWindow, 1, &wheel, &now) ||
      !PmQueryFrameMinimumSize(hwndFrameMainWindow, &least))
    return;
  least.cx = std::max(least.cx, now.cx);
  least.cy = std::max(least.cy, now.cy);
  PmSetFrameMinimumSize(hwndFrameMainWindow, least.cx, least.cy);
}

} // namespace

HWND CreateMainWindow(PVOID pCreateParams) {
  WinRegisterClass(habMainTask, "MainWindow", fnwpMainWindow, kClientClassStyles, 16);
  hwndFrameMainWindow = GpfCreateTemplate(ID_MAINWINDOW, hmodVelorin, HWND_DESKTOP,
                                          HWND_DESKTOP, pCreateParams, 0, 0);
  return hwndFrameMainWindow;
}

MRESULT ShowMainWindow(PVOID pCreateParams) {
  GpfExecAsyncProc(AsynShowMainWindow, pCreateParams, hmqMainTask);
  return 0;
}

void AsynShowMainWindow(PVOID pCreateParams) {
  if (hwndFrameMainWindow == 0) CreateMainWindow(pCreateParams);
  GpfShowOnTop(hwndFrameMainWindow, hwndMainWindow);
}

MRESULT fnwpMainWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return GpfWindowProc(hwnd, msg, mp1, mp2, ProcessMainWindow);
}

void CommandMainWindow(PGPFPARMS pgp) { GpfHandleNoCommand(pgp); }

void WmInitWndMainWindow(PGPFPARMS pgp) {
  pgp->mresult = 0;
  UfStartTimer(pgp);
}

void WmShowMainWindow(PGPFPARMS pgp) {
  pgp->mresult = 0;
  ShowWndWheel(nullptr);
  UfUpdateClock(pgp);
  SetMainWindowMinimumSize();
}

void WmTimerMainWindow(PGPFPARMS pgp) {
  pgp->mresult = 0;
  // A moment other than now stands still: nothing to update.
  if (UfMomentShown()) return;
  UfUpdateClock(pgp);
  UpdateDetailsWindow();
  NotifyTick(timeData.JD);
}

TimeKey TimeKeyOf(USHORT flags, USHORT vk) {
  TimeKey key{false, false, 0, 0};
  if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return key;
  const USHORT mods = flags & (KC_SHIFT | KC_CTRL | KC_ALT);
  if (vk == VK_HOME && mods == 0) {
    key.handled = key.backToNow = true;
    return key;
  }
  if (vk != VK_LEFT && vk != VK_RIGHT) return key;
  const int sign = vk == VK_RIGHT ? 1 : -1;
  if (mods == KC_CTRL) key.minutes = sign;
  else if (mods == KC_SHIFT) key.minutes = 60 * sign;
  else if (mods == KC_ALT) key.days = sign;
  else return key;
  key.handled = true;
  return key;
}

bool WmCharMainWindow(PGPFPARMS pgp) {
  const TimeKey key = TimeKeyOf(USHORT1FROMMP(pgp->mp1), USHORT2FROMMP(pgp->mp2));
  if (!key.handled) return false;
  if (key.backToNow) UfBackToNow(pgp);
  else UfStepMoment(pgp, key.minutes, key.days);
  UpdateDetailsWindow(); // the details view follows the shown moment
  pgp->mresult = kTrue;
  return true;
}

void WmDestroyMainWindow(PGPFPARMS pgp) {
  pgp->mresult = 0;
  UfStopTimer(pgp);
  hwndFrameMainWindow = 0;
  hwndMainWindow = 0;
}

MRESULT ProcessMainWindow(PGPFPARMS pgp) {
  MRESULT result;
  if (GpfProcessCommand(pgp, CommandMainWindow, CloseMainWindow, GpfDefWindowProc, &result)) return result;

  switch (pgp->msg) {
  case WM_CREATE:
    pgp->Options |= GPF_OPT_ADJUSTSIZE;
    hwndMainWindow = pgp->hwnd;
    hwndFrameMainWindow = GpfGetHwndFrame(pgp->hwnd);
    pgp->hab = habMainTask;
    return 0;
  case WM_INITDLG:
    GpfDefWindowProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2);
    WmInitWndMainWindow(pgp);
    return pgp->mresult;
  case WM_SHOW:
    if (SHORT1FROMMP(pgp->mp1) != 0) WmShowMainWindow(pgp);
    return pgp->mresult;
  case WM_TIMER:
    WmTimerMainWindow(pgp);
    return pgp->mresult;
  case WM_CHAR:
    if (WmCharMainWindow(pgp)) return pgp->mresult;
    if (VelorinKey(pgp->mp1, pgp->mp2)) return kTrue;
    break;
  case WM_PAINT: {
    pgp->hps = WinBeginPaint(pgp->hwnd, 0, &pgp->rcl);
    WinFillRect(pgp->hps, &pgp->rcl, pgp->BgColor);
    WinEndPaint(pgp->hps);
    break;
  }
  case WM_DESTROY:
    WmDestroyMainWindow(pgp);
    break;
  default:
    break;
  }
  return GpfDefWindowProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2);
}
