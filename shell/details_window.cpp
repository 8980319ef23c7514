// The details window: what the chart means, beside the clock face, ticking
// with it. Key D (or --details, or "details = yes") opens and closes it;
// key A draws the aspects in the wheel's hub. Closing it only hides it.
#include <algorithm>

#include "details_text.h"
#include "pmbackend.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

HWND hwndFrameDetails = 0, hwndDetails = 0;
bool g_shown = false; // the details window is on the screen
DetailsText g_text;    // the lines it shows
int g_firstAspect = 0; // the first aspect shown, where they are more than the room

// Moves the aspect list by rows (negative: up) and shows it.
void ScrollAspects(int rows) {
  g_firstAspect = std::max(0, g_text.firstAspect + rows);
  UpdateDetailsWindow();
}

void CloseDetails(PGPFPARMS) { DismissDetailsWindow(); }

// The frame's least size: every line whole.
void SetDetailsMinimumSize() {
  SIZEL now{}, least{};
  if (!GpfQueryMinimumSize(hwndDetails, 0, nullptr, &now) ||
      !PmQueryFrameMinimumSize(hwndFrameDetails, &least))
    return;
  PmSetFrameMinimumSize(hwndFrameDetails, std::max(least.cx, now.cx), std::max(least.cy, now.cy));
}

MRESULT ProcessDetailsWindow(PGPFPARMS pgp) {
  MRESULT result;
  if (pgp->msg == WM_VSCROLL) { // the mouse wheel: a line an aspect
    const USHORT command = USHORT2FROMMP(pgp->mp2);
    if (command == SB_LINEUP || command == SB_LINEDOWN) ScrollAspects(command == SB_LINEUP ? -1 : 1);
    return 0;
  }
  if (GpfProcessCommand(pgp, GpfHandleNoCommand, CloseDetails, GpfDefWindowProc, &result))
    return result;
  switch (pgp->msg) {
  case WM_CREATE:
    pgp->Options |= GPF_OPT_ADJUSTSIZE;
    hwndDetails = pgp->hwnd;
    hwndFrameDetails = GpfGetHwndFrame(pgp->hwnd);
    pgp->hab = habMainTask;
    return 0;
  case WM_CHAR:
    if (VelorinKey(pgp->mp1, pgp->mp2)) return kTrue;
    if (!(SHORT1FROMMP(pgp->mp1) & KC_KEYUP) && (SHORT1FROMMP(pgp->mp1) & KC_VIRTUALKEY) &&
        SHORT2FROMMP(pgp->mp2) == VK_ESC) {
      DismissDetailsWindow();
      return kTrue;
    }
    if (!(SHORT1FROMMP(pgp->mp1) & KC_KEYUP) && (SHORT1FROMMP(pgp->mp1) & KC_VIRTUALKEY)) {
      const USHORT vk = SHORT2FROMMP(pgp->mp2);
      const int page = std::max(1, g_text.aspectRows - 1);
      if (vk == VK_UP || vk == VK_DOWN) {
        ScrollAspects(vk == VK_UP ? -1 : 1);
        return kTrue;
      }
      if (vk == VK_PAGEUP || vk == VK_PAGEDOWN) {
        ScrollAspects(vk == VK_PAGEUP ? -page : page);
        return kTrue;
      }
    }
    break;
  case WM_PAINT:
    pgp->hps = WinBeginPaint(pgp->hwnd, 0, &pgp->rcl);
    WinFillRect(pgp->hps, &pgp->rcl, pgp->BgColor);
    WinEndPaint(pgp->hps);
    break;
  case WM_DESTROY:
    hwndFrameDetails = 0;
    hwndDetails = 0;
    g_shown = false;
    g_text = DetailsText{};
    g_firstAspect = 0;
    break;
  default:
    break;
  }
  return GpfDefWindowProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2);
}

MRESULT fnwpDetailsWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return GpfWindowProc(hwnd, msg, mp1, mp2, ProcessDetailsWindow);
}


// Above the main window, at its left edge: the main window starts at the
// desktop's lower left, and the space above it is the tallest there is.
void PlaceDetailsWindow() {
  SWP main{};
  if (!WinQueryWindowPos(hwndFrameMainWindow, &main)) return;
  WinSetWindowPos(hwndFrameDetails, 0, main.x, main.y + main.cy, 0, 0, SWP_MOVE);
}

} // namespace

bool DetailsWindowShown() { return g_shown; }

HWND DetailsWindowClient() { return hwndDetails; }

void ShowDetailsWindow() {
  if (hwndFrameDetails == 0) {
    WinRegisterClass(habMainTask, "DetailsWindow", fnwpDetailsWindow, kClientClassStyles, 16);
    GpfCreateTemplate(ID_DETAILS, hmodVelorin, HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 0);
    if (hwndFrameDetails == 0) return;
    PlaceDetailsWindow();
  }
  g_shown = true;
  UpdateDetailsWindow();
  GpfShowOnTop(hwndFrameDetails, hwndDetails);
  SetDetailsMinimumSize();
}

void DismissDetailsWindow() {
  g_shown = false;
  if (hwndFrameDetails == 0) return;
  WinSetWindowPos(hwndFrameDetails, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
}

void DestroyDetailsWindow() {
  if (hwndFrameDetails != 0) WinDestroyWindow(hwndFrameDetails);
}

void UpdateDetailsWindow() {
  if (hwndDetails == 0 || !g_shown) return;
  ChartReading chart;
  UfReadChart(&chart);
  DetailsText text;
  FormatDetails(chart, timeData.TimeZone, &text, g_firstAspect);
  // Only the lines that changed are set (and redrawn): most of them stay
  // for minutes.
  for (int row = 0; row < kDetailsRows; ++row) {
    if (text.left[row] != g_text.left[row])
      WinSetDlgItemText(hwndDetails, kItemDetailsLeft + row, text.left[row].c_str());
    if (text.right[row] != g_text.right[row])
      WinSetDlgItemText(hwndDetails, kItemDetailsRight + row, text.right[row].c_str());
  }
  g_text = text;
}

bool VelorinKey(MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  // The time keys are the main window's, wherever the focus is.
  if (TimeKeyOf(flags, USHORT2FROMMP(mp2)).handled) {
    WinPostMsg(hwndMainWindow, WM_CHAR, mp1, mp2);
    return true;
  }
  if ((flags & KC_KEYUP) || !(flags & KC_CHAR) || (flags & (KC_CTRL | KC_ALT))) return false;
  const USHORT ch = SHORT1FROMMP(mp2);
  if (ch == 'd' || ch == 'D') {
    if (DetailsWindowShown()) DismissDetailsWindow();
    else ShowDetailsWindow();
    return true;
  }
  if (ch == 'a' || ch == 'A') {
    UfSetAspectLines(!UfAspectLines());
    if (hwndWndWheel) WinInvalidateRect(hwndWndWheel, nullptr, kTrue);
    return true;
  }
  return false;
}
